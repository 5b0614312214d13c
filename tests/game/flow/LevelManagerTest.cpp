/*
 * Checks which scene the game opens next, from a saved progress counter, and how that counter is
 * kept. Each test seeds the settings store, usually launches through the loader scene, calls the
 * level functions and runs a frame, since a requested scene opens only at the frame's end. The
 * counter holds the last level number reached, so the next level is one higher and its build index
 * two higher. From counter 5 on, launches and wins lead to the map, whose play button opens the
 * level. Past the last level scene, levels are drawn at random from a cycle stored as a
 * comma-separated list.
 */
#include "game/flow/LevelManager.h"

#include "engine/log/Log.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/flow/PlayerPrefsManager.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using Lumo::Scripts::LevelManager;
using Lumo::Scripts::PlayerPrefsManager;

namespace {

const std::string kAssets = LUMO_TEST_FIXTURES "/game/flow";

// The fixture list: loader 0, map 1, levels 1 to 22 at build indices 2 to 23 (24 scenes).
class LevelManagerTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for every test, so no test sees the scene list or active
    // scene another one left behind.
    Engine::World world{Engine::WorldOptions{kAssets, ""}};

    // Launches the game: opens the loader scene and runs frames until it has opened the next scene.
    void Launch() {
        // An empty result is success. A failed ASSERT leaves only this helper, not the calling
        // test, so later checks may fail as a consequence. Counters that should affect the launch
        // must be stored before calling it, because the loader reads them during this frame.
        ASSERT_TRUE(world.LoadSceneNow(0).empty());
        world.Process(1.0 / 120.0);
    }
    // Runs the frame at whose end a requested scene opens.
    void Frame() { world.Process(1.0 / 120.0); }
    // -1 stands for a counter that was never saved, which differs from the 1 that the game reads
    // in that case.
    int Counter() { return world.Prefs().GetInt(PlayerPrefsManager::LevelProgress, -1); }
    std::string Loaded() { return world.Prefs().GetString(PlayerPrefsManager::LoadedLevels, "<absent>"); }
    // Replaces the scene list by `count` scenes: loader, map, then level scenes.
    void UseSceneCount(int count) {
        std::vector<Engine::SceneList::Entry> entries = {{LevelManager::LoaderScenePath, "scenes/loader.json"},
                                                         {LevelManager::MapScenePath, "scenes/map.json"}};
        // Index i carries level i - 1: with count 30 the loop runs from index 2 (level 1) to index
        // 29 (level 28).
        for (int i = 2; i < count; ++i)
            entries.push_back({"Assets/Lumo/Scenes/Level" + std::to_string(i - 1), "scenes/level.json"});
        // Swaps the list under the running world; the active scene stays open until another is
        // requested.
        world.Scenes().Set(entries);
    }
    std::vector<int> Numbers(const std::string& joined) {
        // Meant for lists the game wrote itself: stoi throws on text such as "abc" and reads "2x"
        // as 2, so it cannot judge a damaged list. An empty string gives an empty vector.
        std::vector<int> out;
        std::stringstream in(joined);
        std::string piece;
        while (std::getline(in, piece, ',')) out.push_back(std::stoi(piece));
        return out;
    }
};

TEST_F(LevelManagerTest, ADamagedCounterReadsInRangeAndAWinStopsAtTheHighestLevel) {
    const struct {
        int stored;
        int read;
        int afterWin;
    } cases[] = {
        {7, 7, 8},
        {PlayerPrefsManager::MaxLevel - 1, PlayerPrefsManager::MaxLevel - 1, PlayerPrefsManager::MaxLevel},
        {PlayerPrefsManager::MaxLevel, PlayerPrefsManager::MaxLevel, PlayerPrefsManager::MaxLevel},
        {std::numeric_limits<int>::max(), PlayerPrefsManager::MaxLevel, PlayerPrefsManager::MaxLevel},
        {0, 1, 2},
        {std::numeric_limits<int>::min(), 1, 2},
    };
    // The read is limited to 1 through MaxLevel before the win adds one. The largest int therefore
    // reads as MaxLevel and stays there, where adding first would overflow; 0 reads as 1 and
    // becomes 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        world.Prefs().SetInt(PlayerPrefsManager::LevelProgress, c.stored);
        EXPECT_EQ(LevelManager::GetCurrentLeveLNumber(world), c.read);
        LevelManager::LevelProgressed(world);
        EXPECT_EQ(Counter(), c.afterWin);
    }
}

// Players' saved files hold these key names, so they are written out here rather than taken from
// the constants: a renamed key would lose every install's progress.
TEST_F(LevelManagerTest, AnEarlierInstallsProgressIsReadAndWrittenUnderItsSavedKeys) {
    // Counter 3 means level 4, which is build index 5. The claim flag starts at 1 so that its
    // reset by the win can be seen.
    world.Prefs().SetInt("LVLPRGRS", 3);
    world.Prefs().SetInt("claim", 1);
    Launch();
    EXPECT_EQ(world.ActiveSceneIndex(), 5) << "level 4 follows the saved counter 3";
    LevelManager::LevelProgressed(world);
    EXPECT_EQ(world.Prefs().GetInt("LVLPRGRS", -1), 4);
    EXPECT_EQ(world.Prefs().GetInt("claim", -1), 0);

    // Past the last level scene the random cycle is kept under its own key; the 24 fixture scenes
    // hold levels 1 to 22, of which the random ones start at level 20.
    world.Prefs().SetInt("LVLPRGRS", 30);
    world.Prefs().SetString("LoadedLevels", "20,21");
    LevelManager::LoadLevel(world);
    Frame();
    EXPECT_EQ(world.ActiveSceneIndex(), 23) << "22 is the one random level the stored cycle has not drawn";
    EXPECT_EQ(world.Prefs().GetString("LoadedLevels", ""), "20,21,22");
}

TEST_F(LevelManagerTest, FreshInstallTraceThroughRealSceneLoads) {
    struct Step {
        const char* moment;
        int counter;  // -1: absent
        int buildIndex;
    };
    // The first win goes from level 1 straight to level 3: the absent counter reads as 1, becomes
    // 2, and the next level is 2 + 1, at index 4. Index 3 is never opened on this path.
    const Step trace[] = {
        {"launch", -1, 2},
        {"first win, then next", 2, 4},
        {"second win, then next", 3, 5},
        {"third win, then next", 4, 6},
        {"fourth win, then next", 5, 1},
        {"map's play button", 5, 7},
    };
    Launch();
    EXPECT_EQ(LevelManager::LevelStartIndex(), 2);
    for (const Step& step : trace) {
        SCOPED_TRACE(step.moment);
        const std::string moment = step.moment;
        // The row's text selects the action: any moment containing "win" saves progress and loads
        // the next scene, and the map row must match exactly. Rewording a row can turn its action
        // off.
        if (moment.find("win") != std::string::npos) {
            LevelManager::LevelProgressed(world);
            LevelManager::LoadScene(world);
            Frame();
        } else if (moment == "map's play button") {
            LevelManager::LoadLevel(world);
            Frame();
        }
        // In the launch row this is still -1, so starting the game must not write a counter.
        EXPECT_EQ(Counter(), step.counter);
        EXPECT_EQ(world.ActiveSceneIndex(), step.buildIndex);
        EXPECT_EQ(LevelManager::GetCurrentSceneBuildIndex(world), step.buildIndex);
    }
    EXPECT_EQ(LevelManager::GetCurrentLeveLNumber(world), 5);
}

TEST_F(LevelManagerTest, RelaunchOpensTheSceneAfterTheSavedCounter) {
    // Counters 2 to 4 open index counter + 2; 5 and above open the map at index 1.
    const std::pair<int, int> cases[] = {{2, 4}, {3, 5}, {4, 6}, {5, 1}, {9, 1}};
    for (auto [counter, buildIndex] : cases) {
        SCOPED_TRACE(counter);
        world.Prefs().SetInt(PlayerPrefsManager::LevelProgress, counter);
        Launch();
        EXPECT_EQ(world.ActiveSceneIndex(), buildIndex);
    }
}

TEST_F(LevelManagerTest, WinAtCounterFourLeadsToTheMap) {
    world.Prefs().SetInt(PlayerPrefsManager::LevelProgress, 4);
    Launch();
    // The order matters: LoadScene picks its target from the saved counter, so with progress saved
    // afterwards it would still see 4 and open a level instead of the map.
    LevelManager::LevelProgressed(world);
    EXPECT_EQ(Counter(), 5);
    LevelManager::LoadScene(world);
    Frame();
    EXPECT_EQ(world.ActiveSceneIndex(), 1);
}

TEST_F(LevelManagerTest, SkipAtCounterThreeOpensLevelFive) {
    world.Prefs().SetInt(PlayerPrefsManager::LevelProgress, 3);
    Launch();
    // A skip makes the same two calls as a win: 3 becomes 4, and level 5 lies at index 6.
    LevelManager::LevelProgressed(world);
    LevelManager::LoadScene(world);
    Frame();
    EXPECT_EQ(Counter(), 4);
    EXPECT_EQ(world.ActiveSceneIndex(), 6);
}

TEST_F(LevelManagerTest, ProgressClearsTheGiftFlagAndStartsFromOne) {
    world.Prefs().SetInt(PlayerPrefsManager::giftClaimed, 1);
    // No scene has been opened here, so saving progress depends only on the settings store.
    LevelManager::LevelProgressed(world);
    EXPECT_EQ(Counter(), 2);
    EXPECT_EQ(world.Prefs().GetInt(PlayerPrefsManager::giftClaimed, -1), 0);
}

TEST_F(LevelManagerTest, RestartReopensTheSameSceneAndKeepsTheCounter) {
    world.Prefs().SetInt(PlayerPrefsManager::LevelProgress, 3);
    Launch();
    ASSERT_EQ(world.ActiveSceneIndex(), 5);
    // Remembers the log position so that only lines written by the reload are searched.
    const std::size_t mark = Engine::Log::Count();
    LevelManager::ReloadLevel(world);
    Frame();
    EXPECT_EQ(world.ActiveSceneIndex(), 5);
    EXPECT_EQ(Counter(), 3);
    auto lines = Engine::Log::Since(mark);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Reloading Level"), lines.end());
}

TEST_F(LevelManagerTest, LoadLevelOpensBuildIndexOfTheLevelNumber) {
    Launch();
    // An explicit number bypasses the counter, which is absent here; level 7 lies at index 7 + 1.
    LevelManager::LoadLevel(world, 7);
    Frame();
    EXPECT_EQ(world.ActiveSceneIndex(), 8);
}

TEST_F(LevelManagerTest, PastTheLastLevelThePlayButtonDrawsARandomLevel) {
    Launch();
    // 24 scenes: C - 2 = 22 is the last level with a scene of its own.
    for (int counter : {22, 23, 40}) {
        SCOPED_TRACE(counter);
        world.Prefs().SetInt(PlayerPrefsManager::LevelProgress, counter);
        LevelManager::LoadLevel(world);
        Frame();
        const int level = world.ActiveSceneIndex() - 1;
        EXPECT_GE(level, 20);
        EXPECT_LE(level, 22);
    }
    // The other side of the boundary: counter 21 still has level 22 of its own, so the index is
    // exact.
    world.Prefs().SetInt(PlayerPrefsManager::LevelProgress, 21);
    LevelManager::LoadLevel(world);
    Frame();
    EXPECT_EQ(world.ActiveSceneIndex(), 23);
}

TEST_F(LevelManagerTest, ARandomCycleDrawsEveryLevelOnceBeforeRepeating) {
    Launch();
    UseSceneCount(30);  // random levels 20 to 28
    world.Prefs().SetInt(PlayerPrefsManager::LevelProgress, 100);
    // A complete stored cycle: the next draw starts a new one.
    world.Prefs().SetString(PlayerPrefsManager::LoadedLevels, "20,21,22,23,24,25,26,27,28");
    std::vector<int> drawn;
    for (int i = 0; i < 9; ++i) {
        LevelManager::LoadLevel(world);
        Frame();
        drawn.push_back(world.ActiveSceneIndex() - 1);
        std::vector<int> stored = Numbers(Loaded());
        // Compared in order after each draw, so the list must start empty, grow by one at the end
        // and never repeat a level.
        EXPECT_EQ(stored, drawn) << Loaded();
    }
    EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()), (std::set<int>{20, 21, 22, 23, 24, 25, 26, 27, 28}));
    LevelManager::LoadLevel(world);
    Frame();
    // The tenth draw finds all nine levels used and starts over, leaving only its own number in
    // the list.
    EXPECT_EQ(Loaded(), std::to_string(world.ActiveSceneIndex() - 1));
}

TEST_F(LevelManagerTest, FirstDrawOfACycleStoresOneNumberWithoutSeparator) {
    Launch();
    world.Prefs().SetInt(PlayerPrefsManager::LevelProgress, 30);
    world.Prefs().SetString(PlayerPrefsManager::LoadedLevels, "20,21,22");
    LevelManager::LoadLevel(world);
    Frame();
    const int level = world.ActiveSceneIndex() - 1;
    // A join that always put a comma before the new number, or kept the finished cycle, would fail
    // here.
    EXPECT_EQ(Loaded(), std::to_string(level));
}

TEST_F(LevelManagerTest, StoredCycleContinuesAtTheNextLaunch) {
    world.Prefs().SetInt(PlayerPrefsManager::LevelProgress, 30);
    world.Prefs().SetString(PlayerPrefsManager::LoadedLevels, "20,22");
    Launch();  // counter 30 opens the map
    LevelManager::LoadLevel(world);
    Frame();
    EXPECT_EQ(world.ActiveSceneIndex(), 22);  // level 21, the one left in the cycle
    // The launch itself went to the map and drew nothing; otherwise 21 would already have been
    // used up.
    EXPECT_EQ(Loaded(), "20,22,21");
}

TEST_F(LevelManagerTest, DamagedStoredListKeepsItsRandomLevelsAndDropsTheRestOnOneLine) {
    world.Prefs().SetInt(PlayerPrefsManager::LevelProgress, 30);
    // Only 21 and 22 survive. 5 and 99 lie outside 20 to 22, and " 20" is refused for its leading
    // space. Accepting it would complete the cycle and start a new one, so the stored result would
    // differ.
    world.Prefs().SetString(PlayerPrefsManager::LoadedLevels, "21,abc,,5,22, 20,99,2x");
    Launch();
    const std::size_t mark = Engine::Log::Count();
    LevelManager::LoadLevel(world);
    Frame();
    EXPECT_EQ(world.ActiveSceneIndex(), 21);  // level 20 was the only one not yet drawn
    EXPECT_EQ(Loaded(), "21,22,20");
    auto lines = Engine::Log::Since(mark);
    // One line has to name all the dropped pieces, rather than one line for each.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"abc\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\" 20\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"99\""), std::string::npos) << lines[0];
}

TEST_F(LevelManagerTest, SceneListTooShortForRandomLevelsIsAClearError) {
    Launch();
    UseSceneCount(10);
    // Ten scenes hold levels 1 to 8, so counter 8 calls for a draw. Random levels begin at 20,
    // whose index 21 needs a list of 22 scenes.
    world.Prefs().SetInt(PlayerPrefsManager::LevelProgress, 8);
    const int before = world.ActiveSceneIndex();
    const std::size_t mark = Engine::Log::Count();
    LevelManager::LoadLevel(world);
    Frame();
    EXPECT_EQ(world.ActiveSceneIndex(), before);
    // The failed draw must leave no list behind, not even an empty one.
    EXPECT_EQ(Loaded(), "<absent>");
    auto lines = Engine::Log::Since(mark);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("at least 22 scenes"), std::string::npos) << lines[0];
}

TEST_F(LevelManagerTest, LoaderWithoutMapSceneOpensNothingAndSaysWhy) {
    // A scene does stand at index 1, but under another path, so the map's position alone is not
    // enough to accept it.
    world.Scenes().Set({{LevelManager::LoaderScenePath, "scenes/loader.json"},
                        {"Assets/Other", "scenes/level.json"},
                        {"Assets/Level1", "scenes/level.json"}});
    // Taken before the loader opens, since the complaint may be logged while it loads or in the
    // following frame.
    const std::size_t mark = Engine::Log::Count();
    ASSERT_TRUE(world.LoadSceneNow(0).empty());
    Frame();
    EXPECT_EQ(world.ActiveSceneIndex(), 0);
    auto lines = Engine::Log::Since(mark);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Assets/Map/Map"), std::string::npos) << lines[0];
}

TEST_F(LevelManagerTest, LevelWithoutSceneIsRefusedWithAnError) {
    Launch();
    const std::size_t mark = Engine::Log::Count();
    // Level 40 would need index 41 of 24 scenes. Unlike a counter past the end, an explicit number
    // does not fall back to a random level, and the launched scene at index 2 stays open.
    LevelManager::LoadLevel(world, 40);
    Frame();
    EXPECT_EQ(world.ActiveSceneIndex(), 2);
    auto lines = Engine::Log::Since(mark);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("level 40"), std::string::npos) << lines[0];
}

}  // namespace
