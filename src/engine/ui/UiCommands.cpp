/*
 * Turns a scripted click into a real pointer press and release. The command resolves the object,
 * checks that it can be clicked, asks UiSystem what a press at its centre would reach, and then
 * sends the events through PointerInput and steps one frame. A refusal is thrown as SimError
 * before anything is pressed, so a failed click leaves no half-finished press behind.
 */
#include "engine/ui/UiCommands.h"

#include "engine/driver/SimCommandRegistry.h"
#include "engine/driver/SimDriver.h"
#include "engine/driver/SimError.h"
#include "engine/input/PointerInput.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPaths.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <sstream>

namespace Engine {

namespace {

std::string PointText(glm::vec2 p) {
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ")";
    return out.str();
}

}  // namespace

nlohmann::json UiCommands::Click(SimDriver& driver, const std::vector<std::string>& words) {
    if (words.size() != 2) throw SimError("usage: click PATH");
    const std::string& path = words[1];
    GameObject& object = driver.Resolve(path);
    if (!object.ActiveInHierarchy()) throw SimError("object \"" + path + "\" is hidden");
    Button* button = object.GetComponent<Button>();
    if (!button) throw SimError("object \"" + path + "\" is not a button");
    if (!button->interactable) throw SimError("button \"" + path + "\" is not interactable");
    if (!RectTransform::CanvasOf(object)) throw SimError("button \"" + path + "\" is not on a canvas");

    World& world = driver.GetWorld();
    UiSystem& ui = world.System<UiSystem>();
    // Brings rows to their current places first, so the centre read next is the one the press will
    // be tested against.
    ui.RebuildLayouts();
    const glm::vec2 centre = RectTransform::PlacementOf(object).CanvasRect().Center();
    if (!UiSystem::ScreenRect(ui.ScreenSize()).Contains(centre))
        throw SimError("button \"" + path + "\" is off screen at " + PointText(centre));
    // ButtonAt climbs from the topmost graphic to the nearest button, so a label lying on the
    // button still counts as the button itself.
    if (ui.ButtonAt(centre) != button) {
        const Component* top = ui.RaycastTarget(centre);
        if (top && top->gameObject != &object)
            throw SimError("button \"" + path + "\" is covered by \"" + ObjectPaths::UniquePath(*top->gameObject) +
                           "\" at " + PointText(centre));
        throw SimError("button \"" + path + "\" takes no pointer input at its centre " + PointText(centre));
    }

    PointerInput& input = world.System<PointerInput>();
    // PointerInput takes pixels with y up, so the canvas point is converted back. Both events go
    // in before the single step.
    const glm::vec2 screen = UiSystem::CanvasToScreen(centre, ui.ScreenSize());
    input.Press(screen);
    input.Release(screen);
    driver.StepFrame();
    return {{"time", world.Time()},
            {"frame", world.FrameCount()},
            {"button", ObjectPaths::UniquePath(object)},
            {"canvas", nlohmann::json::array({centre.x, centre.y})}};
}

}  // namespace Engine
