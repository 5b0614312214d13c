#pragma once

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPaths.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/SimFixture.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayerPrefsManager.h"
#include "game/flow/UIManager.h"
#include "game/level/VehicleController.h"
#include "game/passengers/Player.h"
#include "game/passengers/PlayerManager.h"
#include "game/vehicles/ParkingManager.h"
#include "game/vehicles/Vehicle.h"
#include "services/PublisherServices.h"
#include "services/UncappedInterstitials.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace Lumo::Scripts {

/// A level of tests/fixtures/game/play; taps go through the camera and the pointer, and the log
/// lines count from loading. Its scene list opens the loader first, then level 1.
class PlayFixture : public SimFixture {
protected:
    static constexpr double kFrame = 1.0 / 120.0;

    // The end-of-level interstitials cover the screen in these scenarios, early levels included.
    UncappedInterstitials uncapped;

    PlayFixture() : SimFixture(LUMO_TEST_FIXTURES "/game/play") {}

    void SetUp() override {
        SimFixture::SetUp();
        Vehicle::isMovingStraight = false;
        Vehicle::counter = 0;
    }

    /// Loads the level scene `scene` ("win", "queue", ...) without running a frame.
    void Load(const std::string& scene) {
        logMark = Engine::Log::Count();
        const auto errors = world.LoadSceneFileNow(LUMO_TEST_FIXTURES "/game/play/scenes/" + scene + ".json");
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
    /// Opens the loader scene and runs frames until it has opened the next scene.
    void Launch() {
        logMark = Engine::Log::Count();
        ASSERT_TRUE(world.LoadSceneNow(0).empty());
        Frame();
    }
    /// Runs one frame.
    void Frame() { driver.StepFrame(); }

    PlayerManager& Passengers() { return *PlayerManager::instance; }
    GameManager& Rules() { return *GameManager::instance; }
    ParkingManager& Parking() { return *ParkingManager::instance; }
    VehicleController& Roster() { return *VehicleController::instance; }

    /// The vehicle called `name` under the roster, wherever it has gone since.
    Vehicle& Car(const std::string& name) {
        for (Vehicle* v : world.Find("Vehicles")->GetComponentsInChildren<Vehicle>(true))
            if (v->gameObject->name == name) return *v;
        for (const auto& v : Parking().parkedVehicles)
            if (v->gameObject->name == name) return *v;
        throw std::runtime_error("no vehicle " + name);
    }
    /// Taps the vehicle called `name` through the camera; the tap must reach it.
    void TapCar(const std::string& name) {
        const std::string path = Engine::ObjectPaths::UniquePath(*Car(name).gameObject);
        const nlohmann::json reply = driver.Run("tap " + path);
        ASSERT_TRUE(reply["ok"].get<bool>()) << reply.dump();
        ASSERT_EQ(reply["hit"], path) << "the tap landed elsewhere";
    }

    /// Gives the vehicles `colours` in roster order and their passengers the colour of their
    /// vehicle, as if the first deal had come out that way (before the walk-in runs).
    void Deal(const std::vector<ColorEnum>& colours) {
        auto& roster = Roster().vehicles;
        ASSERT_EQ(roster.size(), colours.size());
        std::size_t next = 0;
        for (std::size_t i = 0; i < roster.size(); ++i) {
            roster[i]->ChangeColor(colours[i]);
            for (int seat = 0; seat < roster[i]->SeatCount(); ++seat)
                Passengers().playersInScene[next++]->color = colours[i];
        }
    }

    /// How often `line` was written since the scene was loaded.
    long Count(const std::string& line) const {
        const auto lines = Lines();
        return std::count(lines.begin(), lines.end(), line);
    }
    using SimFixture::Played;
    /// How often `clip` was played.
    long Played(const std::string& clip) const {
        const auto clips = Played();
        return std::count(clips.begin(), clips.end(), clip);
    }
    /// The kinds of the advert requests made so far ("interstitial", "baoxiang", ...), oldest first.
    std::vector<std::string> Ads() {
        std::vector<std::string> kinds;
        for (const auto& request : PublicComponentCenter::PublisherServices::Of(world).Ad().Requests())
            kinds.push_back(request.kind);
        return kinds;
    }
    /// The saved level counter (-1 when absent).
    int Counter() { return world.Prefs().GetInt(PlayerPrefsManager::LevelProgress, -1); }
    /// The figures of a list of passengers, each as often as it occurs, in no particular order.
    static std::multiset<const Player*> Members(const std::vector<Engine::Ref<Player>>& players) {
        std::multiset<const Player*> members;
        for (const auto& p : players) members.insert(p.Raw());
        return members;
    }
    /// The colours of a list of passengers, in order.
    static std::vector<ColorEnum> Colours(const std::vector<Engine::Ref<Player>>& players) {
        std::vector<ColorEnum> colours;
        for (const auto& p : players) colours.push_back(p->color);
        return colours;
    }
};

}  // namespace Lumo::Scripts
