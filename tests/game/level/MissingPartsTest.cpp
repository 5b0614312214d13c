#include "engine/log/Log.h"
#include "game/passengers/PlayFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace Lumo::Scripts {
namespace {

using json = nlohmann::json;

// The boarding level with one part the rules need taken out: it loads, plays a few seconds and
// says once what is missing, instead of crashing on the first use.
class MissingPartsTest : public PlayFixture {
protected:
    void LoadEdited(const std::function<void(json&)>& edit) {
        std::ifstream in(LUMO_TEST_FIXTURES "/game/play/scenes/boarding.json");
        json scene = json::parse(in);
        edit(scene);
        const auto file =
            std::filesystem::temp_directory_path() / ("lumo-missing-" + std::to_string(::getpid()) + ".json");
        std::ofstream(file) << scene.dump();
        logMark = Engine::Log::Count();
        const auto errors = world.LoadSceneFileNow(file.string());
        std::filesystem::remove(file);
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
};

// The component of type `type` on the root object `object`.
json& Component(json& scene, const std::string& object, const std::string& type) {
    for (json& o : scene["objects"])
        if (o["name"] == object)
            for (json& c : o["components"])
                if (c["type"] == type) return c;
    throw std::runtime_error(object + " has no " + type);
}

// A passenger template whose animGo is its body, which has no Animator.
const char* kStiffStickman = R"({"name": "Stickman",
  "components": [{"type": "Player", "meshRenderer": {"ref": "./Body"}, "animGo": {"ref": "./Body"}}],
  "children": [{"name": "Body", "components": [{"type": "MeshRenderer", "mesh": "Capsule",
                                                 "material": {"name": "Unpainted", "color": "#FFFFFF"}}]}]})";

struct MissingPart {
    const char* name;
    std::function<void(json&)> edit;
    std::vector<std::string> lines;  // everything the level logs in its first seconds
    std::size_t made;                // passengers made
    std::size_t queued;              // passengers standing in the queue
};

TEST_F(MissingPartsTest, ALevelMissingAPartPlaysOnWithoutItAndSaysSo) {
    const std::string roster = "Vehicles (VehicleController): ";
    const std::string queue = "PlayerManager (PlayerManager): ";
    const std::string noPlaces = queue + "spawnPoint and pickPoint must both be set; the queue has no places";
    const std::string noFigures =
        queue + "PlayerTemplate (with a Player) and spawnPoint must be set; no passengers are made";
    auto erase = [](const char* object, const char* type, const char* field) {
        return [=](json& scene) { Component(scene, object, type).erase(field); };
    };
    const MissingPart cases[] = {
        {"the roster's vehicle materials",
         erase("Vehicles", "VehicleController", "VehiclesMaterialHolder"),
         {roster + "VehiclesMaterialHolder is not set; its colours keep their look"},
         16,
         16},
        {"the roster's passenger materials",
         erase("Vehicles", "VehicleController", "stickmanMaterialHolder"),
         {roster + "stickmanMaterialHolder is not set; its colours keep their look"},
         16,
         16},
        {"the passenger template", erase("PlayerManager", "PlayerManager", "PlayerTemplate"), {noFigures}, 0, 0},
        {"the spawn point", erase("PlayerManager", "PlayerManager", "spawnPoint"), {noPlaces, noFigures}, 0, 0},
        // The passengers are made but, with no place to stand, none is let into the queue.
        {"the pick point", erase("PlayerManager", "PlayerManager", "pickPoint"), {noPlaces}, 16, 0},
        {"a passenger's animator", [](json& scene) { scene["templates"]["Stickman"] = json::parse(kStiffStickman); },
         std::vector<std::string>(16,
                                  "SpawnPoint/Stickman (Player): animGo carries no Animator; the figure walks "
                                  "unanimated"),
         16, 16},
    };
    for (const MissingPart& c : cases) {
        LoadEdited(c.edit);
        Step(3.0);
        EXPECT_EQ(Lines(), c.lines) << c.name;
        EXPECT_EQ(Passengers().playersInScene.size(), c.made) << c.name;
        EXPECT_EQ(Passengers().activePlayerList.size(), c.queued) << c.name;
    }

    // Without materials each body keeps the look its scene gave it.
    LoadEdited(erase("Vehicles", "VehicleController", "VehiclesMaterialHolder"));
    for (const auto& v : Roster().vehicles) EXPECT_EQ(v->VehMesh()[0]->material->name, "Unpainted");
    LoadEdited(erase("Vehicles", "VehicleController", "stickmanMaterialHolder"));
    for (const auto& p : Passengers().playersInScene) EXPECT_EQ(p->meshRenderer->material->name, "Unpainted");
}

}  // namespace
}  // namespace Lumo::Scripts
