/*
 * Checks the problems the level validator reports, first by calling it directly and then through
 * the command's output and exit status. A table pairs each faulty fixture with the messages it
 * must give, in order, and one parameterised test goes through it. Further tests cover a level
 * without problems, a file the loader refuses and a run over several files.
 */
#include "LevelValidator.h"

#include "tools/ToolProcess.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const std::string kAssets = LUMO_TEST_FIXTURES "/tools";
const std::string kScenes = kAssets + "/scenes/";

// Puts the problems on separate lines, so a failed check shows the whole list.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

// Each expected text is only a part of its message, but number and order must match in full.
struct ProblemCase {
    const char* fixture;
    std::vector<const char*> expected;
};

// GoogleTest finds this by argument type and prints the fixture's name instead of the raw bytes of
// the struct.
void PrintTo(const ProblemCase& c, std::ostream* os) { *os << c.fixture; }

class ValidatorFlags : public testing::TestWithParam<ProblemCase> {};

TEST_P(ValidatorFlags, EachProblemOnOneLineWithFileAndObject) {
    const ProblemCase& c = GetParam();
    const std::string file = kScenes + c.fixture;
    const std::vector<std::string> problems = Lumo::Tools::LevelValidator::Check(file, kAssets);
    // Must stop the test on a mismatch, because the loop below indexes `expected` by the position
    // of the problem.
    ASSERT_EQ(problems.size(), c.expected.size()) << Joined(problems);
    for (std::size_t i = 0; i < problems.size(); ++i) {
        // Every line begins with the file, so problems can be told apart when several files are
        // checked at once.
        EXPECT_EQ(problems[i].rfind(file + ": ", 0), 0u) << problems[i];
        EXPECT_NE(problems[i].find(c.expected[i]), std::string::npos) << problems[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ValidatorFlags,
    testing::Values(
        ProblemCase{"exits.json",
                    {"Vehicles/Car0: its straight exit meets no border collider",
                     "Vehicles/Garage/Queued0: its straight exit from its garage's end point meets no border"}},
        ProblemCase{"overlap.json", {"Vehicles/Car0: overlaps Vehicles/Car1 where they stand"}},
        ProblemCase{"seat.json", {"Vehicles/Car0/Seats/Seat2: seat 2 of Car0 has a child (Sticker)"}},
        ProblemCase{"slot.json", {"Parking/Slot1: the slot has 0 children; its first two must be its enter point"}},
        ProblemCase{"holders.json",
                    {"Vehicles: VehicleController.VehiclesMaterialHolder has no material for Pink (material "
                     "\"car_pink\" spells it in other letters",
                     "Vehicles: VehicleController.VehiclesMaterialHolder has no material for Brown"}},
        ProblemCase{"wiring.json",
                    {"Vehicles: VehicleController.Road is not set", "PlayerManager: PlayerManager.pickPoint is not set",
                     "the scene has no CoinsManager (the coin wallet)"}}),
    [](const testing::TestParamInfo<ProblemCase>& info) {
        // Test names may not contain a dot, so the name is cut there: "exits.json" gives "exits".
        std::string name = info.param.fixture;
        return name.substr(0, name.find('.'));
    });

TEST(LevelValidator, PassesAGoodLevelWithAGarage) {
    // Comparing with an empty string, not just a count, prints any unexpected problem in full.
    EXPECT_EQ(Joined(Lumo::Tools::LevelValidator::Check(kScenes + "good.json", kAssets)), "");
}

TEST(LevelValidator, ReportsTheLoadersErrorsForABrokenFile) {
    const std::string file = ToolProcess::TempDir("broken") / "broken.json";
    // The JSON is well formed; the component type is one the loader does not know.
    std::ofstream(file)
        << R"({"format": "lumopark-scene", "version": 1, "name": "B", "objects": [{"name": "X", "components": [{"type": "Vehicel"}]}]})";
    const std::vector<std::string> problems = Lumo::Tools::LevelValidator::Check(file, kAssets);
    // Only the loader's error is reported: the file has no CoinsManager either, yet that adds no
    // second line, as it does for a scene that loads.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("unknown component type \"Vehicel\""), std::string::npos) << problems[0];
}

TEST(LevelValidatorCommand, ExitsWithOneWhenAnyFileHasAProblem) {
    const std::string tool = "'" LUMO_LEVEL_BINARY "' validate ";
    const ToolProcess::Result good = ToolProcess::Run(tool + "'" + kScenes + "good.json'");
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.output, kScenes + "good.json: ok\n");

    const ToolProcess::Result mixed =
        ToolProcess::Run(tool + "'" + kScenes + "good.json' '" + kScenes + "overlap.json'");
    // One bad file decides the exit status, but the good one is still reported as ok.
    EXPECT_EQ(mixed.status, 1);
    EXPECT_NE(mixed.output.find(kScenes + "good.json: ok\n"), std::string::npos);
    EXPECT_NE(mixed.output.find(kScenes + "overlap.json: Vehicles/Car0: overlaps Vehicles/Car1"), std::string::npos);

    // Without any file the command exits with 2, apart from the 1 that stands for a problem found.
    EXPECT_EQ(ToolProcess::Run(tool).status, 2);
}

}  // namespace
