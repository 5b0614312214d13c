// A stored roster that names a vehicle twice or holds an empty entry: the game leaves the bad
// entries out, validate names them, deal and changecolor refuse the file and leave it whole, and
// solve and the bot play the roster as the game does.

#include "SimProcess.h"
#include "TestFiles.h"
#include "tools/ToolProcess.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string kAssets = LUMO_TEST_FIXTURES "/tools";

// The problem text is what the tools print after the file name; the game's own log words its start
// differently.
struct BrokenRoster {
    const char* fixture;
    std::string problem;
};

const BrokenRoster kCases[] = {
    {"roster_repeat.json",
     "Vehicles: VehicleController.vehicles[3] lists Vehicles/Car0 a second time; the repeat is left out"},
    {"roster_empty.json", "Vehicles: VehicleController.vehicles[1] is empty; it is left out"},
};

// Captures standard error too, so a message is found on either stream. `extra` is appended as it
// stands and must begin with a space.
ToolProcess::Result Level(const std::string& command, const fs::path& file, const std::string& extra = "") {
    return ToolProcess::Run(
        "'" LUMO_LEVEL_BINARY "' " + command + " '" + file.string() + "' --assets '" + kAssets + "'" + extra, "", true);
}

TEST(BrokenRoster, EveryCommandNamesTheBadEntryOrPlaysWithoutItAndNoneCrashes) {
    for (const BrokenRoster& c : kCases) {
        SCOPED_TRACE(c.fixture);
        // Works on a copy, because deal and changecolor write to the file they are given.
        const fs::path file = ToolProcess::TempDir("roster") / c.fixture;
        fs::copy_file(kAssets + "/scenes/" + c.fixture, file);
        const std::string before = ReadFileText(file);
        const std::string line = file.string() + ": " + c.problem;

        const ToolProcess::Result validate = Level("validate", file);
        EXPECT_EQ(validate.status, 1);
        // Only looks for the line, as validate may report other things; deal and changecolor below
        // must print this line and nothing else.
        EXPECT_NE(validate.output.find(line + "\n"), std::string::npos) << validate.output;

        for (const char* command : {"deal", "changecolor"}) {
            const ToolProcess::Result run = Level(command, file, " --seed 3");
            EXPECT_EQ(run.status, 1) << command;
            EXPECT_EQ(run.output, line + "\n") << command;
            // Comparing the whole text shows that a refused command changed nothing, not even the
            // layout.
            EXPECT_EQ(ReadFileText(file), before) << command;
        }

        // The three vehicles the game plays: two cars of four seats and a bus.
        const ToolProcess::Result solve = Level("solve", file, " --deals 2 --budget-ms 200");
        EXPECT_EQ(solve.status, 0) << solve.output;
        EXPECT_NE(solve.output.find("2 deals (seeds 1-2): winnable 1.000"), std::string::npos) << solve.output;
    }
}

TEST(BrokenRoster, TheGameWaitsForThePassengersOfTheGoodEntriesOnly) {
    const auto passengers = [](const std::string& fixture) {
        // The step lets the scene start before the label is dumped. Two commands give two replies:
        // [0] carries the log, [1] the dump.
        return SimProcess::Run("--assets '" + kAssets + "' --scene-file '" + kAssets + "/scenes/" + fixture + "'",
                               "step 0.1\ndump PassengerLabel\n");
    };
    // The intact level serves as the reference: a broken roster must lead to the same passenger
    // label as this one.
    const SimProcess::Result good = passengers("pair.json");
    ASSERT_EQ(good.replies.size(), 2u);
    for (const BrokenRoster& c : kCases) {
        SCOPED_TRACE(c.fixture);
        const SimProcess::Result run = passengers(c.fixture);
        EXPECT_EQ(run.status, 0);
        ASSERT_EQ(run.replies.size(), 2u);
        // The game puts the component in brackets after the object, so the "Vehicles: " prefix is
        // cut off and replaced: "Vehicles (VehicleController): VehicleController.vehicles[1] is
        // empty; it is left out". Comparing the whole array also rules out further log lines.
        EXPECT_EQ(run.replies[0]["log"], nlohmann::json::array({"Vehicles (VehicleController): " +
                                                                c.problem.substr(std::string("Vehicles: ").size())}));
        EXPECT_EQ(run.replies[1]["objects"][0]["components"], good.replies[1]["objects"][0]["components"]);
    }
}

TEST(BrokenRoster, TheBotWinsTheLevelTheGamePlays) {
    for (const BrokenRoster& c : kCases) {
        SCOPED_TRACE(c.fixture);
        const SimProcess::Result run =
            SimProcess::Run("--bot --assets '" + kAssets + "' --scene-file '" + kAssets + "/scenes/" + c.fixture + "'",
                            "step 30\nbot\n");
        EXPECT_EQ(run.status, 0);
        ASSERT_EQ(run.replies.size(), 2u);
        // Exactly one win and no loss: the bot neither waits for a vehicle that was left out nor
        // fails on the way.
        EXPECT_EQ(run.replies[1]["bot"]["levelsWon"], 1);
        EXPECT_EQ(run.replies[1]["bot"]["losses"], 0);
    }
}

}  // namespace
