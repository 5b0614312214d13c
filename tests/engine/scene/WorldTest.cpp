/*
 * Drives a World through scene loads, activation, cloning, destruction and frames, and checks the
 * exact order of the hooks its components receive. TestRecorder components append their hooks to
 * the shared Events() list, FrameProbe adds "step" when the frame's systems run, and tests call
 * TakeEvents to cut the list at the point they want to measure from. The fixture registers
 * TestRecorder before a scene is read, because the scene files name it. Other tests cover
 * references to destroyed objects, saved settings, logged hook errors, and worlds that are built,
 * or frames that are ended, in parts.
 */
#include "engine/scene/World.h"

#include "engine/assets/AssetStore.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/DeadReferenceError.h"
#include "engine/scene/SceneList.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/Tweens.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr double kFrame = 1.0 / 120.0;

// One list for the whole process, so two worlds in one test write to the same place and their
// events have to be taken apart by calling TakeEvents between them.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Writes every hook it receives into Events() as "label:Hook".
class TestRecorder : public Component {
public:
    // Names the component in Events(); it comes from the scene file or is set by a test before the
    // component is added.
    std::string label;
    /// Template cloned under this object from Awake.
    std::string spawnOnAwake;
    /// Object whose name Start reads when touchTargetInStart is set.
    Ref<GameObject> target;
    bool touchTargetInStart = false;
    /// Build index Start opens at once before failing; -1 for none.
    int loadInStart = -1;
    /// Build index OnDisable opens at once; -1 for none.
    int loadInDisable = -1;

    // These are the fields a scene file can fill. loadInStart and loadInDisable are left out, so
    // tests set them on the live component.
    static void DeclareFields(Fields<TestRecorder>& f) {
        f.Add("label", &TestRecorder::label)
            .Add("spawnOnAwake", &TestRecorder::spawnOnAwake)
            .Add("target", &TestRecorder::target)
            .Add("touchTargetInStart", &TestRecorder::touchTargetInStart);
    }
    // Records itself before cloning. Instantiate runs the clone's hooks before it returns, so they
    // land between this object's Awake and its OnEnable.
    void Awake() override {
        Events().push_back(label + ":Awake");
        if (!spawnOnAwake.empty()) GetWorld().Instantiate(*GetWorld().Assets().Template(spawnOnAwake), transform);
    }
    void OnEnable() override { Events().push_back(label + ":OnEnable"); }
    void Start() override {
        Events().push_back(label + ":Start");
        // Reading the name of a destroyed target throws, after Start has already been recorded;
        // the error then leaves the hook.
        if (touchTargetInStart) Events().push_back(label + ":sees " + target->name);
        if (loadInStart >= 0) {
            // The load replaces the scene this component lives in, so nothing after it reads a
            // member.
            GetWorld().LoadSceneNow(loadInStart);
            throw std::runtime_error("left the scene");
        }
    }
    void OnDisable() override {
        Events().push_back(label + ":OnDisable");
        // This can run while a scene is being replaced, where the load is put off, or from a plain
        // SetActive(false), where it happens at once.
        if (loadInDisable >= 0) GetWorld().LoadSceneNow(loadInDisable);
    }
};

// Marks where the frame's own steps run, after the pending Starts.
class FrameProbe : public FrameSystem {
public:
    void Process(double) override { Events().push_back("step"); }
};

std::vector<std::string> Labels(const std::vector<TestRecorder*>& recorders) {
    std::vector<std::string> out;
    for (const auto* r : recorders) out.push_back(r->label);
    return out;
}

class WorldTest : public ::testing::Test {
protected:
    // The fixture's world already exists here, but no scene has been loaded, so registering the
    // component now is early enough. The list is cleared last, because it outlives each test.
    void SetUp() override {
        Engine::ComponentRegistry::Register<TestRecorder>("TestRecorder");
        Log::SetEcho(false);
        world.AddSystem(FramePhase::Routines, std::make_unique<FrameProbe>());
        Events().clear();
    }
    // The echo switch is not part of the fixture's world, so it is put back for the tests that
    // follow.
    void TearDown() override { Log::SetEcho(true); }

    // Swapping leaves the shared list empty, so a call returns just what was recorded since the
    // previous one.
    std::vector<std::string> TakeEvents() {
        std::vector<std::string> taken;
        taken.swap(Events());
        return taken;
    }
    // Loads the lifecycle scene and runs its first frame.
    void LoadAndRunFirstFrame() {
        ASSERT_THAT(world.LoadSceneNow(0), IsEmpty());
        world.Process(kFrame);
        // Drops the wake and start events, so a test's first TakeEvents shows the effect of its
        // own actions.
        TakeEvents();
    }

    World world{WorldOptions{LUMO_TEST_FIXTURES "/engine", ""}};
};

// A carries two recorders, labelled "A" and "A#2". Its child A2 is hidden in the file, so neither
// A2 nor A2a below it appears in these lists.
TEST_F(WorldTest, SceneLoadWakesShownObjectsInPreOrderAndStartsThemBeforeTheFirstStep) {
    ASSERT_THAT(world.LoadSceneNow(0), IsEmpty());

    // The spawner's clone wakes inside the spawner's Awake, before the spawner's own OnEnable.
    EXPECT_THAT(TakeEvents(), ElementsAre("A:Awake", "A:OnEnable", "A#2:Awake", "A#2:OnEnable", "A1:Awake",
                                          "A1:OnEnable", "A3:Awake", "A3:OnEnable", "Spawner:Awake", "Spawned:Awake",
                                          "Spawned:OnEnable", "Spawner:OnEnable", "B:Awake", "B:OnEnable"));
    EXPECT_NE(world.Find("Spawner/Spawned"), nullptr);
    EXPECT_EQ(world.ActiveSceneIndex(), 0);
    EXPECT_EQ(world.ActiveSceneName(), "Lifecycle");
    EXPECT_EQ(world.ActiveScenePath(), "Tests/Lifecycle");

    world.Process(kFrame);
    // Starts follow the order of the OnEnables above, not the tree: Spawned was enabled inside
    // Spawner's Awake, so it starts before Spawner. "step" comes after the last of them.
    EXPECT_THAT(TakeEvents(), ElementsAre("A:Start", "A#2:Start", "A1:Start", "A3:Start", "Spawned:Start",
                                          "Spawner:Start", "B:Start", "step"));
    world.Process(kFrame);
    // A Start runs once, so the second frame has nothing left but the step.
    EXPECT_THAT(TakeEvents(), ElementsAre("step"));
}

TEST_F(WorldTest, HiddenObjectsWakeWhenFirstShownAndStartOnTheNextFrame) {
    LoadAndRunFirstFrame();
    // Child counts hidden children too, so the index reaches A2 where Find does not.
    GameObject* a2 = world.Find("A")->Child(1);
    EXPECT_EQ(world.Find("A/A2"), nullptr);

    a2->SetActive(true);
    // Showing an object wakes its subtree inside the SetActive call; the Starts are left for the
    // next frame.
    EXPECT_THAT(TakeEvents(), ElementsAre("A2:Awake", "A2:OnEnable", "A2a:Awake", "A2a:OnEnable"));
    EXPECT_EQ(world.Find("A/A2/A2a"), a2->Child(0));

    world.Process(kFrame);
    EXPECT_THAT(TakeEvents(), ElementsAre("A2:Start", "A2a:Start", "step"));
}

TEST_F(WorldTest, DeactivationDisablesTheShownSubtreeAndReactivationEnablesItWithoutAwakeOrStart) {
    LoadAndRunFirstFrame();
    GameObject* a = world.Find("A");

    a->SetActive(false);
    // A2 was not shown, so it gets no OnDisable although it lies inside the subtree.
    EXPECT_THAT(TakeEvents(), ElementsAre("A:OnDisable", "A#2:OnDisable", "A1:OnDisable", "A3:OnDisable"));
    EXPECT_EQ(world.Find("A/A1"), nullptr);
    EXPECT_FALSE(a->Child(0)->ActiveInHierarchy());
    // Hiding a parent leaves the child's own flag on. That flag is what brings A1 and A3 back
    // below while A2 stays hidden.
    EXPECT_TRUE(a->Child(0)->ActiveSelf());

    a->SetActive(true);
    EXPECT_THAT(TakeEvents(), ElementsAre("A:OnEnable", "A#2:OnEnable", "A1:OnEnable", "A3:OnEnable"));
    world.Process(kFrame);
    EXPECT_THAT(TakeEvents(), ElementsAre("step"));
}

TEST_F(WorldTest, AnObjectHiddenBeforeItsFirstFrameStartsOnlyAfterItIsShownAgain) {
    LoadAndRunFirstFrame();
    GameObject* a2 = world.Find("A")->Child(1);
    a2->SetActive(true);
    // Hidden again before a frame could run its Start. The pending Start is held back, not lost:
    // it comes after the object is shown again.
    a2->SetActive(false);
    EXPECT_THAT(TakeEvents(),
                ElementsAre("A2:Awake", "A2:OnEnable", "A2a:Awake", "A2a:OnEnable", "A2:OnDisable", "A2a:OnDisable"));
    world.Process(kFrame);
    EXPECT_THAT(TakeEvents(), ElementsAre("step"));

    a2->SetActive(true);
    EXPECT_THAT(TakeEvents(), ElementsAre("A2:OnEnable", "A2a:OnEnable"));
    world.Process(kFrame);
    // The second frame proves that the delayed Start is not repeated.
    world.Process(kFrame);
    EXPECT_THAT(TakeEvents(), ElementsAre("A2:Start", "A2a:Start", "step", "step"));
}

TEST_F(WorldTest, InstantiateRunsTheCopysHooksBeforeReturning) {
    LoadAndRunFirstFrame();
    GameObject* copy = world.Instantiate(*world.Find("B"));

    EXPECT_THAT(TakeEvents(), ElementsAre("B:Awake", "B:OnEnable"));
    EXPECT_EQ(copy->name, "B");
    // A copy made without a parent becomes the last root and keeps the plain name of its source.
    EXPECT_EQ(world.Roots().back(), copy);
    world.Process(kFrame);
    EXPECT_THAT(TakeEvents(), ElementsAre("B:Start", "step"));
}

TEST_F(WorldTest, ComponentLookupsWalkInPreOrderAndReachHiddenObjectsOnlyWhenAsked) {
    ASSERT_THAT(world.LoadSceneNow(0), IsEmpty());
    GameObject* a = world.Find("A");

    // The search includes the object it starts from, with both of its recorders, before it goes on
    // to the children.
    EXPECT_THAT(Labels(a->GetComponentsInChildren<TestRecorder>()), ElementsAre("A", "A#2", "A1", "A3"));
    // Never-shown objects carry their components, fields read from the file.
    EXPECT_THAT(Labels(a->GetComponentsInChildren<TestRecorder>(true)),
                ElementsAre("A", "A#2", "A1", "A2", "A2a", "A3"));
    GameObject* a2 = a->Child(1);
    // Without the flag a hidden starting object yields nothing, although it has a recorder of its
    // own.
    EXPECT_EQ(a2->GetComponentInChildren<TestRecorder>(), nullptr);
    EXPECT_EQ(a2->Child(0)->GetComponentInChildren<TestRecorder>(true)->label, "A2a");
    EXPECT_EQ(a->GetComponent<TestRecorder>()->label, "A");
}

TEST_F(WorldTest, FindSeesOnlyShownObjectsAndSkipsAHiddenNamesake) {
    GameObject* root = world.CreateObject("Panel");
    // The hidden namesake is created first, so a Find that stopped at the first matching name
    // would return the wrong object or none.
    GameObject* hidden = world.CreateObject("Item", &root->transform);
    GameObject* shown = world.CreateObject("Item", &root->transform);
    hidden->SetActive(false);

    EXPECT_EQ(world.Find("Panel"), root);
    EXPECT_EQ(world.Find("Panel/Item"), shown);
    shown->SetActive(false);
    EXPECT_EQ(world.Find("Panel/Item"), nullptr);
    EXPECT_EQ(world.Find("Panel/Missing"), nullptr);
    root->SetActive(false);
    EXPECT_EQ(world.Find("Panel"), nullptr);
}

TEST_F(WorldTest, ASceneLoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
    LoadAndRunFirstFrame();
    Ref<GameObject> a = world.Find("A");
    Ref<TestRecorder> recorder = a->GetComponent<TestRecorder>();
    Ref<Transform> a1 = &world.Find("A/A1")->transform;
    Ref<GameObject> b = world.Find("B");
    // Moves B out of reach of the scene load, so its reference has to stay alive while the others
    // die.
    world.DontDestroyOnLoad(b.Get());

    // This only asks for the scene. The swap comes at the end of the next frame, after its step,
    // which is why no event is recorded yet.
    world.LoadScene(1);
    EXPECT_THAT(TakeEvents(), IsEmpty());
    world.Process(kFrame);
    // The old scene is disabled in tree order, Spawner before Spawned, unlike the order they woke
    // in. B is missing because it survives, and the new scene wakes only after the old one is
    // disabled.
    EXPECT_THAT(TakeEvents(), ElementsAre("step", "A:OnDisable", "A#2:OnDisable", "A1:OnDisable", "A3:OnDisable",
                                          "Spawner:OnDisable", "Spawned:OnDisable", "C:Awake", "C:OnEnable"));

    EXPECT_FALSE(a.Alive());
    // IsSet tells a reference whose object was destroyed from one that was not set; Alive and the
    // bool conversion are false for the destroyed one.
    EXPECT_TRUE(a.IsSet());
    EXPECT_FALSE(static_cast<bool>(a));
    EXPECT_FALSE(recorder.Alive());
    EXPECT_FALSE(a1.Alive());
    ASSERT_TRUE(b.Alive());
    ASSERT_EQ(world.Roots().size(), 2u);
    // The survivor stands before the roots of the new scene.
    EXPECT_EQ(world.Roots()[0], b.Get());
    EXPECT_EQ(world.Roots()[1]->name, "C");
    EXPECT_EQ(world.ActiveSceneIndex(), 1);
    EXPECT_EQ(world.ActiveSceneName(), "Next");

    // C woke at the end of the previous frame, so its Start falls in this one.
    world.Process(kFrame);
    EXPECT_THAT(TakeEvents(), ElementsAre("C:Start", "step"));
}

TEST_F(WorldTest, SettingsChangedDuringAFrameAreOnDiskWhenTheFrameEnds) {
    // The process id in the name keeps test runs that overlap from sharing a settings file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("lumo-world-prefs-" + std::to_string(getpid()) + ".json");
    std::filesystem::remove(file);
    // A second world that hides the fixture's one, because this test needs a settings file of its
    // own.
    World world({"", file.string()});
    world.Prefs().SetInt("LVLPRGRS", 2);
    world.Prefs().SetInt("TotalCoins", 40);
    // SetInt changes the values in memory; the file is written when the frame ends.
    EXPECT_FALSE(std::filesystem::exists(file));
    world.Process(kFrame);
    EXPECT_FALSE(world.Prefs().HasUnsavedChanges());
    // A new store reads the file back, so this checks what is on disk and not what the world still
    // holds in memory.
    EXPECT_EQ(SettingsStore(file.string()).ToJson(), nlohmann::json({{"LVLPRGRS", 2}, {"TotalCoins", 40}}));
    std::filesystem::remove(file);
}

TEST_F(WorldTest, UsingADeadReferenceRaisesAnErrorNamingTheObject) {
    LoadAndRunFirstFrame();
    Ref<GameObject> a = world.Find("A");
    Ref<TestRecorder> recorder = a->GetComponent<TestRecorder>();
    Ref<GameObject> empty;
    // Replacing the scene destroys A together with its recorder, so both references are dead while
    // empty was not set at all.
    ASSERT_THAT(world.LoadSceneNow(1), IsEmpty());

    try {
        (void)a->name;
        FAIL() << "a dead reference was used";
    } catch (const DeadReferenceError& e) {
        // The message still gives the name of the destroyed object, so that name has to outlast
        // the object.
        EXPECT_STREQ(e.what(), "reference to destroyed object \"A\"");
    }
    EXPECT_THROW((void)recorder->label, DeadReferenceError);
    try {
        (void)empty.Get();
        FAIL() << "an empty reference was used";
    } catch (const NullReferenceError& e) {
        // There is no object to name here, so the message gives the type instead.
        EXPECT_STREQ(e.what(), "reference not set: Engine::GameObject");
    }
    EXPECT_FALSE(empty.IsSet());
}

TEST_F(WorldTest, AnErrorEscapingAHookIsLoggedOnOneLineAndTheFrameGoesOn) {
    LoadAndRunFirstFrame();
    Ref<GameObject> a = world.Find("A");
    GameObject* probe = world.CreateObject("Probe");
    // The fields are filled in before AddComponent takes ownership, so the hooks that follow see
    // the label and the target.
    auto recorder = std::make_unique<TestRecorder>();
    recorder->label = "Probe";
    recorder->target = a;
    recorder->touchTargetInStart = true;
    probe->AddComponent(std::move(recorder));
    // Probe has to outlive the load that destroys its target; otherwise its Start would not run at
    // all.
    world.DontDestroyOnLoad(probe);
    ASSERT_THAT(world.LoadSceneNow(1), IsEmpty());
    TakeEvents();

    // Marks the end of the log, so that Since returns just the lines this frame adds.
    const std::size_t mark = Log::Count();
    world.Process(kFrame);
    EXPECT_THAT(Log::Since(mark),
                ElementsAre("Error in Probe (TestRecorder) Start: reference to destroyed object \"A\""));
    EXPECT_EQ(Log::Entries().back().level, LogLevel::Error);
    // The error stops Probe's own Start and nothing more: C still starts and the step still runs.
    EXPECT_THAT(TakeEvents(), ElementsAre("Probe:Start", "C:Start", "step"));
}

TEST_F(WorldTest, AHookThatReplacesItsOwnSceneAndThenFailsIsStillNamed) {
    ASSERT_THAT(world.LoadSceneNow(0), IsEmpty());
    // B is the last to start in this scene, so the load happens at the end of the pass over
    // pending Starts.
    world.Find("B")->GetComponent<TestRecorder>()->loadInStart = 1;
    TakeEvents();

    const std::size_t mark = Log::Count();
    world.Process(kFrame);
    // B's scene is gone by the time the error is logged, yet the line names the object, the
    // component type and the hook.
    EXPECT_THAT(Log::Since(mark), ElementsAre("Error in B (TestRecorder) Start: left the scene"));
    EXPECT_EQ(world.ActiveSceneName(), "Next");
    const auto events = TakeEvents();
    ASSERT_GE(events.size(), 3u);
    // The events before these three belong to the old scene. The new scene wakes during the
    // Starts, but C's own Start waits for the next frame.
    EXPECT_THAT(std::vector<std::string>(events.end() - 3, events.end()), ElementsAre("C:Awake", "C:OnEnable", "step"));
    world.Process(kFrame);
    EXPECT_THAT(TakeEvents(), ElementsAre("C:Start", "step"));
}

TEST_F(WorldTest, ASceneOpenedFromAHookDuringAReplacementWaitsForTheEndOfTheFrame) {
    LoadAndRunFirstFrame();
    // Asks for a scene from inside the replacement that the next load begins.
    world.Find("A")->GetComponent<TestRecorder>()->loadInDisable = 1;

    ASSERT_THAT(world.LoadSceneNow(1), IsEmpty());
    ASSERT_EQ(world.Roots().size(), 1u);
    // The outer load runs to its end first, so one C exists and the inner request is still
    // waiting.
    EXPECT_EQ(world.Roots()[0]->name, "C");
    TakeEvents();
    world.Process(kFrame);
    // The waiting load runs after the step and replaces C by a fresh C, hence its OnDisable
    // followed by a second Awake.
    EXPECT_THAT(TakeEvents(), ElementsAre("C:Start", "step", "C:OnDisable", "C:Awake", "C:OnEnable"));
    EXPECT_EQ(world.Roots().size(), 1u);
}

TEST_F(WorldTest, ASceneReplacedFromAnOnDisableLeavesNothingDangling) {
    LoadAndRunFirstFrame();
    world.Find("A")->GetComponent<TestRecorder>()->loadInDisable = 1;

    // No load is under way here, so the scene is replaced in the middle of the walk that disables
    // A's subtree, and the walk has to cope with its objects being gone.
    world.Find("A")->SetActive(false);
    EXPECT_EQ(world.ActiveSceneName(), "Next");
    ASSERT_EQ(world.Roots().size(), 1u);
    EXPECT_EQ(world.Roots()[0]->name, "C");
    TakeEvents();
    world.Process(kFrame);
    // One step and no further wake: nothing was put off to the end of the frame.
    EXPECT_THAT(TakeEvents(), ElementsAre("C:Start", "step"));
}

TEST_F(WorldTest, DestroyWaitsForTheEndOfTheFrame) {
    LoadAndRunFirstFrame();
    Ref<GameObject> b = world.Find("B");

    world.Destroy(b.Get());
    // Until the frame ends the object is alive and has received no hook; OnDisable comes after the
    // step.
    EXPECT_TRUE(b.Alive());
    EXPECT_THAT(TakeEvents(), IsEmpty());
    world.Process(kFrame);
    EXPECT_THAT(TakeEvents(), ElementsAre("step", "B:OnDisable"));
    EXPECT_FALSE(b.Alive());
    EXPECT_EQ(world.Find("B"), nullptr);
}

TEST_F(WorldTest, LoadingAnUnknownBuildIndexKeepsTheSceneAndSaysWhy) {
    LoadAndRunFirstFrame();
    // The failure comes back as a message, and it is found before the running scene is touched, so
    // no hook fires.
    EXPECT_THAT(world.LoadSceneNow(7), ElementsAre("no scene with build index 7"));
    EXPECT_EQ(world.ActiveSceneIndex(), 0);
    EXPECT_NE(world.Find("A"), nullptr);
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

TEST_F(WorldTest, TheSceneListFindsScenesByPath) {
    const SceneList& scenes = world.Scenes();
    EXPECT_EQ(scenes.Count(), 3);
    EXPECT_EQ(scenes.GetBuildIndexByScenePath("Tests/Next"), 1);
    EXPECT_EQ(scenes.GetBuildIndexByScenePath("Tests/Missing"), -1);
    // The last part of a path is not enough to find a scene.
    EXPECT_EQ(scenes.GetBuildIndexByScenePath("Next"), -1);
    ASSERT_NE(scenes.At(2), nullptr);
    EXPECT_EQ(scenes.At(2)->file, "scenes/templates.json");
    // With three scenes the valid indices are 0 to 2; one past either end gives null.
    EXPECT_EQ(scenes.At(3), nullptr);
    EXPECT_EQ(scenes.At(-1), nullptr);
}

TEST_F(WorldTest, AWorldBuiltInPartsIsTheWorldOfTheOneCall) {
    // Building with InParts leaves the world empty. Part 0 fills the scene list and part 1 creates
    // the engine systems, as the checks around each call show.
    World parts(world.Options(), World::InParts{});
    EXPECT_EQ(parts.Scenes().Count(), 0);
    parts.BuildPart(0);
    EXPECT_EQ(parts.Scenes().Count(), 3);
    EXPECT_EQ(parts.GetSystem<Tweens>(), nullptr);
    parts.BuildPart(1);
    ASSERT_NE(parts.GetSystem<Tweens>(), nullptr);

    // Both worlds run the same scene's first frames alike.
    parts.AddSystem(FramePhase::Routines, std::make_unique<FrameProbe>());
    std::vector<std::vector<std::string>> runs;
    // Both worlds record into the same list, so the events are taken before the next world runs.
    for (World* w : {&world, &parts}) {
        ASSERT_THAT(w->LoadSceneNow(0), IsEmpty());
        w->Process(kFrame);
        w->Process(kFrame);
        runs.push_back(TakeEvents());
    }
    EXPECT_EQ(runs[0], runs[1]);
    // Guards the comparison above against passing because both runs recorded nothing.
    EXPECT_EQ(runs[1].back(), "step");
}

// The lifecycle scene, its next, and a scene of ten roots whose first holds a reference to the last.
void ListWideScene(World& w) {
    // Set replaces the list, so index 2 now means the wide scene and no longer the templates file.
    w.Scenes().Set({{"Tests/Lifecycle", "scenes/lifecycle.json"},
                    {"Tests/Next", "scenes/next.json"},
                    {"Tests/Wide", "scenes/wide.json"}});
}

TEST_F(WorldTest, AFrameWhoseEndComesInPartsLoadsTheSameSceneWithTheSameHooksInOrder) {
    // The wide scene's ten roots must not fit into one part, or building them would not be split
    // and the count of parts below would change.
    ASSERT_GT(10u, World::kSceneRootsPerPart);
    World parts(world.Options());
    parts.AddSystem(FramePhase::Routines, std::make_unique<FrameProbe>());
    std::vector<std::vector<std::string>> runs;
    std::vector<std::vector<std::string>> roots;
    for (World* w : {&world, &parts}) {
        ListWideScene(*w);
        ASSERT_THAT(w->LoadSceneNow(0), IsEmpty());
        w->Process(kFrame);
        // Both worlds ask for the same load. One finishes it inside Process, the other through
        // BeginFrame and repeated EndFramePart calls.
        w->LoadScene(2);
        if (w == &world) {
            w->Process(kFrame);
        } else {
            w->BeginFrame(kFrame);
            // The old scene's hooks wait for the swap: the file is read, then its ten roots are
            // built eight and two, then the scene is swapped and the settings written.
            std::vector<bool> more;
            // The length of the event list after each part shows in which part hooks ran.
            std::vector<std::size_t> eventsSeen;
            for (bool going = true; going;) {
                going = w->EndFramePart();
                more.push_back(going);
                eventsSeen.push_back(Events().size());
                if (going) {
                    // While parts remain, the world reports no quiet span, so a caller that waits
                    // by QuietFor does not leave the load half done.
                    EXPECT_EQ(w->QuietFor(), 0.0);
                }
            }
            // Four parts: the read, eight roots, two roots, then the swap, which returns false
            // because nothing is left.
            EXPECT_THAT(more, ElementsAre(true, true, true, false));
            // Equal lengths after parts one and three mean that building roots runs no hooks; the
            // swap in part four runs them.
            EXPECT_EQ(eventsSeen[2], eventsSeen[0]);
            EXPECT_GT(eventsSeen[3], eventsSeen[2]);
            // Calling again once the end is complete is allowed and does nothing further.
            EXPECT_FALSE(w->EndFramePart());
        }
        // One more frame runs the new scene's Starts, among them the one in which W0 reads the
        // name of W9.
        w->Process(kFrame);
        runs.push_back(TakeEvents());
        roots.emplace_back();
        for (GameObject* r : w->Roots()) roots.back().push_back(r->name);
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_THAT(roots[1], ElementsAre("W0", "W1", "W2", "W3", "W4", "W5", "W6", "W7", "W8", "W9"));
    EXPECT_EQ(parts.ActiveSceneName(), "Wide");
    // W0 is built in an earlier part than W9, so this shows that a reference to an object of a
    // later part is resolved too.
    EXPECT_NE(std::find(runs[1].begin(), runs[1].end(), "W0:sees W9"), runs[1].end());
}

TEST_F(WorldTest, WhatComesWhileAFramesEndIsInPartsWaitsForItsEnd) {
    ListWideScene(world);
    LoadAndRunFirstFrame();
    // The next frame, and a scene opened at once, each first finish the load the frame's end began.
    const struct {
        bool nextFrame;
        std::vector<std::string> roots;
    } cases[] = {{true, {"W0", "W1", "W2", "W3", "W4", "W5", "W6", "W7", "W8", "W9"}}, {false, {"C"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nextFrame);
        // The previous round left another scene open, so each round starts again from scene 0.
        ASSERT_THAT(world.LoadSceneNow(0), IsEmpty());
        world.LoadScene(2);
        world.BeginFrame(kFrame);
        // Stops after the first part, with the wide scene asked for but not yet swapped in.
        ASSERT_TRUE(world.EndFramePart());
        if (c.nextFrame)
            world.Process(kFrame);
        else
            EXPECT_THAT(world.LoadSceneNow(1), IsEmpty());
        // Both ways in have completed the frame's end themselves, so no part is left over.
        EXPECT_FALSE(world.EndFramePart());
        std::vector<std::string> names;
        for (GameObject* r : world.Roots()) names.push_back(r->name);
        EXPECT_EQ(names, c.roots);
        const std::vector<std::string> events = TakeEvents();
        // In the second case the roots show just C. The Awake of W9 proves that the wide scene was
        // first loaded to its end and not dropped.
        EXPECT_NE(std::find(events.begin(), events.end(), "W9:Awake"), events.end());
    }
}

}  // namespace
}  // namespace Engine
