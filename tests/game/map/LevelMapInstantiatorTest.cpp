/*
 * Opens the map at chosen saved levels and checks the road it lays out: the range and names of the
 * rows, the content's height and position, the current marker, the new-level animation and the
 * gift box. Saved values drive it: Save sets them, OpenMap loads the map, and the tests look rows
 * up by name. A level above the saved road level counts as new and plays a pause, then a grow and
 * scroll; when the two are equal the road is at rest at once.
 */
#include "game/map/LevelMapInstantiator.h"

#include "engine/scene/World.h"
#include "game/flow/PlayerPrefsManager.h"
#include "game/map/MapFixture.h"
#include "services/PublisherServices.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace Map {
namespace {

class LevelMapInstantiatorTest : public MapFixture {
protected:
    glm::vec2 ContentPosition() { return ContentRect().anchoredPosition; }
    float ContentHeight() { return ContentRect().sizeDelta.y; }
    float MarkerScale(const std::string& row) { return Marker(row).transform.localScale.x; }
    std::vector<std::string> AdKinds() {
        std::vector<std::string> kinds;
        for (const auto& r : PublicComponentCenter::PublisherServices::Of(world).Ad().Requests())
            kinds.push_back(r.kind);
        return kinds;
    }
};

// One expected layout: the row range for a level, the height in row pitches and the place where
// the content rests.
struct RoadCase {
    int level;
    int firstRow;
    int lastRow;
    float heightRows;
    glm::vec2 position;
};

TEST_F(LevelMapInstantiatorTest, RowsHeightAndPlaceFollowTheCurrentLevel) {
    const glm::vec2 firstPos(0.0f, -600.0f);
    const glm::vec2 secondPos(0.0f, -3000.0f);
    // The first row is the level less 20, but at least 1: level 30 starts at 10, level 16 at 1.
    // The last row is 60 past the level until the limit of 80 rows is reached: level 16 ends at
    // 76, levels 20 and 21 both end at 80.
    const RoadCase cases[] = {
        {1, 1, 61, 59.5f, firstPos},   // 61 rows less one and a half
        {15, 1, 75, 73.5f, firstPos},  // the last level that is shortened
        {16, 1, 76, 75.0f, firstPos},  // more rows than the height covers
        {20, 1, 80, 75.0f, firstPos},    {21, 1, 80, 75.0f, secondPos}, {30, 10, 89, 75.0f, secondPos},
        {45, 25, 104, 75.0f, secondPos},  // twenty rows before the current level, sixty after
    };
    for (const RoadCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Save(c.level, c.level);
        OpenMap();
        const std::vector<std::string> names = RowNames();
        ASSERT_EQ(names.size(), static_cast<std::size_t>(c.lastRow - c.firstRow + 1));
        for (int k = c.firstRow; k <= c.lastRow; ++k) {
            const std::string& name = names[static_cast<std::size_t>(k - c.firstRow)];
            // A row keeps its gift while it is not behind the current level: at level 30, row 30
            // is a gift, rows 10 and 20 are normal.
            const bool gift = k % 10 == 0 && k >= c.level;
            EXPECT_EQ(name, (gift ? "GiftLevel" : "NormalLevel") + std::to_string(k));
            EXPECT_EQ(Number(name).GetText(), std::to_string(k));
        }
        EXPECT_FLOAT_EQ(ContentHeight(), c.heightRows * RowPitch);
        EXPECT_EQ(ContentPosition(), c.position);
        EXPECT_EQ(Road().startLevel, c.firstRow);
        EXPECT_EQ(Road().totalLevelCount, c.lastRow - c.firstRow + 1);
    }
}

TEST_F(LevelMapInstantiatorTest, ACounterNearTheIntegerLimitsLaysTheRoadOutAroundTheNearestLevel) {
    // The stored level has to be brought into range before the arithmetic: the largest int becomes
    // MaxLevel and starts the road at MaxLevel - 20, the smallest starts it at 1. Adding 60 rows
    // to the raw largest value would overflow.
    const struct {
        int stored;
        int firstRow;
    } cases[] = {
        {std::numeric_limits<int>::max(), Lumo::Scripts::PlayerPrefsManager::MaxLevel - 20},
        {std::numeric_limits<int>::max() - 5, Lumo::Scripts::PlayerPrefsManager::MaxLevel - 20},
        {std::numeric_limits<int>::min(), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Save(c.stored, 1);
        OpenMap();
        const std::vector<std::string> names = RowNames();
        ASSERT_EQ(names.size(), static_cast<std::size_t>(Road().totalLevelCount));
        EXPECT_EQ(Road().startLevel, c.firstRow);
        EXPECT_EQ(Number(names.back()).GetText(), std::to_string(c.firstRow + Road().totalLevelCount - 1));
    }
}

TEST_F(LevelMapInstantiatorTest, TheRowsStackBelowEachOtherInLevelOrder) {
    Save(3, 3);
    OpenMap();
    Step(1.0 / 120.0);
    const float top1 = Row("NormalLevel1").GetComponent<Engine::RectTransform>()->WorldRect().min.y;
    const float top2 = Row("NormalLevel2").GetComponent<Engine::RectTransform>()->WorldRect().min.y;
    // The lower row has the larger min.y, by one pitch, so y grows downwards here.
    EXPECT_FLOAT_EQ(top2 - top1, RowPitch);
}

TEST_F(LevelMapInstantiatorTest, AFreshInstallSavesRoadLevelOneAndAnimatesNothing) {
    Save(0, 0);
    OpenMap();
    // A stored level of 0 counts as level 1, and that value is written back; the default of -1
    // tells a missing key from a saved one.
    EXPECT_EQ(world.Prefs().GetInt("RoadLevel", -1), 1);
    EXPECT_FALSE(Road().isNewLevel);
    EXPECT_EQ(Road().level, 1);
    EXPECT_FALSE(Road().Animation().Running());
    EXPECT_FLOAT_EQ(MarkerScale("NormalLevel1"), 2.0f);
    EXPECT_FALSE(Panel().ActiveSelf());
    EXPECT_EQ(world.Prefs().GetInt("claim", -1), 0);
}

TEST_F(LevelMapInstantiatorTest, TheCurrentRowShowsTheCurrentMarkerAndAWhiteNumber) {
    Save(12, 12);
    OpenMap();
    EXPECT_EQ(MarkerSprite("NormalLevel12"), "sprite/marker_current");
    EXPECT_EQ(Number("NormalLevel12").color, glm::vec4(1.0f));
    EXPECT_FLOAT_EQ(MarkerScale("NormalLevel12"), 2.0f);
    EXPECT_EQ(MarkerSprite("NormalLevel11"), "sprite/marker_normal");
    EXPECT_FLOAT_EQ(MarkerScale("NormalLevel11"), 1.0f);
    EXPECT_NE(Number("NormalLevel11").color, glm::vec4(1.0f));
}

TEST_F(LevelMapInstantiatorTest, LevelTensGiftRowKeepsTheGiftLookAtTheCurrentScale) {
    Save(10, 10);
    OpenMap();
    EXPECT_EQ(MarkerSprite("GiftLevel10"), "sprite/marker_gift");
    EXPECT_EQ(Number("GiftLevel10").color, Number("NormalLevel9").color);
    EXPECT_NE(Number("GiftLevel10").color, glm::vec4(1.0f));
    EXPECT_FLOAT_EQ(MarkerScale("GiftLevel10"), 2.0f);
    EXPECT_FALSE(Panel().ActiveSelf());
}

TEST_F(LevelMapInstantiatorTest, ANewLevelAnimatesOnItsFirstVisitOnly) {
    Save(12, 11);
    OpenMap();
    EXPECT_TRUE(Road().isNewLevel);
    EXPECT_EQ(world.Prefs().GetInt("RoadLevel", -1), 12);
    // At once: the scroll's start, the marker small.
    EXPECT_EQ(ContentPosition(), glm::vec2(0.0f, -200.0f));
    EXPECT_FLOAT_EQ(MarkerScale("NormalLevel12"), 1.4f);
    EXPECT_TRUE(Road().Animation().Running());

    Step(0.38);  // the pause
    EXPECT_EQ(ContentPosition(), glm::vec2(0.0f, -200.0f));
    EXPECT_FLOAT_EQ(MarkerScale("NormalLevel12"), 1.4f);

    // 0.38 + 0.52 = 0.90 s, which is 0.5 s into a 1 s blend after a 0.4 s pause: halfway from -200
    // to -600 is -400, and from 1.4 to 2.0 is 1.7. The tolerances allow 0.02 s of drift: 400 *
    // 0.02 = 8 and 0.6 * 0.02 = 0.012.
    Step(0.52);  // half way through the linear grow and scroll
    EXPECT_NEAR(ContentPosition().y, -400.0f, 8.0f);
    EXPECT_NEAR(MarkerScale("NormalLevel12"), 1.7f, 0.012f);

    // 1.42 s in total, just past the end at 1.4 s, so the exact resting values are due.
    Step(0.52);
    EXPECT_EQ(ContentPosition(), glm::vec2(0.0f, -600.0f));
    EXPECT_FLOAT_EQ(MarkerScale("NormalLevel12"), 2.0f);
    EXPECT_FALSE(Road().Animation().Running());

    // The next visit at the same level shows the road at rest at once.
    OpenMap();
    EXPECT_FALSE(Road().isNewLevel);
    EXPECT_FALSE(Road().Animation().Running());
    EXPECT_EQ(ContentPosition(), glm::vec2(0.0f, -600.0f));
    EXPECT_FLOAT_EQ(MarkerScale("NormalLevel12"), 2.0f);
}

TEST_F(LevelMapInstantiatorTest, TheAnimationRunsOnGameTimeInTheFramesGiven) {
    Save(12, 11);
    OpenMap();
    Step(0.4);
    // Two long frames: the blend follows the frame's time step and ends at the resting place.
    world.Process(0.25);
    world.Process(0.25);
    EXPECT_GT(ContentPosition().y, -600.0f);
    // From about 0.9 s this one frame leads to 1.5 s, past the end at 1.4 s, and the blend must
    // stop at the resting place instead of overshooting.
    world.Process(0.6);
    world.Process(0.1);
    EXPECT_EQ(ContentPosition(), glm::vec2(0.0f, -600.0f));
    EXPECT_FLOAT_EQ(MarkerScale("NormalLevel12"), 2.0f);
}

TEST_F(LevelMapInstantiatorTest, LevelElevenOpensTheGiftBoxOnceWithItsLogLine) {
    Save(11, 11, 0);
    OpenMap();
    EXPECT_TRUE(Panel().ActiveInHierarchy());
    EXPECT_EQ(world.Prefs().GetInt("claim", -1), 1);
    const auto lines = Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "11  llGiftPanel"), lines.end());

    // Leaving unclaimed and coming back at the same level shows no box.
    OpenMap();
    EXPECT_FALSE(Panel().ActiveSelf());
    EXPECT_EQ(world.Prefs().GetInt("claim", -1), 1);
}

TEST_F(LevelMapInstantiatorTest, OnlyLevelsAfterAMultipleOfTenOpenTheGiftBox) {
    // Level 1 is the exception to level % 10 == 1: the remainder fits, but no multiple of ten lies
    // before it.
    const std::pair<int, bool> cases[] = {{1, false},  {2, false}, {10, false}, {11, true},
                                          {12, false}, {21, true}, {31, true},  {101, true}};
    for (auto [level, opens] : cases) {
        SCOPED_TRACE("level " + std::to_string(level));
        // The claim value is saved as 0 for each case, since a 1 left by the case before would
        // keep the box shut.
        Save(level, level, 0);
        OpenMap();
        EXPECT_EQ(Panel().ActiveSelf(), opens);
        EXPECT_EQ(world.Prefs().GetInt("claim", -1), opens ? 1 : 0);
    }
}

TEST_F(LevelMapInstantiatorTest, ThePlayButtonAsksForTheAdvertAtTheTapAndOpensTheNextLevelLater) {
    Save(12, 12);
    OpenMap();
    const std::size_t soundsBefore = Played().size();
    Click("Canvas/PlayButton");
    // The next scene is due 0.2 s after the tap, so time is measured from here; the 1 s cap ends
    // the loop below if no scene opens.
    const double tapped = world.RealTime();
    EXPECT_EQ(AdKinds(), std::vector<std::string>{"baoxiang"});
    ASSERT_EQ(Played().size(), soundsBefore + 1);
    EXPECT_EQ(Played().back(), "button");

    while (world.ActiveSceneIndex() == 1 && world.RealTime() - tapped < 1.0) driver.StepFrame();
    const double opened = world.RealTime() - tapped;
    EXPECT_GE(opened, 0.2 - 1e-6);
    EXPECT_LE(opened, 0.2 + 2.0 / 120.0 + 1e-6);
    // Level 13, after the saved level 12.
    EXPECT_EQ(world.ActiveSceneIndex(), 14);
    EXPECT_EQ(world.ActiveScenePath(), "Assets/Lumo/Scenes/Level13");
}

TEST_F(LevelMapInstantiatorTest, TheRoadCanBeDragged) {
    Save(12, 12);
    OpenMap();
    const float before = ContentPosition().y;
    const nlohmann::json reply = driver.Run("drag 540 1200 540 900 0.2");
    ASSERT_TRUE(reply["ok"].get<bool>()) << reply.dump();
    // The content follows the pointer one to one: 1200 - 900 = 300, within one unit.
    EXPECT_NEAR(ContentPosition().y, before - 300.0f, 1.0f);
}

TEST_F(LevelMapInstantiatorTest, LayingTheRoadOutAgainReplacesItsRows) {
    Save(12, 12);
    OpenMap();
    const std::vector<std::string> first = RowNames();
    Road().SetContentHeight();
    EXPECT_EQ(RowNames(), first);
    // A frame is run before the children are counted, so that rows replaced by the second layout
    // have gone by then.
    Step(1.0 / 120.0);
    EXPECT_EQ(Content().ChildCount(), first.size());
    EXPECT_EQ(Road().Rows().size(), first.size());
    EXPECT_FLOAT_EQ(MarkerScale("NormalLevel12"), 2.0f);
    // 72 rows less one and a half.
    EXPECT_FLOAT_EQ(ContentRect().sizeDelta.y, 70.5f * RowPitch);
}

TEST_F(LevelMapInstantiatorTest, ALayoutDuringTheAnimationStartsItAgainOnTheNewRows) {
    Save(12, 11);
    OpenMap();
    // 0.7 s falls inside the blend, which runs from 0.4 to 1.4 s, so the new layout replaces the
    // very row that is being animated.
    Step(0.7);
    Road().SetContentHeight();
    Step(1.0 / 120.0);
    EXPECT_EQ(Content().ChildCount(), 72u);
    EXPECT_EQ(ContentPosition(), glm::vec2(0.0f, -200.0f));
    EXPECT_FLOAT_EQ(MarkerScale("NormalLevel12"), 1.4f);
    Step(1.5);
    EXPECT_EQ(ContentPosition(), glm::vec2(0.0f, -600.0f));
    EXPECT_FLOAT_EQ(MarkerScale("NormalLevel12"), 2.0f);
    const auto lines = Lines();
    // Searching backwards from position 0 can match just at the start of a line, so this counts
    // the lines that begin with Error.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Error", 0) == 0; }),
              0);
}

TEST_F(LevelMapInstantiatorTest, WithoutARowRectangleTheHeightIsZeroAndTheRowsAreStillBuilt) {
    Save(12, 12);
    OpenMap();
    // Points levelImages at an object that yields no row rectangle, so there is no pitch to build
    // the height from.
    Road().levelImages = &driver.Resolve("SoundController");
    Road().SetContentHeight();
    EXPECT_FLOAT_EQ(ContentRect().sizeDelta.y, 0.0f);
    EXPECT_EQ(RowNames().size(), 72u);
}

TEST_F(LevelMapInstantiatorTest, AMapWithoutItsPlayButtonSaysSoAndStillBuildsTheRoad) {
    Save(12, 12);
    // Loaded step by step instead of through OpenMap, so the button can be cleared before the
    // map's first frame runs.
    ASSERT_TRUE(world.LoadSceneNow(0).empty());
    ASSERT_TRUE(world.LoadSceneNow(1).empty());
    Road()._playButton = {};
    const std::size_t mark = Engine::Log::Count();
    driver.StepFrame();
    const auto lines = Engine::Log::Since(mark);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no play button"), std::string::npos) << lines[0];
    EXPECT_EQ(RowNames().size(), 72u);
}

}  // namespace
}  // namespace Map
