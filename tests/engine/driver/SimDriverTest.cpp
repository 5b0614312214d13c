/*
 * Tests the text commands that drive a simulated world and the JSON replies they give. The
 * SimDriverTest cases call a SimDriver in this process, on worlds built by hand. The
 * SimProcessTest cases run the real simulator program through the shell, feed it a script on
 * standard input and parse each line of its output as one reply. Replies are therefore matched to
 * commands by position, and a test must count which script lines give an answer. Each process test
 * has its own temporary folder, which holds the settings file.
 */
#include "engine/driver/SimDriver.h"

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

enum class TestLight { Off, On };
// These names are what a dump writes for the values, so the expected JSON below says "On" and not
// a number.
LUMO_ENUM_NAMES(TestLight, {TestLight::Off, "Off"}, {TestLight::On, "On"});

namespace Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using json = nlohmann::json;

const std::string kSimAssets = LUMO_TEST_FIXTURES "/engine/sim";

// The named fields of a reply; later commands add reply fields of their own that these tests ignore.
json Only(const json& reply, std::initializer_list<const char*> keys) {
    // A missing key is left out rather than set to null. Asking for "error" and comparing with an
    // object that lacks it thus proves that the reply has no error.
    json out = json::object();
    for (const char* k : keys)
        if (reply.contains(k)) out[k] = reply[k];
    return out;
}

const std::initializer_list<const char*> kSceneFields = {"ok", "buildIndex", "name", "path", "log"};

// Fields of the kinds a dump spells out specially: enums, references, vectors, floats.
class TestDumped : public Component {
public:
    TestLight light = TestLight::Off;
    float speed = 0.0f;
    glm::vec3 offset{0.0f};
    Ref<GameObject> target;
    Ref<Transform> seat;
    Ref<GameObject> gone;

    // The names given here become the keys of the component's object in a dump.
    static void DeclareFields(Fields<TestDumped>& f) {
        f.Add("light", &TestDumped::light)
            .Add("speed", &TestDumped::speed)
            .Add("offset", &TestDumped::offset)
            .Add("target", &TestDumped::target)
            .Add("seat", &TestDumped::seat)
            .Add("gone", &TestDumped::gone);
    }
};

// Fails on its first frame.
class TestFailing : public Component {
public:
    // The exception must not escape the frame: the world reports it as a log line naming the
    // object, the component and the method.
    void Start() override { throw std::runtime_error("flat tyre"); }
};

class SimDriverTest : public ::testing::Test {
protected:
    // Runs before each test, so registering the same name again has to be harmless. The log echo
    // is a global switch, which is why TearDown turns it back on for the tests that follow.
    void SetUp() override {
        Engine::ComponentRegistry::Register<TestDumped>("TestDumped");
        Engine::ComponentRegistry::Register<TestFailing>("TestFailing");
        Log::SetEcho(false);
    }
    void TearDown() override { Log::SetEcho(true); }
};

TEST_F(SimDriverTest, DumpSpellsReferencesAsUniquePathsAndEnumsByName) {
    World world;
    SimDriver driver(world);
    GameObject* lot = world.CreateObject("Lot");
    // Two children share a name on purpose, so that a path needs a number to tell them apart.
    world.CreateObject("Seat", &lot->transform);
    GameObject* seat1 = world.CreateObject("Seat", &lot->transform);
    GameObject* temp = world.CreateObject("Temp");
    auto* d = lot->AddComponent<TestDumped>();
    d->light = TestLight::On;
    // 0.1f widened to a double is about 0.10000000149, which would not equal the 0.1 expected
    // below. The dump has to write the short form of the float.
    d->speed = 0.1f;
    d->offset = {0.5f, 0, -2};
    d->target = lot;
    d->seat = &seat1->transform;
    // The reference is set while the object lives and the object is destroyed afterwards. The dump
    // must then show it as destroyed, with its name, and not as null like a reference that was
    // never set.
    d->gone = temp;
    // A second component of the same type gets the key "TestDumped#1" and keeps its default
    // values.
    lot->AddComponent<TestDumped>();
    world.Destroy(temp);
    world.Process(SimDriver::kFrame);

    EXPECT_EQ(&driver.Resolve("Lot/Seat#1"), seat1);
    json reply = driver.Run("dump Lot");
    ASSERT_TRUE(reply["ok"]);
    // Lot itself and its two seats, parent first, so index 2 is the second seat.
    ASSERT_EQ(reply["objects"].size(), 3u);
    const json& components = reply["objects"][0]["components"];
    EXPECT_EQ(components["TestDumped"],
              json::parse(R"({"light": "On", "speed": 0.1, "offset": [0.5, 0.0, -2.0], "target": "Lot",
                              "seat": "Lot/Seat#1", "gone": {"destroyed": "Temp"}})"));
    EXPECT_EQ(components["TestDumped#1"]["light"], "Off");
    EXPECT_EQ(components["TestDumped#1"]["target"], nullptr);
    EXPECT_EQ(reply["objects"][2]["path"], "Lot/Seat#1");
}

TEST_F(SimDriverTest, EachReplyCarriesTheLogLinesWrittenSinceThePreviousOne) {
    World world;
    SimDriver driver(world);
    world.CreateObject("Car")->AddComponent<TestFailing>();

    json first = driver.Run("step 0.02");
    EXPECT_EQ(first["ok"], true);
    // 0.02 seconds is 2.4 frames at 120 per second, and two are run.
    EXPECT_EQ(first["frame"], 2);
    EXPECT_EQ(first["log"], json::array({"Error in Car (TestFailing) Start: flat tyre"}));
    // The failed Start is not tried again, and the earlier line was already handed out with the
    // first reply.
    EXPECT_EQ(driver.Run("step 0.02")["log"], json::array());
}

// Runs lumopark-sim on a script and collects its reply lines.
class SimProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so it needs a writable string; afterwards
        // the pattern holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "lumo-sim-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        prefs = dir + "/prefs.json";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    struct Run {
        // Stays -1 when the program could not be started or did not exit normally.
        int exitCode = -1;
        std::vector<json> replies;
        std::string errors;
    };

    // Runs the simulator once and waits for it to end. Input and errors go through files in the
    // test's folder, and only standard output comes through the pipe. The options are pasted into
    // the shell command as they are, so the caller must quote its own paths, as ParkOptions does.
    Run Sim(const std::string& options, const std::string& script) {
        const std::string scriptFile = dir + "/script.txt";
        const std::string errFile = dir + "/stderr.txt";
        // The temporary stream closes here, so the whole script is on disk before the shell opens
        // it.
        std::ofstream(scriptFile) << script;
        const std::string command = "'" LUMO_SIM_BINARY "' " + options + " < '" + scriptFile + "' 2> '" + errFile + "'";
        Run run;
        FILE* out = popen(command.c_str(), "r");
        if (!out) return run;
        std::string line;
        // Kept as an int so that EOF differs from every character.
        for (int ch; (ch = std::fgetc(out)) != EOF;) {
            if (ch != '\n') {
                line += static_cast<char>(ch);
                continue;
            }
            // Each line has to be complete JSON; anything else makes parse throw and the test
            // fail.
            run.replies.push_back(json::parse(line));
            line.clear();
        }
        // Waits for the program to finish, so its error file is complete when it is read below.
        // The returned value is a wait status, from which the exit code must be extracted.
        const int status = pclose(out);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream err(errFile);
        run.errors.assign(std::istreambuf_iterator<char>(err), {});
        return run;
    }

    std::string ParkOptions() const {
        return "--assets '" + kSimAssets + "' --prefs '" + prefs + "' --scene-file '" + kSimAssets +
               "/scenes/park.json'";
    }

    std::string dir;
    std::string prefs;
};

TEST_F(SimProcessTest, AnswersEveryCommandWithOneJsonLine) {
    Run run = Sim(ParkOptions(), R"(# a comment line gives no reply

scene
step 0.5
dump Lot/Seat#2 # the third seat; the comment starts at the "#" after a space
dump Lot/Gate
dump Lot
pref set coins int 12
pref set player string Lumo   Park
prefs
pref del coins
prefs
load 1
scene
load 0
quit
scene
)");
    EXPECT_EQ(run.exitCode, 0);
    // The comment and the blank line give no reply, quit gives the last one, and the scene command
    // after it is never answered. That leaves indexes 0 to 13, in script order.
    ASSERT_EQ(run.replies.size(), 14u) << run.errors;
    for (const json& r : run.replies) {
        EXPECT_EQ(r["ok"].is_boolean(), true) << r;
        EXPECT_TRUE(r["log"].is_array()) << r;
    }
    // A scene opened straight from a file has no place in the build list, hence index -1 and an
    // empty path.
    EXPECT_EQ(Only(run.replies[0], kSceneFields),
              json::parse(R"({"ok": true, "buildIndex": -1, "name": "Park", "path": "", "log": []})"));
    EXPECT_NEAR(run.replies[1]["time"].get<double>(), 0.5, 1e-9);
    // Half a second at 120 frames per second.
    EXPECT_EQ(run.replies[1]["frame"], 60);

    ASSERT_EQ(run.replies[2]["objects"].size(), 1u);
    EXPECT_EQ(run.replies[2]["objects"][0], json::parse(R"({
        "name": "Seat", "path": "Lot/Seat#2", "tag": "Untagged", "activeSelf": true, "shown": true,
        "position": [1.0, 0.0, 5.0], "localPosition": [1.0, 0.0, 0.0], "eulerAngles": [0.0, 270.0, 0.0],
        "localScale": [2.0, 2.0, 2.0], "components": {}})"));
    EXPECT_EQ(run.replies[3]["objects"][0]["activeSelf"], false);
    EXPECT_EQ(run.replies[3]["objects"][0]["shown"], false);
    std::vector<std::string> paths;
    for (const json& o : run.replies[4]["objects"]) paths.push_back(o["path"]);
    // The hidden gate is listed too. Among siblings with the same name even the first is numbered,
    // while a unique name stays bare.
    EXPECT_THAT(paths, ElementsAre("Lot", "Lot/Seat#0", "Lot/Seat#1", "Lot/Seat#2", "Lot/Gate"));
    EXPECT_EQ(run.replies[4]["objects"][2]["tag"], "Front");

    EXPECT_EQ(Only(run.replies[5], {"ok", "log", "error"}), json::parse(R"({"ok": true, "log": []})"));
    // The run of spaces in the script's value comes back as one.
    EXPECT_EQ(run.replies[7]["prefs"], json::parse(R"({"coins": 12, "player": "Lumo Park"})"));
    EXPECT_EQ(run.replies[9]["prefs"], json::parse(R"({"player": "Lumo Park"})"));

    // A broken scene is refused with its reason, logged once, and the park stays.
    const std::string broken = "broken.json: Lot: components[0]: unknown component type \"Spaceship\"";
    EXPECT_EQ(run.replies[10]["ok"], false);
    EXPECT_EQ(run.replies[10]["error"], broken);
    EXPECT_EQ(run.replies[10]["log"], json::array({broken}));
    EXPECT_EQ(run.replies[11]["name"], "Park");
    // The refusal was reported with the load reply and must not show up again.
    EXPECT_EQ(run.replies[11]["log"], json::array());
    EXPECT_EQ(Only(run.replies[12], kSceneFields),
              json::parse(R"({"ok": true, "buildIndex": 0, "name": "Lot", "path": "Tests/Lot", "log": []})"));
    EXPECT_EQ(Only(run.replies[13], {"ok", "log", "error"}), json::parse(R"({"ok": true, "log": []})"));

    // What was written survives into the next run.
    Run again = Sim(ParkOptions(), "prefs\n");
    ASSERT_EQ(again.replies.size(), 1u);
    EXPECT_EQ(again.replies[0]["prefs"], json::parse(R"({"player": "Lumo Park"})"));
}

TEST_F(SimProcessTest, RefusesBadCommandsAndGoesOn) {
    // Each command is paired with its full error text. Numbers must fit as well as parse:
    // 99999999999 is beyond 32 bits and is refused instead of wrapping round. "nan" does not count
    // as a number, and steps are limited to 0 to 3600 seconds.
    const std::pair<const char*, const char*> cases[] = {
        {"frobnicate now", "unknown command \"frobnicate\""},
        {"step soon", "SECONDS must be a number, got \"soon\""},
        {"step", "usage: step SECONDS"},
        {"step -1", "SECONDS must not be negative"},
        {"step 99999", "SECONDS may be at most 3600"},
        {"step nan", "SECONDS must be a number, got \"nan\""},
        {"pref set coins float 1.5", "pref set: type must be int or string"},
        {"pref set coins int 1.5", "VALUE must be an integer, got \"1.5\""},
        {"pref set coins int 99999999999", "VALUE must be an integer, got \"99999999999\""},
        {"pref", "usage: pref set KEY int|string VALUE | pref del KEY"},
        {"pref del", "usage: pref del KEY"},
        {"dump Lot/Nowhere", "no object at \"Lot/Nowhere\""},
        {"dump Lot Sign", "usage: dump [PATH]"},
        {"load x", "INDEX must be an integer, got \"x\""},
        {"load 5", "no scene with build index 5"},
        {"scene now", "usage: scene"},
    };
    std::string script;
    for (const auto& [command, error] : cases) script += std::string(command) + "\n";
    script += "step 0.25\n";
    Run run = Sim(ParkOptions(), script);

    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.replies.size(), std::size(cases) + 1) << run.errors;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].first);
        EXPECT_EQ(run.replies[i]["ok"], false);
        EXPECT_EQ(run.replies[i]["error"], cases[i].second);
    }
    EXPECT_EQ(run.replies.back()["ok"], true);
    // 0.25 seconds is 30 frames, so none of the refused steps has moved time.
    EXPECT_EQ(run.replies.back()["frame"], 30);
    // A refused pref command must not even create the settings file.
    EXPECT_FALSE(std::filesystem::exists(prefs));
}

TEST_F(SimProcessTest, TheFirstReplyShowsTheWarningAboutADamagedSettingsFile) {
    // The outer brace is never closed, so the text already fails as JSON, before the wrong type of
    // "coins" could matter.
    std::ofstream(prefs) << "{\"format\": \"lumopark-prefs\", \"version\": 1, \"ints\": {\"coins\": \"many\"}";
    Run run = Sim(ParkOptions(), "prefs\nprefs\n");
    ASSERT_EQ(run.replies.size(), 2u) << run.errors;
    // The warning arises while the settings are loaded, and waits in the log for the first reply.
    // The second reply shows that it is given only once.
    EXPECT_EQ(run.replies[0]["log"],
              json::array({"Settings file " + prefs + " is damaged (not valid JSON); moved it aside to " + prefs +
                           ".damaged; starting with no saved settings"}));
    EXPECT_EQ(run.replies[1]["log"], json::array());
}

TEST_F(SimProcessTest, StartsOnTheLoaderSceneWithNoSceneOption) {
    // With no scene file the program opens build index 0. A dump without a path starts at the top
    // of the scene.
    Run run = Sim("--prefs '" + prefs + "'", "scene\ndump\n");
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.replies.size(), 2u) << run.errors;
    EXPECT_EQ(Only(run.replies[0], {"ok", "buildIndex", "name", "path"}),
              json::parse(R"({"ok": true, "buildIndex": 0, "name": "Loader", "path": "Assets/Lumo/Scenes/Loader"})"));
    EXPECT_EQ(run.replies[1]["objects"][0]["path"], "LevelManager");
}

TEST_F(SimProcessTest, RefusesToStartOnABrokenSceneOrUnknownOptions) {
    Run broken = Sim(
        "--assets '" + kSimAssets + "' --prefs '" + prefs + "' --scene-file '" + kSimAssets + "/scenes/broken.json'",
        "scene\n");
    // A scene that cannot be loaded ends with exit code 1 and a wrong option with 2. In both cases
    // standard output stays empty, so a reader of replies never sees a partial answer.
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_THAT(broken.replies, IsEmpty());
    EXPECT_EQ(broken.errors, "lumopark-sim: broken.json: Lot: components[0]: unknown component type \"Spaceship\"\n");

    Run unknown = Sim("--prefs '" + prefs + "' --fast", "scene\n");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_THAT(unknown.replies, IsEmpty());
    EXPECT_THAT(unknown.errors, ::testing::StartsWith("lumopark-sim: unknown option \"--fast\"\n"));
}

}  // namespace
}  // namespace Engine
