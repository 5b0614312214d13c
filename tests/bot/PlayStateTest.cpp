/*
 * Checks the blockers of a LevelModel and then plays taps through PlayState without moving the
 * world. PlayState::Start gives the opening position for a model, and Tap advances it using a
 * Deal, which holds the vehicle colours and the passenger queue. The model itself serves as fixed
 * input, so one model can start several plays.
 */
#include "bot/PlayState.h"

#include "bot/Deal.h"
#include "bot/LevelModel.h"
#include "bot/LevelSession.h"

#include <gtest/gtest.h>

namespace {

using namespace Lumo::Bot;

const std::string kAssets = LUMO_TEST_FIXTURES "/tools";

// Returns int because PlayState takes int vehicle indices; subscripts and blocker sets need the
// cast to size_t. A missing path gives -1, which is no valid index.
int Find(const LevelModel& model, const std::string& path) {
    for (std::size_t i = 0; i < model.vehicles.size(); ++i)
        if (model.vehicles[i].path == path) return static_cast<int>(i);
    ADD_FAILURE() << "no vehicle " << path;
    return -1;
}

TEST(LevelModel, ACarStandingInFrontBlocksTheOneBehind) {
    LevelSession session(kAssets, kAssets + "/scenes/bot1.json", 1);
    LevelModel model;
    std::string error;
    ASSERT_TRUE(LevelModel::FromWorld(session.World(), model, error)) << error;
    const int front = Find(model, "Vehicles/Car0");
    const int behind = Find(model, "Vehicles/Car1");
    const int side = Find(model, "Vehicles/Car2");
    // Blocking runs one way: the car behind lists the front one, while the front car's own set
    // stays empty.
    EXPECT_TRUE(model.vehicles[static_cast<std::size_t>(behind)].blockers.Contains(static_cast<std::size_t>(front)));
    EXPECT_TRUE(model.vehicles[static_cast<std::size_t>(front)].blockers.Empty());
    EXPECT_TRUE(model.vehicles[static_cast<std::size_t>(side)].blockers.Empty());
    EXPECT_EQ(model.exits[static_cast<std::size_t>(front)].borderTag, "Upborder");
    EXPECT_EQ(model.exits[static_cast<std::size_t>(side)].borderTag, "Border");
    EXPECT_EQ(model.slotCount, 3);

    const PlayState start = PlayState::Start(model);
    const VehicleSet standing = start.StandingSet(model);
    EXPECT_TRUE(start.CanTap(model, standing, front));
    EXPECT_FALSE(start.CanTap(model, standing, behind));
}

TEST(PlayState, AGarageLetsItsCarOutOnceTheCarAtItsDoorHasLeft) {
    LevelSession session(kAssets, kAssets + "/scenes/good.json", 1);
    ASSERT_TRUE(session.WaitForQueue());
    LevelModel model;
    std::string error;
    ASSERT_TRUE(LevelModel::FromWorld(session.World(), model, error)) << error;
    Deal deal;
    ASSERT_TRUE(Deal::FromWorld(deal, error)) << error;
    const int door = Find(model, "Vehicles/Car0");
    const int queued = Find(model, "Vehicles/Garage/Queued0");
    ASSERT_EQ(model.garages.size(), 1u);
    EXPECT_EQ(model.garages[0].obstacles, std::vector<int>{door});

    PlayState state = PlayState::Start(model);
    // The queued car has its place in model.vehicles from the start but does not stand in the lot
    // until the garage releases it.
    EXPECT_FALSE(state.Standing(model, queued));
    state.Tap(model, deal, door);
    EXPECT_TRUE(state.Standing(model, queued));
    // Counts the cars garage 0 has let out: one tap on the car at the door raises it from 0 to 1.
    EXPECT_EQ(state.released[0], 1);
}

TEST(PlayState, BoardsInArrivalOrderAndFreesTheSlotOfAFullVehicle) {
    LevelSession session(kAssets, kAssets + "/scenes/bot2.json", 1);
    ASSERT_TRUE(session.WaitForQueue());
    LevelModel model;
    std::string error;
    ASSERT_TRUE(LevelModel::FromWorld(session.World(), model, error)) << error;
    // A deal of our own: both cars red, the queue all red.
    Deal deal;
    deal.colours = {ColorEnum::Red, ColorEnum::Red};
    deal.passengers.assign(8, ColorEnum::Red);
    PlayState state = PlayState::Start(model);
    // Tap returns how many passengers board. Four of the eight reds fill this car, so it leaves
    // parked again at once; the second tap takes the other four, which empties the queue and wins.
    EXPECT_EQ(state.Tap(model, deal, 1), 4);
    EXPECT_TRUE(state.parked.empty());
    EXPECT_EQ(state.Tap(model, deal, 0), 4);
    EXPECT_TRUE(state.Won(deal));

    // Colours that nobody at the head wants fill the row: the loss rule.
    deal.passengers = {ColorEnum::Blue, ColorEnum::Blue, ColorEnum::Blue, ColorEnum::Blue,
                       ColorEnum::Red,  ColorEnum::Red,  ColorEnum::Red,  ColorEnum::Red};
    deal.colours = {ColorEnum::Red, ColorEnum::Green};
    PlayState stuck = PlayState::Start(model);
    // Blue heads the queue, so the red car boards nobody although four reds wait further back. It
    // keeps its slot, and the green car then takes the last free one, which is when Lost turns
    // true.
    EXPECT_EQ(stuck.Tap(model, deal, 0), 0);
    EXPECT_FALSE(stuck.Lost(model, deal));
    EXPECT_EQ(stuck.Tap(model, deal, 1), 0);
    EXPECT_TRUE(stuck.Lost(model, deal));
}

}  // namespace
