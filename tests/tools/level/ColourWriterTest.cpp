/*
 * Checks that the deal and changecolor commands rewrite vehicle colours inside a scene file and
 * leave the rest of its text alone. Each command test copies a fixture to a temporary folder, runs
 * the tool on the copy, then reads the colours back through the scene loader and compares the text
 * with its colour values blanked. The last test covers the JSON parser that gives each value its
 * begin and end in the source text.
 */
#include "ColourWriter.h"

#include "JsonSpans.h"
#include "TestFiles.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/serial/SceneLoader.h"
#include "game/vehicles/Vehicle.h"
#include "tools/ToolProcess.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;
using Lumo::Scripts::Vehicle;

const std::string kAssets = LUMO_TEST_FIXTURES "/tools";

// The colours of the file's roster, in dealing order, read without waking the scene.
std::vector<ColorEnum> StoredColours(const fs::path& file) {
    Engine::World world({kAssets, ""});
    Engine::SceneLoader loader(world);
    Engine::SceneLoader::Result loaded = loader.LoadFile(file.string());
    EXPECT_TRUE(loaded.errors.empty()) << (loaded.errors.empty() ? "" : loaded.errors.front());
    std::vector<ColorEnum> colours;
    for (Vehicle* v : Lumo::Tools::ColourWriter::RosterOf(loaded.roots)) colours.push_back(v->vehicleColor);
    return colours;
}

// The file with every colour value blanked, to compare everything else.
std::string WithoutColours(const std::string& text) {
    // Matches the exact spacing of the files, one blank after the colon: "vehicleColor": "Red"
    // becomes "vehicleColor": C. The result is for comparison only and is no longer valid JSON.
    return std::regex_replace(text, std::regex("\"vehicleColor\": \"[A-Za-z]+\""), "\"vehicleColor\": C");
}

// Every call makes a new folder, so a test never sees the changes of another.
fs::path CopyFixture(const std::string& name) {
    const fs::path copy = ToolProcess::TempDir("deal") / name;
    fs::copy_file(kAssets + "/scenes/" + name, copy);
    return copy;
}

// Standard error is dropped here, so `output` holds standard output alone. `extra` must begin with
// a space.
ToolProcess::Result RunTool(const std::string& command, const fs::path& file, const std::string& extra = "") {
    return ToolProcess::Run("'" LUMO_LEVEL_BINARY "' " + command + " '" + file.string() + "' --assets '" + kAssets +
                            "'" + extra);
}

// With seven colours, position i repeats position i - 7: vehicle 7 has the colour of vehicle 0,
// and vehicle 8 that of vehicle 1.
TEST(DealCommand, NineVehiclesRepeatTheSevenColoursFromPositionSeven) {
    for (const char* seed : {"1", "2", "3"}) {
        const fs::path file = CopyFixture("nine.json");
        const std::string before = ReadFileText(file);
        const ToolProcess::Result run = RunTool("deal", file, std::string(" --seed ") + seed);
        ASSERT_EQ(run.status, 0) << run.output;
        const std::vector<ColorEnum> colours = StoredColours(file);
        ASSERT_EQ(colours.size(), 9u);
        EXPECT_EQ(colours[0], colours[7]) << "seed " << seed;
        EXPECT_EQ(colours[1], colours[8]) << "seed " << seed;
        // A set drops duplicates, so a size of seven means that the first seven colours all
        // differ.
        EXPECT_EQ(std::set<ColorEnum>(colours.begin(), colours.begin() + 7).size(), 7u) << "seed " << seed;
        // Only the colour values changed, except the entry added for the car inside the depot copy.
        const std::string after = ReadFileText(file);
        const std::string added =
            ", \"children\": [{\"name\": \"DepotCar\", \"components\": [{\"type\": \"Vehicle\", "
            "\"vehicleColor\": C}]}]";
        std::string expected = WithoutColours(before);
        // The index of the match plus its length is the place right after the closing quote of
        // "Depot", where the added text goes on with its comma.
        const std::size_t at = expected.find("\"name\": \"Depot\"") + std::string("\"name\": \"Depot\"").size();
        expected.insert(at, added);
        EXPECT_EQ(WithoutColours(after), expected);
    }
}

TEST(DealCommand, DealingTwiceKeepsTheFileLoadableAndEditsInPlace) {
    const fs::path file = CopyFixture("nine.json");
    ASSERT_EQ(RunTool("deal", file, " --seed 4").status, 0);
    const std::string once = WithoutColours(ReadFileText(file));
    ASSERT_EQ(RunTool("deal", file, " --seed 5").status, 0);
    // The second deal must find the entry the first one added for the depot's car and change its
    // colour; adding another entry would make the texts differ. The colours are blanked because
    // the seeds are different.
    EXPECT_EQ(WithoutColours(ReadFileText(file)), once);
}

TEST(ChangeColorCommand, RotatesTheStoredColoursWithinEachSeatCount) {
    const fs::path file = CopyFixture("pair.json");
    const std::string before = ReadFileText(file);
    // Fixes the starting colours, so that the rotation checked below is known to come from the
    // command.
    ASSERT_EQ(StoredColours(file), (std::vector<ColorEnum>{ColorEnum::Red, ColorEnum::Blue, ColorEnum::Green}));
    const ToolProcess::Result run = RunTool("changecolor", file);
    ASSERT_EQ(run.status, 0) << run.output;
    // Two cars of four seats swap; the only bus keeps its colour.
    EXPECT_EQ(StoredColours(file), (std::vector<ColorEnum>{ColorEnum::Blue, ColorEnum::Red, ColorEnum::Green}));
    EXPECT_EQ(WithoutColours(ReadFileText(file)), WithoutColours(before));
    EXPECT_NE(run.output.find("Vehicles/Car0: Blue"), std::string::npos) << run.output;
}

TEST(DealCommand, KeepsTheFilesModeAndTheLinkItWasGivenThrough) {
    const fs::path file = CopyFixture("nine.json");
    // Sets the mode explicitly, so that a file written anew with default permissions would
    // probably differ.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path link = file.parent_path() / "level-link.json";
    // The target is a bare file name, resolved from the folder of the link, and must read back in
    // the same form afterwards.
    fs::create_symlink(file.filename(), link);
    const std::string before = ReadFileText(file);
    ASSERT_EQ(RunTool("deal", link, " --seed 4").status, 0);
    // The colours reached the file behind the link, while the link itself was not replaced by a
    // regular file.
    EXPECT_NE(ReadFileText(file), before);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), file.filename());
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST(DealCommand, LeavesAFileItCannotLoadUntouched) {
    const fs::path file = ToolProcess::TempDir("deal") / "broken.json";
    // Well-formed JSON, but an object's name is a number, so it is the scene loader that has to
    // refuse it.
    const std::string text = R"({"format": "lumopark-scene", "version": 1, "name": "B", "objects": [{"name": 3}]})";
    std::ofstream(file) << text;
    EXPECT_EQ(RunTool("deal", file).status, 1);
    EXPECT_EQ(ReadFileText(file), text);
}

struct SpanCase {
    const char* json;
    const char* key;
    const char* valueText;
};

TEST(JsonSpans, GivesEachValueItsPlaceInTheText) {
    const SpanCase cases[] = {
        {R"({"a": 1, "b": "x"})", "b", R"("x")"},
        {R"({"name": "Caf\u00e9 \"1\"", "v": [1, {"k": null}]})", "v", R"([1, {"k": null}])"},
        {"{\n  \"deep\": {\"z\": -2.5e3}\n}", "deep", R"({"z": -2.5e3})"},
    };
    for (const SpanCase& c : cases) {
        std::string error;
        const std::string text = c.json;
        auto doc = Lumo::Tools::JsonSpans::Parse(text, error);
        ASSERT_TRUE(doc) << error;
        const auto* node = doc->Member(c.key);
        ASSERT_TRUE(node);
        // `end` is one past the last character, so the difference is the length, with quotes and
        // brackets included.
        EXPECT_EQ(text.substr(node->begin, node->end - node->begin), c.valueText);
    }
    std::string error;
    auto doc = Lumo::Tools::JsonSpans::Parse(R"({"name": "Caf\u00e9 \"1\""})", error);
    EXPECT_EQ(doc->MemberText("name"), "Caf\xc3\xa9 \"1\"");
    // A missing value, an unclosed array, text after the document and a misspelt literal.
    for (const char* bad : {"{\"a\": }", "[1, 2", "{\"a\": 1} x", "{\"a\": tru}"})
        EXPECT_FALSE(Lumo::Tools::JsonSpans::Parse(bad, error)) << bad;
}

}  // namespace
