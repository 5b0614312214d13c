/*
 * Checks ComponentEvent, a named list of component and member-function pairs that Raise() calls in
 * the order they were added. Listeners append their object's name and method to one shared vector,
 * so a test can compare the exact sequence of callbacks. Most cases use a private event in a fresh
 * world; the last uses EventManager's shared event and therefore measures its count against a
 * baseline.
 */
#include "game/level/ComponentEvent.h"

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "game/level/EventManager.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Entries pile up across raises within a test, so an expectation after a second raise also
// contains what the first one recorded.
std::vector<std::string> calls;

class Listener : public Engine::Component {
public:
    void First() { calls.push_back(gameObject->name + ".First"); }
    void Second() { calls.push_back(gameObject->name + ".Second"); }
    void Fail() { throw std::runtime_error("boom"); }
};

class ComponentEventTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so the world has to stay above the two
    // listeners created from it.
    Engine::World world;
    ComponentEvent event{"OnTest"};
    Listener* a = world.CreateObject("A")->AddComponent<Listener>();
    Listener* b = world.CreateObject("B")->AddComponent<Listener>();

    // The vector outlives each fixture, so without this a test would start with its predecessor's
    // entries.
    void SetUp() override { calls.clear(); }
};

TEST_F(ComponentEventTest, RaisingCallsEveryEntryOnceInTheOrderAdded) {
    event.Add(b, &Listener::First);
    event.Add(a, &Listener::First);
    event.Add(a, &Listener::Second);
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"B.First", "A.First", "A.Second"}));
}

TEST_F(ComponentEventTest, RemovingTakesTheLastMatchingEntry) {
    event.Add(a, &Listener::First);
    event.Add(b, &Listener::First);
    event.Add(a, &Listener::Second);
    event.Add(a, &Listener::First);
    // A.First is in the list twice, at positions 0 and 3. Dropping position 3 leaves A.First,
    // B.First, A.Second; dropping position 0 would have given B.First, A.Second, A.First.
    event.Remove(a, &Listener::First);
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"A.First", "B.First", "A.Second"}));
    event.Remove(b, &Listener::Second);  // not subscribed: nothing happens
    EXPECT_EQ(event.Count(), 3u);
}

TEST_F(ComponentEventTest, RaisingWithoutSubscribersDoesNothing) {
    EXPECT_TRUE(event.Empty());
    event.Raise();
    EXPECT_TRUE(calls.empty());
}

TEST_F(ComponentEventTest, AFailingCallbackIsLoggedAndTheOthersStillRun) {
    event.Add(a, &Listener::Fail);
    event.Add(b, &Listener::First);
    // Taken just before the raise, so that only lines logged by the raise are counted.
    const std::size_t mark = Engine::Log::Count();
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"B.First"}));
    auto lines = Engine::Log::Since(mark);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("OnTest"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("boom"), std::string::npos) << lines[0];
}

TEST_F(ComponentEventTest, ADestroyedSubscriberIsSkippedAndDropped) {
    event.Add(a, &Listener::First);
    event.Add(b, &Listener::First);
    world.Destroy(a->gameObject);
    world.Process(1.0 / 120.0);
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"B.First"}));
    // Two entries were added; the raise not only skips A's entry but removes it, leaving one.
    EXPECT_EQ(event.Count(), 1u);
}

// Edits the event from inside its own callback: it adds another listener and removes itself. Both
// pointers must be set before the event is raised.
class Rewirer : public Engine::Component {
public:
    ComponentEvent* event = nullptr;
    Listener* other = nullptr;
    void Rewire() {
        calls.push_back("Rewire");
        event->Add(other, &Listener::First);
        event->Remove(this, &Rewirer::Rewire);
    }
};

TEST_F(ComponentEventTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    auto* r = world.CreateObject("R")->AddComponent<Rewirer>();
    r->event = &event;
    r->other = b;
    event.Add(r, &Rewirer::Rewire);
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"Rewire"}));
    // Only B.First is new here: Rewire removed itself during the first raise, and the listener it
    // added then is called for the first time now.
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"Rewire", "B.First"}));
}

TEST_F(ComponentEventTest, OnNewVehArrivedIsOneEventForTheWholeRunAcrossSceneChanges) {
    // A level of one object and nothing that subscribes by itself.
    const std::filesystem::path scene =
        std::filesystem::temp_directory_path() / ("lumo-event-scene-" + std::to_string(::getpid()) + ".json");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the load reads it.
    std::ofstream(scene) << R"({"format": "lumopark-scene", "version": 1, "name": "plain",
                              "objects": [{"name": "Vehicles"}]})";
    Engine::World level;
    EventManager::OnNewVehArrived.Raise();  // drops subscribers that went with earlier worlds
    calls.clear();
    // The event is shared by the whole process, so the later checks compare with this count
    // instead of assuming an empty list.
    const std::size_t before = EventManager::OnNewVehArrived.Count();
    ASSERT_TRUE(level.LoadSceneFileNow(scene.string()).empty());
    Listener* survivor = level.CreateObject("Survivor")->AddComponent<Listener>();
    level.DontDestroyOnLoad(survivor->gameObject);
    Listener* ofTheScene = level.Find("Vehicles")->AddComponent<Listener>();
    EventManager::OnNewVehArrived.Add(survivor, &Listener::First);
    EventManager::OnNewVehArrived.Add(ofTheScene, &Listener::Second);

    // The next scene raises the same event: the survivor hears it, the replaced scene's object
    // is gone and is skipped.
    ASSERT_TRUE(level.LoadSceneFileNow(scene.string()).empty());
    EventManager::OnNewVehArrived.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"Survivor.First"}));
    // Two entries were added, and the raise dropped the one whose object went with the replaced
    // scene.
    EXPECT_EQ(EventManager::OnNewVehArrived.Count(), before + 1);
    // The event outlives this world, so the survivor's entry is taken out by hand to restore the
    // starting count.
    EventManager::OnNewVehArrived.Remove(survivor, &Listener::First);
    EXPECT_EQ(EventManager::OnNewVehArrived.Count(), before);
    std::filesystem::remove(scene);
}

}  // namespace
