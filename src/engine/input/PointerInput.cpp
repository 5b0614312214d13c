/*
 * Buffers pointer events and replays them in order when Process runs. Handle updates the position
 * and pressed state first, then calls the UI handler, then casts a press into the world, so the
 * later stages already see the new state. PressColliders records the object it hit before running
 * its hooks, and LastPressTarget reads that record later.
 */
#include "engine/input/PointerInput.h"

#include "engine/camera/Camera.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace Engine {

PointerInput::PointerInput(World& world) : world(world) {}

void PointerInput::Press(const glm::vec2& screenPx) { Queue({PointerEventKind::Press, screenPx}); }

void PointerInput::Release(const glm::vec2& screenPx) { Queue({PointerEventKind::Release, screenPx}); }

void PointerInput::Move(const glm::vec2& screenPx) { Queue({PointerEventKind::Move, screenPx}); }

void PointerInput::Queue(const PointerEvent& event) { queue.push_back(event); }

void PointerInput::SetScreenSize(const glm::vec2& size) {
    // The negated comparisons also reject NaN. A positive size keeps the scale in
    // ReferenceToScreen above zero.
    if (!(size.x > 0.0f) || !(size.y > 0.0f) || !std::isfinite(size.x) || !std::isfinite(size.y)) {
        Log::Warning("Ignored screen size " + std::to_string(size.x) + " x " + std::to_string(size.y));
        return;
    }
    screenSize = size;
}

GameObject* PointerInput::LastPressTarget() const { return lastPressTarget.Alive() ? lastPressTarget.Raw() : nullptr; }

void PointerInput::SetUiHitTester(std::function<bool(glm::vec2)> tester) { uiHitTester = std::move(tester); }

void PointerInput::SetUiPointerHandler(std::function<void(PointerEventKind, glm::vec2)> handler) {
    uiPointerHandler = std::move(handler);
}

bool PointerInput::IsPointerOverUI() const { return seen && uiHitTester && uiHitTester(position); }

glm::vec2 PointerInput::ReferenceToScreen(const glm::vec2& referencePx) const {
    // The smaller ratio lets the whole layout fit, and the leftover space is split evenly between
    // both sides. On a 1080 x 2400 screen the scale is min(1, 1.25) = 1 and the offset (0, 240),
    // so reference point (540, 0) maps to (540, 2400 - 240 - 0) = (540, 2160).
    const float scale = std::min(screenSize.x / kDefaultWidth, screenSize.y / kDefaultHeight);
    const glm::vec2 offset = (screenSize - glm::vec2(kDefaultWidth, kDefaultHeight) * scale) * 0.5f;
    return {offset.x + referencePx.x * scale, screenSize.y - offset.y - referencePx.y * scale};
}

void PointerInput::Process(double) {
    // Events queued by hooks while we handle these wait for the next frame.
    handling.swap(queue);
    for (const PointerEvent& event : handling) Handle(event);
    handling.clear();
}

void PointerInput::Handle(const PointerEvent& event) {
    position = event.screenPx;
    seen = true;
    if (event.kind == PointerEventKind::Press) pressed = true;
    if (event.kind == PointerEventKind::Release) pressed = false;
    if (uiPointerHandler) {
        // An exception from the handler is logged here, so the collider press below and the
        // remaining events of the frame still run.
        try {
            uiPointerHandler(event.kind, event.screenPx);
        } catch (const std::exception& e) {
            Log::Error(std::string("Error in UI pointer handler: ") + e.what());
        } catch (...) {
            Log::Error("Error in UI pointer handler: unknown error");
        }
    }
    if (event.kind == PointerEventKind::Press) PressColliders(event.screenPx);
}

void PointerInput::PressColliders(const glm::vec2& screenPx) {
    // Reset first, so a press that hits nothing, or finds no camera or physics, does not report
    // the previous press's object.
    lastPressTarget = Ref<GameObject>();
    Camera* camera = Camera::Main(world);
    Physics* physics = world.GetSystem<Physics>();
    if (!camera || !physics) return;
    const Ray ray = camera->ScreenPointToRay(screenPx, screenSize);
    RaycastHit hit;
    if (!physics->Raycast(ray, hit, camera->farClipPlane - camera->nearClipPlane)) return;
    GameObject* object = hit.collider->gameObject;
    lastPressTarget = object;
    Ref<GameObject> alive(object);
    // Index loop: a hook may add components to its object.
    for (std::size_t i = 0; i < object->Components().size(); ++i) {
        // Checked before each component, since an earlier hook may have destroyed or hidden the
        // object; the remaining components then get no call.
        if (!alive.Alive() || !object->ActiveInHierarchy()) return;
        Component* c = object->Components()[i].get();
        world.Guard(c, "OnMouseDown", [c] { c->OnMouseDown(); });
    }
}

}  // namespace Engine
