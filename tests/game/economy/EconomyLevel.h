#pragma once

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/driver/SimDriver.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/level/ColorEnum.h"
#include "game/level/VehicleController.h"
#include "game/vehicles/Vehicle.h"
#include "services/PublisherServices.h"
#include "services/UncappedInterstitials.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// A world on the economy fixtures with recorded sounds and an in-process driver, for scenario
// tests that load a level, press, tap and step time.
class EconomyLevel : public ::testing::Test {
protected:
    static inline const std::string kAssets = LUMO_TEST_FIXTURES "/game/economy";

    // The panel's interstitials are part of what these tests watch, so none is held back.
    UncappedInterstitials uncapped;
    Engine::World world{Engine::WorldOptions{kAssets, ""}};
    Engine::SimDriver driver{world};
    Engine::RecordingAudioOutput* audio = nullptr;

    EconomyLevel() {
        auto recording = std::make_unique<Engine::RecordingAudioOutput>();
        audio = recording.get();
        world.System<Engine::Audio>().SetOutput(std::move(recording));
    }

    // Loads a scene of the fixtures and runs its first two frames (first-frame steps, walk-in).
    void Load(const std::string& scene) {
        const auto errors = world.LoadSceneFileNow(kAssets + "/scenes/" + scene + ".json");
        ASSERT_TRUE(errors.empty()) << errors.front();
        Step(2.0 / 120.0);
    }
    void Step(double seconds) { driver.Step(seconds); }

    // An object by path, shown or hidden.
    Engine::GameObject& Object(const std::string& path) { return driver.Resolve(path); }
    Lumo::Scripts::Vehicle& VehicleAt(const std::string& path) {
        return *Object(path).GetComponent<Lumo::Scripts::Vehicle>();
    }
    Lumo::Scripts::VehicleController& Roster() { return *Lumo::Scripts::VehicleController::instance; }

    // Names of the one-shots played so far, oldest first.
    std::vector<std::string> Sounds() {
        std::vector<std::string> names;
        for (const auto& shot : audio->OneShots()) names.push_back(shot.clip);
        return names;
    }
    // Kinds of the advert requests made so far, oldest first.
    std::vector<std::string> AdKinds() {
        std::vector<std::string> kinds;
        for (const auto& r : PublicComponentCenter::PublisherServices::Of(world).Ad().Requests())
            kinds.push_back(r.kind);
        return kinds;
    }
};
