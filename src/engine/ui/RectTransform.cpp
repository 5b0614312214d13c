/*
 * Turns anchors, pivots and scales into rectangles on the canvas. PlacementOf climbs from an
 * object to its root canvas or topmost ancestor, then applies PlaceIn on the way back down, so
 * each step has its parent's finished mapping. Nothing is cached: each query walks the chain again
 * and sees the current field values.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {

Rect UiPlacement::CanvasRect() const {
    // A negative scale mirrors the rectangle; its corners swap but it still covers the same area.
    const glm::vec2 a = ToCanvas(localRect.min);
    const glm::vec2 b = ToCanvas(localRect.max);
    return {glm::min(a, b), glm::max(a, b)};
}

UiPlacement RectTransform::PlaceIn(const UiPlacement& parent, const GameObject& object) {
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas())
        return UiPlacement{canvas->CanvasRect(), glm::vec2(0.0f), glm::vec2(1.0f)};

    const Rect& area = parent.localRect;
    UiPlacement out;
    glm::vec2 pivotPoint;
    if (const RectTransform* rt = object.GetComponent<RectTransform>()) {
        const glm::vec2 anchorLow = area.min + rt->anchorMin * area.Size();
        const glm::vec2 anchorHigh = area.min + rt->anchorMax * area.Size();
        const glm::vec2 size = anchorHigh - anchorLow + rt->sizeDelta;
        // The pivot is placed by the anchor area, not by the final size: with a parent spanning 0
        // to 200, anchors and pivot 0.5, anchoredPosition 10 and sizeDelta 100, it lands at 110
        // and the rectangle spans 60 to 160.
        pivotPoint = anchorLow + (anchorHigh - anchorLow) * rt->pivot + rt->anchoredPosition;
        out.localRect = Rect::FromPositionSize(pivotPoint - rt->pivot * size, size);
    } else {
        out.localRect = area;
        pivotPoint = area.Center();
    }
    // Own scale around the pivot, then the parent's mapping:
    // canvas = parent(pivot + s (p - pivot)) = parent.offset + parent.scale (1 - s) pivot + parent.scale s p.
    const glm::vec2 s(object.transform.localScale.x, object.transform.localScale.y);
    out.scale = parent.scale * s;
    // With an unscaled parent at offset 0, s = 0.5 and a pivot at 110 give offset 55, so the pivot
    // maps to 55 + 0.5 * 110 = 110 and stays put.
    out.offset = parent.offset + parent.scale * (pivotPoint * (glm::vec2(1.0f) - s));
    return out;
}

UiPlacement RectTransform::PlacementOf(const GameObject& object) {
    // The climb ends here, since a root canvas takes nothing from its parent's placement.
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas())
        return PlaceIn(UiPlacement{}, object);
    const UiPlacement parent = object.Parent() ? PlacementOf(*object.Parent()) : UiPlacement{};
    return PlaceIn(parent, object);
}

Canvas* RectTransform::CanvasOf(const GameObject& object) {
    Canvas* found = nullptr;
    // Keeps overwriting on the way up, so the topmost canvas wins over nested ones.
    for (const GameObject* o = &object; o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

Rect RectTransform::LocalRect() const { return PlacementOf(*gameObject).localRect; }

Rect RectTransform::WorldRect() const { return PlacementOf(*gameObject).CanvasRect(); }

bool RectTransform::Contains(glm::vec2 canvasPoint) const { return WorldRect().Contains(canvasPoint); }

Canvas* RectTransform::GetCanvas() const { return CanvasOf(*gameObject); }

}  // namespace Engine
