#pragma once

#include <glm/glm.hpp>

namespace Engine {

/// A box in world space: a centre, three orthonormal axes and a half extent along each.
///
/// This is the shape a box collider occupies once its transform has placed, turned and scaled
/// it. Overlap uses the separating-axis test (the three face axes of each box and the nine edge
/// cross products); boxes that only touch do not overlap, so level pieces laid edge to edge
/// never count as touching.
class OrientedBox {
public:
    /// Centre of the box.
    glm::vec3 center{0.0f};
    /// Unit axes of the box (its local x, y and z in world space).
    glm::vec3 axes[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    /// Half the box's size along each axis (never negative).
    glm::vec3 halfExtents{0.5f};

    /// Smallest world-axis-aligned box around this one.
    void Bounds(glm::vec3& min, glm::vec3& max) const;
    /// True when the two boxes share interior points (separating-axis test).
    bool Overlaps(const OrientedBox& other) const;
    /// True when `point` lies inside the box or on its surface.
    bool Contains(const glm::vec3& point) const;
    /// The point of the box nearest to `point` (the point itself when inside).
    glm::vec3 ClosestPoint(const glm::vec3& point) const;
    /// Distance along the unit `direction` from `origin` to where the ray enters the box, when it
    /// enters within `maxDistance`; false when it misses. Meant for origins outside the box.
    bool RayEntry(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, float& distance) const;
};

}  // namespace Engine
