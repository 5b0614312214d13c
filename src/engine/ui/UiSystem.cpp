/*
 * Converts pointer positions to canvas units, finds the graphic under them and turns presses into
 * clicks or scroll drags. PointerInput calls in through the two callbacks set by the constructor;
 * a press remembers a button and a scroll area, a move may hand the press over to the scroll area,
 * and a release either ends the drag or clicks. Hiding or destroying an element drops what was
 * remembered about it. Layout groups register here and are rebuilt outer first, and presses and
 * releases rebuild them again so that hit tests use current positions.
 */
#include "engine/ui/UiSystem.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>

namespace Engine {

// After PointerInput, which exists by then and hands this system its events.

namespace {

bool TakesPointer(const GameObject& o) {
    if (const auto* image = o.GetComponent<Image>(); image && image->raycastTarget) return true;
    if (const auto* text = o.GetComponent<Text>(); text && text->raycastTarget) return true;
    return false;
}

// An image is preferred to a text on the same object. The conditions must match those of
// TakesPointer, or FindTopmost could overwrite a hit with null.
Component* GraphicOf(const GameObject& o) {
    if (auto* image = o.GetComponent<Image>(); image && image->raycastTarget) return image;
    if (auto* text = o.GetComponent<Text>(); text && text->raycastTarget) return text;
    return nullptr;
}

// Walks a shown canvas subtree in drawing order and keeps the last graphic under the point.
void FindTopmost(const GameObject& o, const UiPlacement& placement, const Rect& clip, glm::vec2 p, Component*& found) {
    const Rect rect = placement.CanvasRect();
    // Children are visited after this and overwrite the result, which is how the last one drawn
    // wins.
    if (TakesPointer(o) && clip.Contains(p) && rect.Contains(p)) found = GraphicOf(o);
    // A scroll area narrows the clip for its children only; its own graphic is still tested
    // against the clip it was given. Nested areas intersect.
    const Rect childClip = o.GetComponent<ScrollRect>() ? clip.Intersect(rect) : clip;
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
        const GameObject& child = *o.Child(i);
        if (!child.ActiveSelf()) continue;
        FindTopmost(child, RectTransform::PlaceIn(placement, child), childClip, p, found);
    }
}

// An object counts as within itself, and a null `inner` gives false.
bool IsWithin(const GameObject* inner, const GameObject& outer) {
    for (const GameObject* o = inner; o; o = o->Parent())
        if (o == &outer) return true;
    return false;
}

}  // namespace

UiSystem::UiSystem(World& world) : world(world) {
    if (auto* input = world.GetSystem<PointerInput>()) {
        // The screen size is read at each call, so a resized screen needs no new registration.
        input->SetUiHitTester([this](glm::vec2 screenPx) { return IsOverUi(ScreenToCanvas(screenPx, ScreenSize())); });
        input->SetUiPointerHandler([this](PointerEventKind kind, glm::vec2 screenPx) { OnPointer(kind, screenPx); });
    }
}

void UiSystem::Process(double) { RebuildLayouts(); }

void UiSystem::OnHidden(GameObject& object) { Forget(object); }

void UiSystem::OnDestroyed(GameObject& object) { Forget(object); }

// Button, pressed scroll area and dragged area are checked separately, because hiding a button
// inside a list must not stop the list from being dragged. `pointerDown` stays set until the
// release, which then finds no button to click.
void UiSystem::Forget(GameObject& object) {
    if (pressedButton.Alive() && IsWithin(pressedButton->gameObject, object)) {
        pressedButton->SetPressed(false);
        pressedButton = Ref<Button>();
    }
    if (pressedScroll.Alive() && IsWithin(pressedScroll->gameObject, object)) pressedScroll = Ref<ScrollRect>();
    if (draggedScroll.Alive() && IsWithin(draggedScroll->gameObject, object)) {
        draggedScroll->EndDrag();
        draggedScroll = Ref<ScrollRect>();
    }
}

glm::vec2 UiSystem::ScreenSize() const {
    if (auto* input = world.GetSystem<PointerInput>()) return input->ScreenSize();
    // Without PointerInput the screen counts as the reference size, which makes the scale 1.
    return {kReferenceWidth, kReferenceHeight};
}

// The smaller ratio wins so the whole reference area fits: 540×1200 against 1080×1920 gives
// min(0.5, 0.625) = 0.5. The negated comparisons also catch NaN, and the fallback of 1 keeps
// callers from dividing by zero.
float UiSystem::CanvasScale(glm::vec2 screenSize, glm::vec2 reference) {
    if (!(reference.x > 0.0f) || !(reference.y > 0.0f) || !(screenSize.x > 0.0f) || !(screenSize.y > 0.0f)) return 1.0f;
    return std::min(screenSize.x / reference.x, screenSize.y / reference.y);
}

// Position can be negative, since the screen may extend past the reference area: 1080×2400 has
// scale 1 and gives a rectangle from (0, -240) of size 1080×2400.
Rect UiSystem::ScreenRect(glm::vec2 screenSize, glm::vec2 reference) {
    const glm::vec2 size = screenSize / CanvasScale(screenSize, reference);
    return Rect::FromPositionSize((reference - size) * 0.5f, size);
}

// Flips y, removes the centring margin, then divides by the scale. On a 540×1200 screen the scale
// is 0.5 and the margin (0, 120), so pixel (270, 1080) is (270, 120) from the top and becomes
// (540, 0).
glm::vec2 UiSystem::ScreenToCanvas(glm::vec2 screenPx, glm::vec2 screenSize, glm::vec2 reference) {
    const float scale = CanvasScale(screenSize, reference);
    const glm::vec2 offset = (screenSize - reference * scale) * 0.5f;
    const glm::vec2 fromTop(screenPx.x, screenSize.y - screenPx.y);
    return (fromTop - offset) / scale;
}

// Exact reverse of the steps in ScreenToCanvas, so the two must change together.
glm::vec2 UiSystem::CanvasToScreen(glm::vec2 canvasPoint, glm::vec2 screenSize, glm::vec2 reference) {
    const float scale = CanvasScale(screenSize, reference);
    const glm::vec2 offset = (screenSize - reference * scale) * 0.5f;
    const glm::vec2 fromTop = offset + canvasPoint * scale;
    return {fromTop.x, screenSize.y - fromTop.y};
}

std::vector<Canvas*> UiSystem::CanvasesTopmostFirst() const {
    std::vector<Canvas*> canvases;
    CanvasesTopmostFirst(canvases);
    return canvases;
}

void UiSystem::CanvasesTopmostFirst(std::vector<Canvas*>& canvases) const {
    canvases.clear();
    for (std::size_t i = 0; i < world.RootCount(); ++i)
        world.Root(i)->VisitPreOrder(false, [&](const GameObject& o) {
            for (const auto& c : o.Components())
                if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->IsRootCanvas())
                    canvases.push_back(canvas);
            return true;
        });
    // Scene order is drawing order within one sorting order, so the later one is on top. An
    // insertion sort keeps that order without the buffer std::stable_sort takes (a screen has few canvases).
    for (std::size_t i = 1; i < canvases.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases[j - 1]->sortingOrder > canvases[j]->sortingOrder; --j)
            std::swap(canvases[j - 1], canvases[j]);
    // The sort is ascending, so reversing puts the highest order first and, among equals, the
    // later canvas first: A, B, C with orders 0, 1, 0 sort to A, C, B and end as B, C, A.
    std::reverse(canvases.begin(), canvases.end());
}

Component* UiSystem::RaycastTarget(glm::vec2 canvasPoint) const {
    const glm::vec2 screen = ScreenSize();
    const glm::vec2 reference(kReferenceWidth, kReferenceHeight);
    for (Canvas* canvas : CanvasesTopmostFirst()) {
        glm::vec2 p = canvasPoint;
        // A canvas with another reference size has its own scale, so the point travels through
        // screen pixels. On a 1080×1920 screen, (540, 960) becomes (270, 480) for a 540×960
        // canvas.
        if (canvas->referenceResolution != reference)
            p = ScreenToCanvas(CanvasToScreen(canvasPoint, screen, reference), screen, canvas->referenceResolution);
        const UiPlacement placement = RectTransform::PlacementOf(*canvas->gameObject);
        Component* found = nullptr;
        // The canvas's own rectangle is the first clip, so a graphic reaching outside it cannot be
        // hit there.
        FindTopmost(*canvas->gameObject, placement, placement.CanvasRect(), p, found);
        if (found) return found;
    }
    return nullptr;
}

bool UiSystem::IsOverUi(glm::vec2 canvasPoint) const { return RaycastTarget(canvasPoint) != nullptr; }

bool UiSystem::IsPointerOverUi() const { return pointerKnown && IsOverUi(pointer); }

UiSystem::Target UiSystem::TargetAt(glm::vec2 canvasPoint) const {
    Target target;
    Component* graphic = RaycastTarget(canvasPoint);
    if (!graphic) return target;
    // Button and scroll area are searched independently, each keeping the nearest match, so a
    // button in a list yields both. The root canvas's object is still examined before the climb
    // stops.
    for (GameObject* o = graphic->gameObject; o; o = o->Parent()) {
        if (!target.button) target.button = o->GetComponent<Button>();
        if (!target.scroll) target.scroll = o->GetComponent<ScrollRect>();
        if (auto* c = o->GetComponent<Canvas>(); c && c->IsRootCanvas()) break;
    }
    return target;
}

Button* UiSystem::ButtonAt(glm::vec2 canvasPoint) const { return TargetAt(canvasPoint).button; }

// Leaves `pointerDown` alone; PointerDown and PointerUp set it themselves.
void UiSystem::CancelPress() {
    if (pressedButton.Alive()) pressedButton->SetPressed(false);
    pressedButton = Ref<Button>();
    pressedScroll = Ref<ScrollRect>();
    if (draggedScroll.Alive()) draggedScroll->EndDrag();
    draggedScroll = Ref<ScrollRect>();
}

bool UiSystem::PointerDown(glm::vec2 canvasPoint) {
    RebuildLayouts();
    // Clears whatever an earlier press left if no release came in between.
    CancelPress();
    pointer = canvasPoint;
    pointerKnown = true;
    pointerDown = true;
    pressPoint = canvasPoint;
    const Target target = TargetAt(canvasPoint);
    // A button that is not interactable is not remembered, but its scroll area is, so a drag can
    // still start on it.
    if (target.button && target.button->interactable) {
        pressedButton = target.button;
        target.button->SetPressed(true);
    }
    pressedScroll = target.scroll;
    return IsOverUi(canvasPoint);
}

void UiSystem::PointerMove(glm::vec2 canvasPoint) {
    pointer = canvasPoint;
    pointerKnown = true;
    if (!pointerDown) return;
    if (draggedScroll.Alive()) {
        draggedScroll->Drag(canvasPoint);
        return;
    }
    // Distance is measured from the press point, not from the last move, so slow movement adds up.
    // Exactly 10 units is still a press.
    if (!pressedScroll.Alive() || glm::length(canvasPoint - pressPoint) <= kDragThreshold) return;
    // The drag starts at the press point so the content follows the finger from where it touched.
    if (!pressedScroll->BeginDrag(pressPoint)) return;
    // When BeginDrag refuses, the button keeps its press and the next move past the threshold asks
    // again.
    draggedScroll = pressedScroll;
    if (pressedButton.Alive()) pressedButton->SetPressed(false);
    pressedButton = Ref<Button>();
    draggedScroll->Drag(canvasPoint);
}

void UiSystem::PointerUp(glm::vec2 canvasPoint) {
    pointer = canvasPoint;
    pointerKnown = true;
    if (!pointerDown) return;
    pointerDown = false;
    // A drag takes the final position and ends without a click.
    if (draggedScroll.Alive()) {
        draggedScroll->Drag(canvasPoint);
        CancelPress();
        return;
    }
    // Copied first because CancelPress clears the member. The press state is thus already clean
    // when listeners run and perhaps hide the button.
    Ref<Button> button = pressedButton;
    CancelPress();
    if (!button.Alive()) return;
    // Rows may have moved since the press, and the hit test below must see where the button is
    // now.
    RebuildLayouts();
    Button* b = button.Raw();
    if (b->interactable && b->gameObject->ActiveInHierarchy() && TargetAt(canvasPoint).button == b) b->onClick.Invoke();
}

void UiSystem::OnPointer(PointerEventKind kind, glm::vec2 screenPx) {
    const glm::vec2 p = ScreenToCanvas(screenPx, ScreenSize());
    switch (kind) {
        case PointerEventKind::Press:
            PointerDown(p);
            break;
        case PointerEventKind::Move:
            PointerMove(p);
            break;
        case PointerEventKind::Release:
            PointerUp(p);
            break;
    }
}

void UiSystem::AddLayoutGroup(VerticalLayoutGroup* group) {
    // Enabling a group twice must not list it twice.
    for (const LayoutEntry& e : layoutGroups)
        if (e.group.Raw() == group) return;
    layoutGroups.push_back({group, 0});
}

void UiSystem::RemoveLayoutGroup(VerticalLayoutGroup* group) {
    std::erase_if(layoutGroups, [group](const LayoutEntry& e) { return e.group.Raw() == group; });
}

void UiSystem::RebuildLayouts() {
    std::erase_if(layoutGroups, [](const LayoutEntry& e) { return !e.group.Alive(); });
    // Depths are taken every time since groups can be moved to other parents; a group's
    // ancestors are shallower, so they are placed first and their children see their final size.
    for (LayoutEntry& e : layoutGroups) {
        e.depth = 0;
        for (const GameObject* o = e.group->gameObject->Parent(); o; o = o->Parent()) ++e.depth;
    }
    // Groups of equal depth cannot contain one another, so their relative order does not matter
    // and an unstable sort is enough.
    std::sort(layoutGroups.begin(), layoutGroups.end(),
              [](const LayoutEntry& a, const LayoutEntry& b) { return a.depth < b.depth; });
    for (const LayoutEntry& e : layoutGroups)
        if (e.group->gameObject->ActiveInHierarchy()) e.group->Rebuild();
}

}  // namespace Engine
