#include "engine/ui/ScrollRect.h"

#include "engine/scene/GameObject.h"

#include <algorithm>

namespace Engine {

namespace {

// The shift along one axis that keeps the content [low, high] over the view [viewLow, viewHigh]:
// larger content must cover the view, smaller content sits at the view's low edge.
float ClampShift(float shift, float low, float high, float viewLow, float viewHigh) {
    if (high - low > viewHigh - viewLow) return std::clamp(shift, viewHigh - high, viewLow - low);
    return viewLow - low;
}

}  // namespace

Rect ScrollRect::ViewRect() const { return RectTransform::PlacementOf(*gameObject).CanvasRect(); }

void ScrollRect::ShiftContent(glm::vec2 fromAnchored, glm::vec2 delta) {
    RectTransform& rt = *content;
    const GameObject* parent = rt.gameObject->Parent();
    const glm::vec2 scale = parent ? RectTransform::PlacementOf(*parent).scale : glm::vec2(1.0f);
    // A parent scaled to nothing on an axis leaves nothing to scroll along it.
    for (int axis = 0; axis < 2; ++axis)
        if (scale[axis] != 0.0f) rt.anchoredPosition[axis] = fromAnchored[axis] + delta[axis] / scale[axis];
}

float ScrollRect::VerticalNormalizedPosition() const {
    if (!content.Alive()) return 1.0f;
    const Rect view = ViewRect();
    const Rect c = content->WorldRect();
    const float range = c.Height() - view.Height();
    if (range <= 0.0f) return 1.0f;
    return 1.0f - (view.min.y - c.min.y) / range;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    if (!content.Alive()) return;
    value = std::clamp(value, 0.0f, 1.0f);
    const Rect view = ViewRect();
    const Rect c = content->WorldRect();
    const float range = std::max(0.0f, c.Height() - view.Height());
    const float top = view.min.y - (1.0f - value) * range;
    ShiftContent(content->anchoredPosition, {0.0f, top - c.min.y});
}

bool ScrollRect::BeginDrag(glm::vec2 canvasPoint) {
    if (!content.Alive() || (!vertical && !horizontal)) return false;
    dragging = true;
    dragStart = canvasPoint;
    startAnchored = content->anchoredPosition;
    startRect = content->WorldRect();
    return true;
}

void ScrollRect::Drag(glm::vec2 canvasPoint) {
    if (!dragging) return;
    if (!content.Alive()) {
        dragging = false;
        return;
    }
    const Rect view = ViewRect();
    glm::vec2 delta = canvasPoint - dragStart;
    delta.x = horizontal ? ClampShift(delta.x, startRect.min.x, startRect.max.x, view.min.x, view.max.x) : 0.0f;
    delta.y = vertical ? ClampShift(delta.y, startRect.min.y, startRect.max.y, view.min.y, view.max.y) : 0.0f;
    ShiftContent(startAnchored, delta);
}

}  // namespace Engine
