#pragma once

#include <glm/glm.hpp>

namespace Engine {

/// An axis-aligned rectangle in canvas reference units (x to the right, y down from the top).
///
/// `min` is the top-left corner and `max` the bottom-right one; a rectangle shrunk to nothing
/// (a panel scaled to zero) has min == max and contains no point.
struct Rect {
    /// Top-left corner.
    glm::vec2 min{0.0f};
    /// Bottom-right corner.
    glm::vec2 max{0.0f};

    /// Builds the rectangle at `topLeft` with `size`.
    static Rect FromPositionSize(glm::vec2 topLeft, glm::vec2 size) { return {topLeft, topLeft + size}; }
    /// Width and height.
    glm::vec2 Size() const { return max - min; }
    /// Width.
    float Width() const { return max.x - min.x; }
    /// Height.
    float Height() const { return max.y - min.y; }
    /// Centre point.
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    /// True when `p` lies inside; the top and left edges count, the bottom and right ones do not,
    /// so two rectangles side by side never both contain a point.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
    /// The overlap of two rectangles (empty, at the nearer corner, when they do not meet).
    Rect Intersect(const Rect& o) const {
        Rect r{glm::max(min, o.min), glm::min(max, o.max)};
        r.max = glm::max(r.max, r.min);
        return r;
    }
};

}  // namespace Engine
