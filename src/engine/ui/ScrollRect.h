#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

namespace Engine {

/// A scrolling area: the player drags `content` inside the rectangle of this object (the
/// viewport), which also clips what can be pressed below it.
///
/// A drag moves the content with the pointer along the enabled axes, clamped so that content
/// larger than the viewport always covers it and smaller content stays at the viewport's top
/// (left) edge. There is no inertia: the content stops where it is released. Positions set by
/// code (a content's anchoredPosition) are kept as they are; the next drag starts from them.
/// `VerticalNormalizedPosition` is 1 with the content's top at the viewport's top and 0 with its
/// bottom at the viewport's bottom.
class ScrollRect : public Component {
public:
    /// The moving content, usually a child of this object.
    Ref<RectTransform> content;
    /// Whether the content moves up and down.
    bool vertical = true;
    /// Whether the content moves sideways.
    bool horizontal = false;

    /// Scroll position from 1 (top) to 0 (bottom); 1 when the content fits the viewport.
    float VerticalNormalizedPosition() const;
    /// Scrolls so that the position (clamped to [0, 1]) is `value`.
    void SetVerticalNormalizedPosition(float value);

    /// Starts a drag at `canvasPoint`; false when there is no content to move.
    bool BeginDrag(glm::vec2 canvasPoint);
    /// Moves the content with the pointer, now at `canvasPoint`.
    void Drag(glm::vec2 canvasPoint);
    /// Ends the drag; the content stays where it is.
    void EndDrag() { dragging = false; }
    /// True during a drag.
    bool IsDragging() const { return dragging; }
    /// Drops a drag in progress when the area is hidden.
    void OnDisable() override { dragging = false; }

    /// Declares the stored fields.
    static void DeclareFields(Fields<ScrollRect>& f) {
        f.Add("content", &ScrollRect::content)
            .Add("vertical", &ScrollRect::vertical)
            .Add("horizontal", &ScrollRect::horizontal);
    }

private:
    // The viewport's rectangle on the canvas.
    Rect ViewRect() const;
    // Moves the content `delta` canvas units away from `fromAnchored`.
    void ShiftContent(glm::vec2 fromAnchored, glm::vec2 delta);

    bool dragging = false;
    glm::vec2 dragStart{0.0f};
    glm::vec2 startAnchored{0.0f};
    Rect startRect;
};

}  // namespace Engine
