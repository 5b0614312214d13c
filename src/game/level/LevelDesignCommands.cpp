/*
 * Runs a colour deal on the scene's roster on behalf of a tool. Each command hands a member
 * function pointer to RunOnRoster, which has SceneRoster find the one usable controller before
 * calling it. Problems travel back as text, and an empty string means the deal was called. Run is
 * the entry by menu title and ends in the same commands.
 */
#include "game/level/LevelDesignCommands.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/level/VehicleController.h"

namespace Lumo::Scripts {

// These titles are also the keys that Run compares against, so a changed title changes what
// callers must pass.
const std::string LevelDesignCommands::RandomTitle = "random";
const std::string LevelDesignCommands::ChangeColorTitle = "changecolor of vehicles";
const std::string LevelDesignCommands::RandomVehicleColorsTitle = "RandomVehicleColors";

namespace {

// The scene's one woken roster, or null with `error` saying what is wrong.
VehicleController* SceneRoster(Engine::World& scene, std::string& error) {
    std::vector<VehicleController*> rosters;
    for (Engine::GameObject* root : scene.Roots())
        for (VehicleController* roster : root->GetComponentsInChildren<VehicleController>(true))
            rosters.push_back(roster);
    // None and several get separate messages, and the count is part of the second: two rosters
    // give "the scene has 2 VehicleControllers; a level has one".
    if (rosters.empty()) {
        error = "the scene has no VehicleController";
        return nullptr;
    }
    if (rosters.size() > 1) {
        error = "the scene has " + std::to_string(rosters.size()) + " VehicleControllers; a level has one";
        return nullptr;
    }
    // Being present in the scene is not enough: the deals need the roster that is registered in
    // `instance`. An empty `instance`, or one that refers to another controller, ends here.
    if (VehicleController::instance.Raw() != rosters.front()) {
        error = rosters.front()->Describe() + " has not woken (its object is hidden)";
        return nullptr;
    }
    return rosters.front();
}

// `error` stays empty when a roster is found, and that is the success result. The deal returns
// nothing, so its own outcome is not reported.
std::string RunOnRoster(Engine::World& scene, void (VehicleController::*deal)()) {
    std::string error;
    if (VehicleController* roster = SceneRoster(scene, error)) (roster->*deal)();
    return error;
}

}  // namespace

std::string LevelDesignCommands::RandomVehColor(Engine::World& scene) {
    return RunOnRoster(scene, &VehicleController::RandomVehColor);
}

std::string LevelDesignCommands::RandomVehicleColors(Engine::World& scene) {
    return RunOnRoster(scene, &VehicleController::RandomVehicleColors);
}

std::string LevelDesignCommands::ChangeParkingCarsColor(Engine::World& scene) {
    return RunOnRoster(scene, &VehicleController::ChangeParkingCarsColor);
}

std::vector<std::string> LevelDesignCommands::Titles() {
    return {RandomTitle, ChangeColorTitle, RandomVehicleColorsTitle};
}

// Titles must match exactly, including case: "Random" is not "random" and gets the closing
// message.
std::string LevelDesignCommands::Run(Engine::World& scene, const std::string& title) {
    if (title == RandomTitle) return RandomVehColor(scene);
    if (title == ChangeColorTitle) return ChangeParkingCarsColor(scene);
    if (title == RandomVehicleColorsTitle) return RandomVehicleColors(scene);
    return "no level-design command \"" + title + "\"";
}

}  // namespace Lumo::Scripts
