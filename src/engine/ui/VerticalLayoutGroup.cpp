/*
 * Computes a place for each shown child and writes it into the child's RectTransform. Enabling and
 * disabling add the group to and remove it from UiSystem's list, and UiSystem calls Rebuild with
 * outer groups first, so the size read here is already final.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace Engine {

void VerticalLayoutGroup::OnEnable() {
    if (auto* ui = GetWorld().GetSystem<UiSystem>()) ui->AddLayoutGroup(this);
}

void VerticalLayoutGroup::OnDisable() {
    if (auto* ui = GetWorld().GetSystem<UiSystem>()) ui->RemoveLayoutGroup(this);
}

void VerticalLayoutGroup::Rebuild() {
    const UiPlacement own = RectTransform::PlacementOf(*gameObject);
    const glm::vec2 area = own.localRect.Size();
    const float innerWidth = std::max(0.0f, area.x - padding.x - padding.y);
    const float innerHeight = std::max(0.0f, area.y - padding.z - padding.w);

    rows.clear();
    for (std::size_t i = 0; i < gameObject->ChildCount(); ++i) {
        GameObject* child = gameObject->Child(i);
        if (!child->ActiveSelf()) continue;
        if (auto* rt = child->GetComponent<RectTransform>())
            rows.push_back({rt, RectTransform::PlaceIn(own, *child).localRect.Size()});
    }
    // Also keeps `rows.size() - 1` below from wrapping around at zero.
    if (rows.empty()) return;

    const float gaps = spacing * static_cast<float>(rows.size() - 1);
    if (childControlHeight) {
        // With 300 units inside, three rows and spacing 30, the gaps take 60 and each row gets 80.
        const float share = std::max(0.0f, (innerHeight - gaps) / static_cast<float>(rows.size()));
        for (Row& r : rows) r.size.y = share;
    }
    if (childControlWidth)
        for (Row& r : rows) r.size.x = innerWidth;

    float total = gaps;
    for (const Row& r : rows) total += r.size.y;
    // A stack of 200 in 300 units starts 0, 50 or 100 below the top padding. A stack that is too
    // tall makes the free space negative and, unless upper-aligned, starts higher.
    float y = padding.z + (innerHeight - total) * VerticalFactor(childAlignment);
    for (const Row& r : rows) {
        const float x = padding.x + (innerWidth - r.size.x) * HorizontalFactor(childAlignment);
        // Anchored to the group's top-left corner, so the row's place does not depend on its old anchors.
        r.rect->anchorMin = glm::vec2(0.0f);
        r.rect->anchorMax = glm::vec2(0.0f);
        r.rect->sizeDelta = r.size;
        // The position is that of the pivot, so a 100×40 row at (0, 50) with pivot (0.5, 0.5) gets
        // (50, 70).
        r.rect->anchoredPosition = glm::vec2(x, y) + r.rect->pivot * r.size;
        y += r.size.y + spacing;
    }
}

}  // namespace Engine
