#pragma once

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/driver/SimDriver.h"
#include "engine/log/Log.h"
#include "engine/random/SeedSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPaths.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/vehicles/Garage.h"
#include "game/vehicles/ParkingManager.h"
#include "game/vehicles/ParkingSlots.h"
#include "game/vehicles/Vehicle.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Lumo::Scripts {

/// A car park scene of tests/fixtures/game/vehicles, driven like lumopark-sim drives it: taps go
/// through the camera and the pointer, time advances in frames of 1/120 s, and the log lines and
/// one-shot sounds since loading are at hand.
class LotFixture : public ::testing::Test {
protected:
    Engine::World world;
    Engine::SimDriver driver{world};
    Engine::RecordingAudioOutput* sounds = nullptr;
    std::size_t logMark = 0;
    std::map<std::string, Engine::Ref<Vehicle>> vehicles;

    /// Loads `scene` ("lot", "garage", ...), with the shared tap flags as a fresh run has them.
    void Load(const std::string& scene) {
        // Shakes swing in random directions: a fixed seed makes every run of a test the same.
        Engine::SeedSource::SetSeed(1);
        auto recording = std::make_unique<Engine::RecordingAudioOutput>();
        sounds = recording.get();
        world.System<Engine::Audio>().SetOutput(std::move(recording));
        Vehicle::isMovingStraight = false;
        Vehicle::counter = 0;
        const auto errors = world.LoadSceneFileNow(LUMO_TEST_FIXTURES "/game/vehicles/scenes/" + scene + ".json");
        ASSERT_TRUE(errors.empty()) << errors.front();
        logMark = Engine::Log::Count();
        vehicles.clear();
        for (Engine::GameObject* root : world.Roots())
            for (Vehicle* v : root->GetComponentsInChildren<Vehicle>(true)) vehicles[v->gameObject->name] = v;
    }
    /// Loads `scene` and runs its first frame.
    void Start(const std::string& scene) {
        Load(scene);
        Step(1.0 / 120.0);
    }

    /// The vehicle called `name`, wherever it has gone since the scene was loaded.
    Vehicle& Car(const std::string& name) { return *vehicles.at(name); }
    /// The slot called `name` ("SlotA").
    ParkingSlots& Slot(const std::string& name) {
        return *driver.Resolve("Parking/" + name).GetComponent<ParkingSlots>();
    }
    /// The scene's parking row.
    ParkingManager& Parking() { return *ParkingManager::instance; }

    /// Taps the object at `path` through the camera, in one frame; the tap must reach that object.
    void Tap(const std::string& path) {
        const nlohmann::json reply = driver.Run("tap " + path);
        ASSERT_TRUE(reply["ok"].get<bool>()) << reply.dump();
        ASSERT_EQ(reply["hit"], path) << "the tap landed elsewhere";
    }
    /// Taps the vehicle called `name`.
    void TapCar(const std::string& name) { Tap(Engine::ObjectPaths::UniquePath(*Car(name).gameObject)); }
    /// Advances the world by `seconds`.
    void Step(double seconds) { driver.Step(seconds); }

    /// The lines the vehicles, slots and garages write, since the scene was loaded (the passenger
    /// queue and the win and loss rules write their own lines beside them).
    std::vector<std::string> Lines() const {
        static const std::set<std::string> ours = {"Mousemoving:True",
                                                   "Mousemoving:False",
                                                   "Vehicle detected in front!",
                                                   "All Slots are Full",
                                                   "playing straight",
                                                   "HitDown",
                                                   "COLLIDED",
                                                   "Moved to slot",
                                                   "Added Slot",
                                                   "Vehicle detected on the left!",
                                                   "Vehicle detected on the right!",
                                                   "<color=#FF0000FF>Point reject</color>"};
        std::vector<std::string> lines;
        for (auto& line : Engine::Log::Since(logMark))
            if (ours.count(line)) lines.push_back(line);
        return lines;
    }
    /// How often `line` was written since the scene was loaded.
    long Count(const std::string& line) const {
        const auto lines = Lines();
        return std::count(lines.begin(), lines.end(), line);
    }
    /// How often `clip` was played as a one-shot since the scene was loaded.
    long Played(const std::string& clip) const {
        const auto shots = sounds->OneShots();
        return std::count_if(shots.begin(), shots.end(), [&](const Engine::AudioEvent& e) { return e.clip == clip; });
    }
    /// The names of the parked vehicles, in arrival order.
    std::vector<std::string> ParkedNames() {
        std::vector<std::string> names;
        for (const auto& v : Parking().parkedVehicles) names.push_back(v->gameObject->name);
        return names;
    }
};

}  // namespace Lumo::Scripts
