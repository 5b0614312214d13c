/*
 * Checks how scene and template JSON turns into game objects, and which error lines come back when
 * it cannot. Good scenes are loaded through a World and inspected object by object; broken or
 * inline documents go through the World or straight into a SceneLoader, and their errors are
 * compared as text. TestHolder is the probe: its fields take the values under test, and its Awake
 * calls feed a counter shared by the whole process. The fixture registers that type and zeroes the
 * counter before a test body runs, so the expected counts hold for one test alone.
 */
#include "engine/serial/SceneLoader.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/Material.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/DeadReferenceError.h"
#include "engine/scene/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

enum class TestHolderMode { Calm, Busy };
// These strings are the spellings a scene file uses. A word outside the table, such as "Sleepy" in
// a case below, is reported as not a valid value.
LUMO_ENUM_NAMES(TestHolderMode, {TestHolderMode::Calm, "Calm"}, {TestHolderMode::Busy, "Busy"});

namespace Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// The macro must expand to a string literal, because it is joined to "/engine" at compile time.
// Expected "looked for" messages are built from the same root as the paths that are loaded, so
// they match wherever the fixtures lie.
const std::string kAssets = LUMO_TEST_FIXTURES "/engine";

// Returns a reference to one static counter, so Awake can raise it and SetUp can reset it through
// the same call. Holders in any World add to it, including the extra worlds one test creates.
int& HolderAwakes() {
    static int awakes = 0;
    return awakes;
}

// Carries one field of every kind a scene file can hold.
class TestHolder : public Component {
public:
    int count = 0;
    float speed = 0.0f;
    std::string label;
    TestHolderMode mode = TestHolderMode::Calm;
    glm::vec4 color{1.0f};
    Ref<GameObject> target;
    // The file names an object by path, and the reference ends at that object's transform. A bad
    // element is reported with its index, as in "TestHolder.seats[1]".
    std::vector<Ref<Transform>> seats;
    // The path must lead to an object that carries a TestHolder; an object without one is a load
    // error, not an empty reference.
    Ref<TestHolder> partner;
    // Shared, not copied: two clones of one template end up holding the same Material.
    std::shared_ptr<Material> paint;

    // The strings are the JSON keys and also appear in the error lines ("TestHolder.count"). A key
    // in a file that is not declared here is refused as an unknown field, so a new member needs
    // its own Add before a scene can set it.
    static void DeclareFields(Fields<TestHolder>& f) {
        f.Add("count", &TestHolder::count)
            .Add("speed", &TestHolder::speed)
            .Add("label", &TestHolder::label)
            .Add("mode", &TestHolder::mode)
            .Add("color", &TestHolder::color)
            .Add("target", &TestHolder::target)
            .Add("seats", &TestHolder::seats)
            .Add("partner", &TestHolder::partner)
            .Add("paint", &TestHolder::paint);
    }
    void Awake() override { ++HolderAwakes(); }
};

class SceneLoaderTest : public ::testing::Test {
protected:
    // Registration has to come before a load, since files name component types by string and an
    // unregistered name is an error. Echo is turned off because many tests provoke errors on
    // purpose; the log still records them, and one test reads them back.
    void SetUp() override {
        Engine::ComponentRegistry::Register<TestHolder>("TestHolder");
        Log::SetEcho(false);
        HolderAwakes() = 0;
    }
    void TearDown() override { Log::SetEcho(true); }

    // The path must name an existing object, because the result of Find is used unchecked.
    TestHolder* HolderAt(const std::string& path) { return world.Find(path)->GetComponent<TestHolder>(); }

    // GoogleTest builds a new fixture object for each test, so no scene, template or asset carries
    // over from one test to the next.
    World world{WorldOptions{kAssets, ""}};
};

TEST_F(SceneLoaderTest, AFileLoadedInPartsReadsAsTheOneCallReadsIt) {
    // A good file of two roots, one whose reference names nothing, one that is not JSON.
    for (const char* file : {"templates.json", "errors/dangling_ref.json", "errors/malformed.json"}) {
        SCOPED_TRACE(file);
        const std::string path = kAssets + "/scenes/" + file;
        // Both loaders work on the same world but build separate objects, so the results are
        // compared by root names and error lines, not by pointers.
        SceneLoader whole(world);
        const SceneLoader::Result expected = whole.LoadFile(path);
        std::vector<std::string> names;
        for (const auto& r : expected.roots) names.push_back(r->name);
        SceneLoader parts(world);
        parts.BeginFile(path);
        // Counts the BuildRoots calls, including the last one, which returns false. The two roots
        // of templates.json, built one at a time, take two calls: true after the first, false
        // after the second.
        int calls = 1;
        while (parts.BuildRoots(1)) ++calls;
        const SceneLoader::Result result = parts.Finish();
        std::vector<std::string> partNames;
        for (const auto& r : result.roots) partNames.push_back(r->name);
        EXPECT_EQ(result.name, expected.name);
        EXPECT_EQ(partNames, names);
        EXPECT_EQ(result.errors, expected.errors);
        // The malformed file yields no name and has nothing to build, so its first call already
        // returns false.
        EXPECT_EQ(calls, expected.name.empty() ? 1 : 2);
    }
}

TEST_F(SceneLoaderTest, TemplatesAreClonedWithOverridesAndTheirReferencesPointIntoTheClone) {
    // An assertion, not an expectation: the rest of the test dereferences objects that exist only
    // if the load succeeded.
    ASSERT_THAT(world.LoadSceneNow(2), IsEmpty());
    GameObject* car1 = world.Find("Lot/Car_1");
    GameObject* car2 = world.Find("Lot/Car_2");
    ASSERT_NE(car1, nullptr);
    ASSERT_NE(car2, nullptr);
    TestHolder* h1 = car1->GetComponent<TestHolder>();
    TestHolder* h2 = car2->GetComponent<TestHolder>();

    // The entry's overrides win; what it leaves out comes from the template.
    EXPECT_EQ(car1->transform.localPosition, glm::vec3(1, 0, 2));
    EXPECT_NEAR(car1->transform.LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(h1->count, 5);
    EXPECT_EQ(h2->count, 2);
    EXPECT_EQ(h1->label, "car");
    EXPECT_EQ(h1->mode, TestHolderMode::Busy);
    // Must stop the test on a wrong count, since children 0 to 2 are read next.
    ASSERT_EQ(car1->ChildCount(), 3u);
    EXPECT_EQ(car1->Child(0)->tag, "Front");
    EXPECT_EQ(car1->Child(1)->tag, "Untagged");
    EXPECT_EQ(car1->Child(2)->name, "Mirror");

    // References inside the template point at each clone's own objects.
    EXPECT_EQ(h1->target.Raw(), car1->Child(1));
    EXPECT_EQ(h2->target.Raw(), car2->Child(1));
    ASSERT_EQ(h1->seats.size(), 2u);
    EXPECT_EQ(h1->seats[0].Raw(), &car1->Child(0)->transform);
    EXPECT_EQ(h1->seats[1].Raw(), &car1->Child(1)->transform);
    // This reference leaves the clone: Car_1's partner is the holder on the other car.
    EXPECT_EQ(h1->partner.Raw(), h2);

    // A template file sees only asset files; the scene's own "material/Red" serves its own entries.
    ASSERT_NE(h1->paint, nullptr);
    EXPECT_EQ(h1->paint->name, "Red");
    EXPECT_EQ(h1->paint->color, glm::vec4(1, 0, 0, 1));
    // Compares pointers, so both clones must hold one Material object and not two equal ones.
    EXPECT_EQ(h1->paint, h2->paint);
    TestHolder* van = HolderAt("Lot/Van");
    EXPECT_EQ(van->target.Raw(), world.Find("Lot/Van"));
    ASSERT_NE(van->paint, nullptr);
    EXPECT_EQ(van->paint->name, "Scene red");
    // Compared exactly, so the loader must reach the same float as 128/255, about 0.502, and not a
    // rounded 0.5.
    EXPECT_EQ(HolderAt("Exit")->paint->color, glm::vec4(0, 1, 0, 128.0f / 255.0f));
    // One each for Car_1, Car_2, Van and Exit. The holder on the template itself is not woken, or
    // the count would be higher.
    EXPECT_EQ(HolderAwakes(), 4);

    // A dead reference to a clone's component names the clone, not the template it came from.
    Ref<TestHolder> gone = h1;
    world.Destroy(car1);
    world.Process(1.0 / 120.0);
    try {
        (void)gone->count;
        // Reached only if the access did not throw.
        FAIL() << "a dead reference was used";
    } catch (const DeadReferenceError& e) {
        EXPECT_STREQ(e.what(), "reference to destroyed object \"Car_1\"");
    }
}

TEST_F(SceneLoaderTest, InstantiateRemapsReferencesInsideTheCopyAndKeepsThoseLeavingIt) {
    ASSERT_THAT(world.LoadSceneNow(2), IsEmpty());
    GameObject* car1 = world.Find("Lot/Car_1");
    // The source is a live scene object, not a template, so its current values are copied: count
    // is 5, the override of Car_1, and not the template's 2.
    GameObject* copy = world.Instantiate(*car1, &world.Find("Lot")->transform);
    TestHolder* h = copy->GetComponent<TestHolder>();

    EXPECT_EQ(copy->Parent(), world.Find("Lot"));
    EXPECT_EQ(h->count, 5);
    EXPECT_EQ(h->target.Raw(), copy->Child(1));
    EXPECT_EQ(h->seats[0].Raw(), &copy->Child(0)->transform);
    // The partner lies outside the copied objects, so the copy keeps pointing at the original
    // Car_2, while target and seats move to the copy's own children.
    EXPECT_EQ(h->partner.Raw(), HolderAt("Lot/Car_2"));
    EXPECT_EQ(copy->Child(0)->tag, "Front");

    // Cloned straight from the template with no entry to override it, hence the count of 2 below.
    GameObject* fresh = world.Instantiate(*world.Assets().Template("Car"));
    EXPECT_EQ(fresh->GetComponent<TestHolder>()->target.Raw(), fresh->Child(1));
    EXPECT_EQ(fresh->GetComponent<TestHolder>()->count, 2);
    // Four from the scene load, plus one for the copy and one for the fresh car.
    EXPECT_EQ(HolderAwakes(), 6);
}

TEST_F(SceneLoaderTest, TemplatesBuiltAheadWakeNothingAndAreTheOnesTheSceneClones) {
    // BadHeader is listed although it cannot be built: the listing does not depend on whether a
    // file is valid.
    EXPECT_THAT(world.Assets().TemplateFiles(), ElementsAre("BadHeader", "Car"));
    GameObject* car = world.Assets().Template("Car");
    ASSERT_NE(car, nullptr);
    std::string error;
    // A template that fails to build gives null and puts the reason, led by its file name, into
    // the error string.
    EXPECT_EQ(world.Assets().Template("BadHeader", &error), nullptr);
    EXPECT_THAT(error, StartsWith("BadHeader.json: "));
    EXPECT_EQ(HolderAwakes(), 0);

    ASSERT_THAT(world.LoadSceneNow(2), IsEmpty());
    // The same pointer as before the load: the scene cloned the template already built and did not
    // replace it with a second one.
    EXPECT_EQ(world.Assets().Template("Car"), car);
    EXPECT_EQ(HolderAt("Lot/Car_1")->count, 5);
    EXPECT_EQ(HolderAt("Lot/Car_2")->count, 2);
    EXPECT_EQ(HolderAt("Lot/Car_2")->target.Raw(), world.Find("Lot/Car_2")->Child(1));
    EXPECT_EQ(HolderAwakes(), 4);
}

struct BadFile {
    // The complete list of lines expected from the file, in order; an extra or missing line fails
    // the test.
    const char* file;
    std::vector<std::string> errors;
};

TEST_F(SceneLoaderTest, TemplatesReadAheadBuildAsTheyWouldWithout) {
    // Each template built in a world of its own, with and without its file read a step ahead.
    for (const char* name : {"Car", "BadHeader", "Missing"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> errors;
        std::vector<std::size_t> children;
        // The run without reading ahead comes first, so index 0 of both vectors is the baseline
        // and index 1 the run to compare with it.
        for (bool ahead : {false, true}) {
            // A new world for each run, because a store keeps the templates it has built and would
            // answer the second run from the first.
            World w{WorldOptions{kAssets, ""}};
            if (ahead) {
                w.Assets().ReadTemplate(name);
                // The file's assets come with its read.
                std::size_t materials = 0;
                w.Assets().ForEachFileAsset("material", [&materials](Asset&) { ++materials; });
                EXPECT_EQ(materials, std::string(name) == "Car" ? 1u : 0u);
            }
            std::string error;
            GameObject* built = w.Assets().Template(name, &error);
            errors.push_back(error);
            children.push_back(built ? built->ChildCount() : 0);
            // Asking again gives the same object, or null again after a failure.
            EXPECT_EQ(w.Assets().Template(name), built);
        }
        EXPECT_EQ(errors[1], errors[0]);
        EXPECT_EQ(children[1], children[0]);
        // Guards the comparison above: two runs that failed alike would also be equal, so Car must
        // succeed and the other two must fail.
        EXPECT_EQ(errors[0].empty(), std::string(name) == "Car") << errors[0];
    }
    EXPECT_EQ(HolderAwakes(), 0);
}

TEST_F(SceneLoaderTest, BadFilesAreReportedWithFileObjectAndFieldAndNeverHalfLoad) {
    // wrong_type.json expects two lines, so loading goes on past the first mistake and reports the
    // second one as well.
    const BadFile cases[] = {
        {"unknown_type.json", {"unknown_type.json: Lot/Car: components[1]: unknown component type \"Spaceship\""}},
        {"unknown_field.json", {"unknown_field.json: Lot/Car: TestHolder.cuont: unknown field"}},
        {"wrong_type.json",
         {"wrong_type.json: Lot/Car: TestHolder.count: expected an integer, got a string",
          "wrong_type.json: Lot/Car: TestHolder.seats[1]: expected {\"ref\": path} or {\"asset\": \"template/name\"}, "
          "got an integer"}},
        {"dangling_ref.json",
         {"dangling_ref.json: Lot/Car: TestHolder.seats[1]: reference \"Lot/Car/Seat9\" names no object"}},
        {"missing_template.json",
         {"missing_template.json: Lot/Car: template \"Spaceship\" not found (looked for " + kAssets +
          "/templates/Spaceship.json)"}},
        {"double_edit.json",
         {"double_edit.json: Lot/Car: children: two entries edit the child \"Seat\"; give its fields in one entry"}},
    };
    // A good scene is loaded first, to show that a failed load leaves it in place. Its root
    // pointers and the awake count are kept as the baseline for the cases below.
    ASSERT_THAT(world.LoadSceneNow(2), IsEmpty());
    const std::vector<GameObject*> roots = world.Roots();
    const int awakes = HolderAwakes();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The log position before the load, so that Since returns only the lines this file added.
        // The same lines must be both returned and logged.
        const std::size_t mark = Log::Count();
        EXPECT_EQ(world.LoadSceneFileNow(kAssets + "/scenes/errors/" + c.file), c.errors);
        EXPECT_EQ(Log::Since(mark), c.errors);
        EXPECT_EQ(world.Roots(), roots);
        EXPECT_EQ(world.ActiveSceneName(), "Templates");
        // Unchanged, so nothing from the refused file was woken, not even its valid parts.
        EXPECT_EQ(HolderAwakes(), awakes);
    }

    // A number beyond a double's range, as the scene fuzzer found it: refused, not thrown.
    EXPECT_THAT(world.LoadSceneFileNow(kAssets + "/scenes/errors/number_overflow.json"),
                ElementsAre("number_overflow.json: malformed JSON: number 1e400 at line 6, column 37 is beyond the "
                            "range of a double"));
    auto malformed = world.LoadSceneFileNow(kAssets + "/scenes/errors/malformed.json");
    ASSERT_EQ(malformed.size(), 1u);
    // Only the prefix is checked here; the wording and position that follow it are pinned down in
    // the JsonReader tests.
    EXPECT_THAT(malformed[0], StartsWith("malformed.json: malformed JSON: "));
    EXPECT_THAT(world.LoadSceneFileNow(kAssets + "/scenes/errors/absent.json"),
                ElementsAre("absent.json: cannot read file " + kAssets + "/scenes/errors/absent.json"));
    EXPECT_EQ(world.Roots(), roots);
    // The scene's own assets stay with it.
    EXPECT_EQ(world.Assets().Get<Material>("material/Red")->name, "Scene red");
}

struct BadEntry {
    // One entry of the "objects" list, as JSON text. It must be well-formed, because
    // nlohmann::json::parse throws on bad syntax before the loader sees it.
    const char* object;
    std::string error;
};

TEST_F(SceneLoaderTest, EveryFieldKindReportsItsOwnMistakes) {
    // Each entry holds a single mistake and expects a single line. 3000000000 is above 2147483647,
    // the largest 32-bit int, and must be refused, not wrapped to a negative count. The "../"
    // names fail on their spelling, not as files that were not found. "Car#9" asks for a
    // same-named object that does not exist, and an index too long for a 64-bit integer gets the
    // same answer as 9.
    const BadEntry cases[] = {
        {R"({"name": "Car", "positon": [1, 2, 3]})", "inline.json: Car: unknown key \"positon\""},
        {R"({"name": "Car", "position": [1, 2]})",
         "inline.json: Car: position: expected a list of 3 numbers, got a list"},
        {R"({"name": "Car", "active": "yes"})", "inline.json: Car: active: expected a boolean, got a string"},
        {R"({"name": "Car", "components": [{"type": "TestHolder", "count": 3000000000}]})",
         "inline.json: Car: TestHolder.count: integer 3000000000 is out of range for this field"},
        {R"({"name": "Car", "components": [{"type": "TestHolder", "speed": true}]})",
         "inline.json: Car: TestHolder.speed: expected a number, got a boolean"},
        {R"({"name": "Car", "components": [{"type": "TestHolder", "mode": "Sleepy"}]})",
         "inline.json: Car: TestHolder.mode: \"Sleepy\" is not a valid value"},
        {R"({"name": "Car", "components": [{"type": "TestHolder", "color": "#12345"}]})",
         "inline.json: Car: TestHolder.color: \"#12345\" is not a colour"},
        {R"({"name": "Car", "components": [{"type": "TestHolder", "target": {"ref": "Car", "compnent": "X"}}]})",
         "inline.json: Car: TestHolder.target: unknown key \"compnent\""},
        {R"({"name": "Car", "children": [{"name": "Seat"}],
             "components": [{"type": "TestHolder", "partner": {"ref": "./Seat", "component": "TestHolder"}}]})",
         "inline.json: Car: TestHolder.partner: reference \"./Seat\": object \"Car/Seat\" has no TestHolder component"},
        {R"({"name": "Car", "components": [{"type": "TestHolder", "paint": {"asset": "material/../../secret"}}]})",
         "inline.json: Car: TestHolder.paint: asset reference \"material/../../secret\": names are letters, digits, "
         "\"_-. \" and \"/\" folders"},
        {R"({"name": "Car", "components": [{"type": "TestHolder", "paint": {"asset": "material/Blue"}}]})",
         "inline.json: Car: TestHolder.paint: asset \"material/Blue\" not found (looked for " + kAssets +
             "/materials/Blue.json)"},
        {R"({"name": "Car", "components": [{"type": "TestHolder", "paint": {"color": [2, 0, 0, 1]}}]})",
         "inline.json: Car: TestHolder.paint: color[0]: expected a number from 0 to 1, got 2"},
        {R"({"name": "Car", "template": "BadHeader"})",
         "inline.json: Car: BadHeader.json: format: expected \"lumopark-template\""},
        {R"({"name": "Car", "template": "../scenes/templates"})",
         "inline.json: Car: template name \"../scenes/templates\": names are letters, digits, \"_-. \" and \"/\" "
         "folders"},
        {R"({"name": "Car", "components": [{"type": "TestHolder", "target": {"ref": "Car#9"}}]})",
         "inline.json: Car: TestHolder.target: reference \"Car#9\" names no object"},
        {R"({"name": "Car", "components": [{"type": "TestHolder", "target": {"ref": "Car#99999999999999999999999"}}]})",
         "inline.json: Car: TestHolder.target: reference \"Car#99999999999999999999999\" names no object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        // The header is valid, so the one error can only come from the object under test.
        // json::array is spelled out so that a single object stays a list of one.
        nlohmann::json doc = {{"format", "lumopark-scene"},
                              {"version", 1},
                              {"name", "Inline"},
                              {"objects", nlohmann::json::array({nlohmann::json::parse(c.object)})}};
        SceneLoader::Result result = SceneLoader(world).LoadJson(doc, "inline.json");
        EXPECT_THAT(result.errors, ElementsAre(c.error));
        // One error in the object is enough for no roots to be returned at all.
        EXPECT_THAT(result.roots, IsEmpty());
    }
}

TEST_F(SceneLoaderTest, DocumentHeadersAreChecked) {
    // 4294967297 is 2^32 + 1, which would become 1 if cut to 32 bits, so the version has to be
    // compared at full width. 1.0 is refused too, as the version must be written as an integer. A
    // format that is a number, not a string, gets the ordinary message.
    const std::pair<const char*, const char*> cases[] = {
        {R"([1, 2])", "inline.json: a scene file holds one JSON object"},
        {R"({"format": 7, "version": 1, "name": "X", "objects": []})",
         "inline.json: format: expected \"lumopark-scene\""},
        {R"({"format": "lumopark-scene", "version": 2, "name": "X", "objects": []})",
         "inline.json: version: only version 1 is known"},
        {R"({"format": "lumopark-scene", "version": 4294967297, "name": "X", "objects": []})",
         "inline.json: version: only version 1 is known"},
        {R"({"format": "lumopark-scene", "version": 1.0, "name": "X", "objects": []})",
         "inline.json: version: only version 1 is known"},
        {R"({"format": "lumopark-scene", "version": 1, "objects": []})", "inline.json: name: missing or not a string"},
        {R"({"format": "lumopark-scene", "version": 1, "name": "X", "objects": {}})",
         "inline.json: objects: missing or not a list"},
        {R"({"format": "lumopark-scene", "version": 1, "name": "X", "objects": [], "extra": 1})",
         "inline.json: unknown key \"extra\""},
    };
    for (const auto& [text, error] : cases) {
        SCOPED_TRACE(text);
        EXPECT_THAT(SceneLoader(world).LoadJson(nlohmann::json::parse(text), "inline.json").errors, ElementsAre(error));
    }
}

// A scene file of `objects`, with `templates` as its own templates.
std::string SceneText(const std::string& objects, const std::string& templates = "{}") {
    // Joined as plain text so that extremely deep input reaches the loader unparsed. `objects` is
    // the inside of the list, without its brackets; `templates` is a whole JSON object.
    return R"({"format": "lumopark-scene", "version": 1, "name": "Deep", "objects": [)" + objects +
           R"(], "templates": )" + templates + "}";
}

// An object whose children nest `levels` deep.
std::string NestedChildren(int levels) {
    // Gives `levels` objects named "n" around one "leaf", so levels + 1 objects in depth. Each
    // level adds two JSON levels, its object and its children list.
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"name": "n", "children": [)";
    text += R"({"name": "leaf"})";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}

// Templates T0 ... T<count-1>, each a copy of the next.
std::string TemplateChain(int count) {
    // TemplateChain(2) gives T0 copying T1, and a plain T1. The count must be at least 1, since
    // the last template, the one that copies nothing, is added after the loop.
    std::string text = "{";
    for (int i = 0; i + 1 < count; ++i)
        text += "\"T" + std::to_string(i) + "\": {\"name\": \"t\", \"template\": \"T" + std::to_string(i + 1) + "\"}, ";
    return text + "\"T" + std::to_string(count - 1) + "\": {\"name\": \"t\"}}";
}

TEST_F(SceneLoaderTest, NestingBeyondTheLimitsIsRefusedWithOneLineInsteadOfExhaustingTheStack) {
    const std::string tooDeep = "deep.json: malformed JSON: nested more than 512 levels deep";
    // Each template's error line carries the one of the template it copies.
    std::string chainError = "deep.json: Car: ";
    // Car copies T0, T0 copies T1, and so on. T0 to T15 are the 16 allowed steps, and T16 is the
    // one refused, so its message arrives behind 16 prefixes.
    for (int i = 0; i < 16; ++i) chainError += "deep.json: templates.T" + std::to_string(i) + ": t: ";
    chainError += "deep.json: templates.T16: templates use one another more than 16 deep";
    // Two limits are at work. 65 nested children make about 130 JSON levels, below 512, so the
    // text parses and the object limit answers with a path. 20000 children make over 40000 levels,
    // and the JSON reader refuses them first. The remaining cases put the depth in the objects,
    // templates and assets sections, and all get the reader's one line.
    const std::pair<std::string, std::string> cases[] = {
        {SceneText(NestedChildren(65)), "deep.json: " +
                                            [] {
                                                std::string path = "n";
                                                // Starts at 1 because the path already holds the
                                                // first name; the result is 65 names, the last being
                                                // the object whose children go too deep.
                                                for (int i = 1; i < 65; ++i) path += "/n";
                                                return path;
                                            }() +
                                            ": children: objects nest more than 64 levels deep"},
        {SceneText(NestedChildren(20000)), tooDeep},
        {SceneText(std::string(100000, '[') + std::string(100000, ']')), tooDeep},
        {SceneText(R"({"name": "Car"})", R"({"Deep": )" + std::string(100000, '[') + std::string(100000, ']') + "}"),
         tooDeep},
        {R"({"format": "lumopark-scene", "version": 1, "name": "Deep", "objects": [], "assets": {"material/Red": )" +
             [] {
                 std::string deep;
                 for (int i = 0; i < 100000; ++i) deep += R"({"a": )";
                 return deep + "1" + std::string(100000, '}');
             }() +
             "}}",
         tooDeep},
    };
    for (const auto& [text, error] : cases) {
        // Cut short because some of these texts run to hundreds of thousands of characters.
        SCOPED_TRACE(text.substr(0, 120));
        // LoadText and not LoadJson, because the 512-level limit applies while text is being
        // parsed; a ready-made document would never meet it.
        SceneLoader::Result result = SceneLoader(world).LoadText(text, "deep.json");
        EXPECT_THAT(result.errors, ElementsAre(error));
        EXPECT_THAT(result.roots, IsEmpty());
    }
    // The real levels' nesting loads.
    EXPECT_THAT(SceneLoader(world).LoadText(SceneText(NestedChildren(63)), "deep.json").errors, IsEmpty());
    EXPECT_THAT(SceneLoader(world)
                    .LoadText(SceneText(R"({"name": "Car", "template": "T0"})", TemplateChain(16)), "deep.json")
                    .errors,
                IsEmpty());
    // 17 is the shortest chain that fails. 3000 must give exactly the same line, which shows that
    // the walk stops at T16 and does not follow the chain to its end.
    for (int chain : {17, 3000}) {
        SCOPED_TRACE(chain);
        const SceneLoader::Result result = SceneLoader(world).LoadText(
            SceneText(R"({"name": "Car", "template": "T0"})", TemplateChain(chain)), "deep.json");
        EXPECT_THAT(result.errors, ElementsAre(chainError));
    }
}

TEST_F(SceneLoaderTest, RelativeReferencesStartFromTheHolder) {
    // The holder sits on Lot/Car. From there "../Exit" is Lot/Exit, "./Seat#1" the second Seat,
    // since the number counts same-named children from 0, and "." the car itself. "Lot/Car/Seat"
    // starts at the root and, with no number, means the first Seat.
    nlohmann::json doc = nlohmann::json::parse(R"({
        "format": "lumopark-scene", "version": 1, "name": "Relative",
        "objects": [{"name": "Lot", "children": [
            {"name": "Car", "children": [{"name": "Seat"}, {"name": "Seat"}],
             "components": [{"type": "TestHolder", "target": {"ref": "../Exit"},
                             "seats": [{"ref": "./Seat#1"}, {"ref": "."}, {"ref": "Lot/Car/Seat"}]}]},
            {"name": "Exit"}]}]
    })");
    SceneLoader::Result result = SceneLoader(world).LoadJson(doc, "relative.json");
    ASSERT_THAT(result.errors, IsEmpty());
    // The result owns the roots, so it has to outlive these raw pointers.
    GameObject* lot = result.roots[0].get();
    GameObject* car = lot->Child(0);
    TestHolder* h = car->GetComponent<TestHolder>();
    EXPECT_EQ(h->target.Raw(), lot->Child(1));
    ASSERT_EQ(h->seats.size(), 3u);
    EXPECT_EQ(h->seats[0].Raw(), &car->Child(1)->transform);
    EXPECT_EQ(h->seats[1].Raw(), &car->transform);
    EXPECT_EQ(h->seats[2].Raw(), &car->Child(0)->transform);
    // Building through SceneLoader alone wakes nothing; the awake counts in the tests above come
    // from loading and instantiating through the World.
    EXPECT_EQ(HolderAwakes(), 0);
}

}  // namespace
}  // namespace Engine
