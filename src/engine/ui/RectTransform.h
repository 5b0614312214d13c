#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Rect.h"

#include <glm/glm.hpp>

namespace Engine {

class Canvas;

/// Where a UI object sits on its canvas, worked out from its parent: the placement of the
/// object's own rectangle and the mapping from its layout space to canvas units.
struct UiPlacement {
    /// The object's rectangle in its parent's layout space, before its own scale.
    Rect localRect;
    /// Canvas point = offset + scale × layout point; includes this object's own scale.
    glm::vec2 offset{0.0f};
    /// See `offset`.
    glm::vec2 scale{1.0f};

    /// Maps a point of the object's layout space to canvas units.
    glm::vec2 ToCanvas(glm::vec2 p) const { return offset + scale * p; }
    /// The object's rectangle on the canvas, scales included.
    Rect CanvasRect() const;
};

/// The rectangle of a UI object, placed relative to its parent's rectangle.
///
/// All values are in canvas reference units with y pointing down: anchor and pivot (0, 0) are
/// the top-left corner, (1, 1) the bottom-right one. The anchors mark a point or an area of the
/// parent's rectangle; the object's size is the anchor area plus `sizeDelta`, and its pivot sits
/// `anchoredPosition` away from the anchor point (the anchor area's point at `pivot`). The
/// object's Transform localScale (x, y) scales the rectangle and its whole subtree around the
/// pivot, which is how panels pop in and out; the Transform's position and rotation play no part
/// on a canvas. An object under a canvas without a RectTransform fills its parent's rectangle.
class RectTransform : public Component {
public:
    /// Lower corner (top-left) of the anchor area, as a fraction of the parent's rectangle.
    glm::vec2 anchorMin{0.5f, 0.5f};
    /// Upper corner (bottom-right) of the anchor area.
    glm::vec2 anchorMax{0.5f, 0.5f};
    /// Point of the own rectangle that is placed and scaled around, as a fraction of its size.
    glm::vec2 pivot{0.5f, 0.5f};
    /// Offset of the pivot from the anchor point.
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    /// Size added to the anchor area (the plain size when both anchors coincide).
    glm::vec2 sizeDelta{100.0f, 100.0f};

    /// The rectangle in the parent's layout space, before the own scale (its size is `rect`'s size).
    Rect LocalRect() const;
    /// The rectangle on the canvas, with the scales of this object and its ancestors.
    Rect WorldRect() const;
    /// True when `canvasPoint` lies inside WorldRect().
    bool Contains(glm::vec2 canvasPoint) const;
    /// The root canvas above (or on) this object, or null outside any canvas.
    Canvas* GetCanvas() const;

    /// Placement of any object under a canvas, with or without a RectTransform.
    static UiPlacement PlacementOf(const GameObject& object);
    /// Placement of `object` inside its parent's placement `parent`.
    static UiPlacement PlaceIn(const UiPlacement& parent, const GameObject& object);
    /// The root canvas above (or on) `object`, or null.
    static Canvas* CanvasOf(const GameObject& object);

    /// Declares the stored fields.
    static void DeclareFields(Fields<RectTransform>& f) {
        f.Add("anchorMin", &RectTransform::anchorMin)
            .Add("anchorMax", &RectTransform::anchorMax)
            .Add("pivot", &RectTransform::pivot)
            .Add("anchoredPosition", &RectTransform::anchoredPosition)
            .Add("sizeDelta", &RectTransform::sizeDelta);
    }
};

}  // namespace Engine
