/*
 * Turns targets into screen points and sends a press and release there. Colliders are projected
 * through the main camera, while buttons use their place on the canvas. TapScreen and PressButton
 * keep separate counters but both end in PressAt, which records the frame and layout point that
 * ReplayScript later writes out.
 */
#include "bot/PointerHand.h"

#include "engine/camera/Camera.h"
#include "engine/driver/SimDriver.h"
#include "engine/input/PointerInput.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPaths.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <cstdio>

namespace Lumo::Bot {

PointerHand::PointerHand(Engine::World& world) : world(world) {}

void PointerHand::TapScreen(glm::vec2 screen) {
    ++taps;
    PressAt(screen);
}

void PointerHand::PressAt(glm::vec2 screen) {
    auto& input = world.System<Engine::PointerInput>();
    input.Press(screen);
    input.Release(screen);
    recorded.push_back({world.FrameCount(), Engine::UiSystem::ScreenToCanvas(screen, input.ScreenSize())});
}

bool PointerHand::TapCollider(const Engine::GameObject& object) {
    const Engine::Collider* collider = object.GetComponent<Engine::Collider>();
    const Engine::Camera* camera = Engine::Camera::Main(world);
    if (!collider || !camera || !object.ActiveInHierarchy()) return false;
    const glm::vec2 size = world.System<Engine::PointerInput>().ScreenSize();
    const glm::vec3 p = camera->WorldToScreenPoint(collider->WorldBox().center, size);
    // Rejects points in front of the near plane or outside the screen before anything is counted
    // or recorded.
    if (p.z <= camera->nearClipPlane || p.x < 0.0f || p.x > size.x || p.y < 0.0f || p.y > size.y) return false;
    TapScreen(glm::vec2(p));
    return true;
}

bool PointerHand::PressButton(Engine::Button& button) {
    Engine::GameObject& object = *button.gameObject;
    if (!object.ActiveInHierarchy() || !button.interactable || !Engine::RectTransform::CanvasOf(object)) return false;
    Engine::UiSystem& ui = world.System<Engine::UiSystem>();
    // Must run before the placement is read, so that the centre reflects the current layout.
    ui.RebuildLayouts();
    const glm::vec2 centre = Engine::RectTransform::PlacementOf(object).CanvasRect().Center();
    if (ui.ButtonAt(centre) != &button) return false;
    ++buttonPresses;
    PressAt(Engine::UiSystem::CanvasToScreen(centre, ui.ScreenSize()));
    return true;
}

bool PointerHand::PressField(const Engine::Component& holder, const std::string& field) {
    // The object's dump gives the reference as a path string, which is resolved back to an object.
    // Any other kind of value means there is no button to press.
    const nlohmann::json value =
        Engine::SimDriver::DumpObject(*holder.gameObject)["components"][holder.TypeName()][field];
    if (!value.is_string()) return false;
    Engine::GameObject* object = Engine::ObjectPaths::Resolve(world.Roots(), value.get<std::string>());
    Engine::Button* button = object ? object->GetComponent<Engine::Button>() : nullptr;
    return button && PressButton(*button);
}

std::string PointerHand::ReplayScript(std::int64_t startFrame) const {
    std::string script;
    std::int64_t done = startFrame;
    char text[96];
    for (const Press& p : recorded) {
        // `tapxy` runs the frame that handles its press, so the step before it ends one frame early.
        const std::int64_t wait = p.frame - 1 - done;
        if (wait > 0) {
            std::snprintf(text, sizeof text, "step %.4f; ", static_cast<double>(wait) * Engine::SimDriver::kFrame);
            script += text;
        }
        std::snprintf(text, sizeof text, "tapxy %.2f %.2f; ", p.layout.x, p.layout.y);
        script += text;
        done = p.frame;
    }
    // Cuts the "; " after the last command; an empty record stays an empty string.
    if (script.size() >= 2) script.resize(script.size() - 2);
    return script;
}

}  // namespace Lumo::Bot
