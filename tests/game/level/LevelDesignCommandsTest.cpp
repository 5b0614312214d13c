/*
 * Runs the level-design commands by title against a loaded level with two vehicles and checks the
 * colours they leave behind. A command reports through its returned string: empty on success,
 * otherwise the reason it was refused. Random commands are repeated 30 times and judged by the set
 * of distinct results, since no single result is predictable.
 */
#include "game/level/LevelDesignCommands.h"

#include "game/economy/EconomyLevel.h"

#include <cctype>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using Lumo::Scripts::LevelDesignCommands;

class LevelDesignCommandsTest : public EconomyLevel {
protected:
    // Red and Blue are object names here, not current colours; the fixed order lets results be
    // compared by position.
    std::vector<ColorEnum> PairColours() {
        return {VehicleAt("Vehicles/Red").vehicleColor, VehicleAt("Vehicles/Blue").vehicleColor};
    }
};

TEST_F(LevelDesignCommandsTest, EveryTitleTheMenuOffersRunsOnALoadedLevelAndOnlyThose) {
    Load("pair");
    const std::vector<std::string> titles = LevelDesignCommands::Titles();
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(std::set<std::string>(titles.begin(), titles.end()).size(), titles.size()) << "a title offered twice";
    for (const std::string& title : titles) {
        SCOPED_TRACE(title);
        EXPECT_EQ(LevelDesignCommands::Run(world, title), "");
    }
    // Titles are matched exactly, as the menu shows them.
    for (const std::string& title : titles) {
        std::string shouted = title;
        for (char& c : shouted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // A title without lower-case letters is unchanged by upper-casing and would be accepted,
        // so it cannot serve as a wrong title.
        if (shouted == title) continue;
        EXPECT_EQ(LevelDesignCommands::Run(world, shouted), "no level-design command \"" + shouted + "\"");
    }
}

TEST_F(LevelDesignCommandsTest, EachTitleDealsTheLoadedScenesColours) {
    Load("pair");
    // Sets a known start, so that the next command's result can be stated exactly: the two colours
    // change places.
    VehicleAt("Vehicles/Red").ChangeColor(ColorEnum::Red);
    VehicleAt("Vehicles/Blue").ChangeColor(ColorEnum::Blue);
    EXPECT_EQ(LevelDesignCommands::Run(world, "changecolor of vehicles"), "");
    EXPECT_EQ(PairColours(), (std::vector<ColorEnum>{ColorEnum::Blue, ColorEnum::Red}));

    std::set<std::vector<ColorEnum>> shuffled;
    for (int run = 0; run < 30; ++run) {
        EXPECT_EQ(LevelDesignCommands::Run(world, "RandomVehicleColors"), "");
        shuffled.insert(PairColours());
    }
    // Two colours on two vehicles have just two orders, so this shows both that each order occurs
    // and that no new colour enters. If the orders are equally likely, 30 runs miss one with a
    // chance of 2 in 2^30.
    EXPECT_EQ(shuffled.size(), 2u);

    // The first deal gives two vehicles two different colours of the seven.
    std::set<std::vector<ColorEnum>> dealt;
    for (int run = 0; run < 30; ++run) {
        EXPECT_EQ(LevelDesignCommands::Run(world, "random"), "");
        const auto colours = PairColours();
        EXPECT_NE(colours[0], colours[1]);
        dealt.insert(colours);
    }
    // Reordering the existing pair could give at most two results, so a third proves that new
    // colours are drawn.
    EXPECT_GT(dealt.size(), 2u);
}

TEST_F(LevelDesignCommandsTest, ScenesWithoutOneWokenRosterAndUnknownTitlesAreRefusedWithTheReason) {
    Engine::World bare{Engine::WorldOptions{kAssets, ""}};
    bare.CreateObject("Ground", nullptr);
    EXPECT_EQ(LevelDesignCommands::ChangeParkingCarsColor(bare), "the scene has no VehicleController");

    Load("pair");
    EXPECT_EQ(LevelDesignCommands::Run(world, "paint"), "no level-design command \"paint\"");
    Engine::GameObject& hidden = *world.CreateObject("Spare", nullptr);
    // The object is inactive before it gets its controller, yet the refusal below still counts it
    // beside the level's own.
    hidden.SetActive(false);
    hidden.AddComponent<Lumo::Scripts::VehicleController>();
    EXPECT_EQ(LevelDesignCommands::RandomVehicleColors(world), "the scene has 2 VehicleControllers; a level has one");
}

}  // namespace
