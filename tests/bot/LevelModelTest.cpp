/*
 * Builds a LevelModel from small fixture scenes and checks what it reports about exits, garages,
 * blockers and overlaps. LevelModel::FromWorld fills the model from the session's world, and Find
 * turns a vehicle's path into the index that the exits, queues, blockers and overlaps share. A
 * table drives the checks on straight exits, while the single tests look at one situation apiece.
 * FromWorld signals failure by returning false with a text in error, so the scene tests stop there
 * before reading the model.
 */
#include "bot/LevelModel.h"

#include "bot/LevelSession.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace Lumo::Bot;

const std::string kAssets = LUMO_TEST_FIXTURES "/tools";

// A missing path records a failure but still returns 0, so the checks that follow then speak of
// the first vehicle; read the "no vehicle" message first.
std::size_t Find(const LevelModel& model, const std::string& path) {
    for (std::size_t i = 0; i < model.vehicles.size(); ++i)
        if (model.vehicles[i].path == path) return i;
    ADD_FAILURE() << "no vehicle " << path;
    return 0;
}

// What one vehicle's straight exit meets in a tiny lot of fixtures/tools/scenes.
struct ExitCase {
    const char* scene;
    const char* vehicle;
    const char* borderPath;  // empty: the exit meets no border
    const char* borderTag;
    bool canLeave;
    int garage;  // -1: in the lot
};

class LevelModelExitTest : public ::testing::TestWithParam<ExitCase> {};

TEST_P(LevelModelExitTest, EachExitEndsAtItsFirstBorderAndOnlyAClearOneLeaves) {
    const ExitCase& c = GetParam();
    LevelSession session(kAssets, kAssets + "/scenes/" + c.scene, 1);
    LevelModel model;
    std::string error;
    ASSERT_TRUE(LevelModel::FromWorld(session.World(), model, error)) << error;
    const std::size_t i = Find(model, c.vehicle);
    const ExitReport& exit = model.exits[i];
    EXPECT_EQ(exit.borderPath, c.borderPath);
    EXPECT_EQ(exit.borderTag, c.borderTag);
    // A negative borderAt stands for no border, so both sides are compared as truth values:
    // Borders/Right needs true on both, the empty path of Car0 in exits.json false on both.
    EXPECT_EQ(exit.borderAt >= 0.0f, std::string(c.borderPath) != "");
    EXPECT_GT(exit.length, 0.0f);
    EXPECT_TRUE(exit.cornerPath.empty());
    EXPECT_TRUE(exit.restingOnBorder.empty());
    // This matters for the bus of good.json: after the lower border it runs on to the side, and
    // that run has to meet a side border.
    EXPECT_FALSE(exit.sideRunMisses);
    EXPECT_EQ(model.vehicles[i].canLeave, c.canLeave);
    EXPECT_EQ(model.vehicles[i].garage, c.garage);
}

// exits.json has no upper border; good.json has all four, and its bus faces the lower edge.
INSTANTIATE_TEST_SUITE_P(TinyLots, LevelModelExitTest,
                         ::testing::Values(ExitCase{"exits.json", "Vehicles/Car0", "", "", false, -1},
                                           ExitCase{"exits.json", "Vehicles/Car1", "Borders/Right", "Border", true, -1},
                                           ExitCase{"exits.json", "Vehicles/Garage/Queued0", "", "", false, 0},
                                           ExitCase{"good.json", "Vehicles/Car1", "Borders/Right", "Border", true, -1},
                                           ExitCase{"good.json", "Vehicles/Bus0", "Borders/Down", "Down", true, -1},
                                           ExitCase{"good.json", "Vehicles/Garage/Queued0", "Borders/Up", "Upborder",
                                                    true, 0}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) {
                             // The scene is part of the name because Vehicles/Car1 occurs with
                             // both scenes and googletest needs unique names. Names may hold
                             // letters, digits and underscores, so exits.json with Vehicles/Car0
                             // becomes exits_json_Vehicles_Car0.
                             std::string name = std::string(info.param.scene) + "_" + info.param.vehicle;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(LevelModelTest, AGarageQueuesItsVehiclesAndListsTheOnesBeforeItsDoor) {
    LevelSession session(kAssets, kAssets + "/scenes/good.json", 1);
    LevelModel model;
    std::string error;
    ASSERT_TRUE(LevelModel::FromWorld(session.World(), model, error)) << error;
    ASSERT_EQ(model.garages.size(), 1u);
    const ModelGarage& garage = model.garages[0];
    EXPECT_EQ(garage.path, "Vehicles/Garage");
    const std::size_t queued = Find(model, "Vehicles/Garage/Queued0");
    // Queues and obstacles hold int indices into model.vehicles, hence the casts of what Find
    // returns.
    EXPECT_EQ(garage.queue, std::vector<int>{static_cast<int>(queued)});
    EXPECT_EQ(model.vehicles[queued].queueIndex, 0);
    EXPECT_EQ(garage.obstacles, std::vector<int>{static_cast<int>(Find(model, "Vehicles/Car0"))});
    // The car before the door is gone before the queued one stands at the end point, so it
    // neither blocks it nor clashes with its release.
    EXPECT_FALSE(model.vehicles[queued].blockers.Contains(Find(model, "Vehicles/Car0")));
    EXPECT_TRUE(model.releaseClashes.empty());
    EXPECT_TRUE(model.restOverlaps.empty());
}

TEST(LevelModelTest, TwoVehiclesStandingInEachOtherAreOneRestOverlap) {
    LevelSession session(kAssets, kAssets + "/scenes/overlap.json", 1);
    LevelModel model;
    std::string error;
    ASSERT_TRUE(LevelModel::FromWorld(session.World(), model, error)) << error;
    // One entry stands for the pair, Car0 as a and Car1 as b; the mirrored pair must not be listed
    // too.
    ASSERT_EQ(model.restOverlaps.size(), 1u);
    EXPECT_EQ(model.restOverlaps[0].a, static_cast<int>(Find(model, "Vehicles/Car0")));
    EXPECT_EQ(model.restOverlaps[0].b, static_cast<int>(Find(model, "Vehicles/Car1")));
}

TEST(LevelModelTest, ASideRunThatMissesTheLeftBorderKeepsTheVehicleFromLeaving) {
    LevelSession session(kAssets, kAssets + "/scenes/good.json", 1);
    // Past the run's end at x -20, the run after the lower edge meets no side border.
    session.World().Find("Borders/Left")->transform.SetPosition({-40.0f, 0.5f, -2.0f});
    // The model is built after the border has moved, so that it sees the new position.
    LevelModel model;
    std::string error;
    ASSERT_TRUE(LevelModel::FromWorld(session.World(), model, error)) << error;
    const std::size_t bus = Find(model, "Vehicles/Bus0");
    EXPECT_EQ(model.exits[bus].borderTag, "Down");
    // Meeting the lower border is not enough to leave: the tag is still Down, yet the missed side
    // run turns canLeave false, where the unmoved scene gives true.
    EXPECT_TRUE(model.exits[bus].sideRunMisses);
    EXPECT_FALSE(model.vehicles[bus].canLeave);
}

TEST(LevelModelTest, AWorldWithoutALevelSaysWhatItLacks) {
    Engine::World world;
    LevelModel model;
    std::string error;
    EXPECT_FALSE(LevelModel::FromWorld(world, model, error));
    EXPECT_EQ(error, "the scene has no woken VehicleController");
    EXPECT_TRUE(model.vehicles.empty());
}

}  // namespace
