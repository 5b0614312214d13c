/*
 * Opens the game's real map scene on chosen saved settings and checks what a player would see,
 * hear and be paid there. Each test makes a fresh GamesMap, whose Open saves the settings, loads
 * the scene and plays 0.1 s; only then may LevelMapInstantiator::Instance() be asked for the road.
 * Clicks go to the driver as text commands, and its JSON replies tell which sounds and advert
 * requests followed. The layout tests turn UI rectangles into screen pixels with OnScreen and
 * compare them with Overlap.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/driver/SimDriver.h"
#include "engine/input/PointerInput.h"
#include "engine/log/Log.h"
#include "engine/scene/ObjectPaths.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/map/GiftBox.h"
#include "game/map/LevelMapInstantiator.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Map {
namespace {

// The game's own map scene, with the game's sprites, sounds and scene list. The scene's layout is
// content; the test reaches its parts through the map's own references.
const std::string kAssets = LUMO_TEST_FIXTURES "/../../assets";

// The game's map scene opened on saved settings and played for a tenth of a second, its sounds
// recorded.
struct GamesMap {
    // The driver is built from the world, so the world must be declared first: members are
    // constructed in this order and destroyed in reverse.
    Engine::World world{Engine::WorldOptions{kAssets, ""}};
    Engine::SimDriver driver{world};
    std::size_t logMark = 0;

    // The recorder goes in before a scene is opened, so the sounds of the map's first frames are
    // caught as well.
    GamesMap() { world.System<Engine::Audio>().SetOutput(std::make_unique<Engine::RecordingAudioOutput>()); }

    /// Saves each of `prefs` as a whole number, opens the map and plays it; false when the scene
    /// does not load. Lines() holds what the log wrote from the load on.
    bool Open(std::initializer_list<std::pair<const char*, int>> prefs) {
        // The settings must be in the store before the load, because the map is built from them.
        for (const auto& [key, value] : prefs) world.Prefs().SetInt(key, value);
        // Marked before the load, so that errors logged while loading also turn up in Lines().
        logMark = Engine::Log::Count();
        // The load returns its errors; an empty list means success.
        if (!world.LoadSceneNow(1).empty()) return false;
        driver.Step(0.1);
        return true;
    }
    std::vector<std::string> Lines() const { return Engine::Log::Since(logMark); }
};

TEST(MapSceneTest, TheGamesMapBuildsItsRoadAndPaysOutTheGiftBox) {
    GamesMap map;
    Engine::World& world = map.world;
    Engine::SimDriver& driver = map.driver;
    // Open loads the map by the bare index 1, so this first makes sure that the scene list still
    // has the map there.
    ASSERT_EQ(world.Scenes().GetBuildIndexByScenePath("Assets/Map/Map"), 1);
    ASSERT_TRUE(map.Open({{"LVLPRGRS", 21}, {"RoadLevel", 20}, {"TotalCoins", 10}}));

    LevelMapInstantiator& road = *LevelMapInstantiator::Instance();
    ASSERT_EQ(road.Rows().size(), 80u);
    // The content object has as many children as the list has rows, so no template or leftover row
    // stays among them.
    EXPECT_EQ(road.gameObject->ChildCount(), 80u);
    // Row k sits at index k - 1 and is named after its template plus its number: index 20 is
    // normal row 21, index 29 is gift row 30.
    EXPECT_EQ(road.Rows()[20]->name, road.normalLevel->name + "21");
    EXPECT_EQ(road.Rows()[29]->name, road.giftLevel->name + "30");
    EXPECT_TRUE(road.Animation().Running());
    GiftBox& box = *road._giftBox;
    EXPECT_TRUE(box.gameObject->ActiveInHierarchy());

    // The path is worked out from the button object itself, so moving it within the scene does not
    // break the test.
    const nlohmann::json reply = driver.Run("click " + Engine::ObjectPaths::UniquePath(*box.claimButton->gameObject));
    ASSERT_TRUE(reply["ok"].get<bool>()) << reply.dump();
    // The click's own reply holds just the button sound; the sounds of the opening box come with
    // the later step.
    ASSERT_EQ(reply["sounds"].size(), 1u) << reply.dump();
    EXPECT_EQ(reply["sounds"][0]["clip"], "buttonClick");
    // The panel's show plays the opening, then the coin's drop.
    const nlohmann::json shown = driver.Run("step 0.7");
    ASSERT_EQ(shown["sounds"].size(), 2u) << shown.dump();
    EXPECT_EQ(shown["sounds"][0]["clip"], "openBox");
    EXPECT_EQ(shown["sounds"][1]["clip"], "itemDrop");
    // A plain claim pays the box's amount once on top of the 10 saved coins, so a box of 30 would
    // leave 40.
    EXPECT_EQ(world.Prefs().GetInt("TotalCoins", 0), 10 + box.coins);
    EXPECT_EQ(road.coins->GetText(), std::to_string(10 + box.coins));
    EXPECT_FALSE(box.gameObject->ActiveInHierarchy());
    // Still 80 after the claim: the rows are neither lost nor added a second time.
    EXPECT_EQ(road.gameObject->ChildCount(), 80u);
    for (const std::string& line : map.Lines()) EXPECT_EQ(line.find("Error"), std::string::npos) << line;
}

TEST(MapSceneTest, ShowsTheStoresComplianceButtonsUnderTheGiftBox) {
    GamesMap map;
    Engine::World& world = map.world;
    Engine::SimDriver& driver = map.driver;
    ASSERT_TRUE(map.Open({{"LVLPRGRS", 21}, {"RoadLevel", 20}}));

    // A returning player starts here, so the privacy policy is reachable from the map too; the
    // gift box panel lies over it while it is open.
    const nlohmann::json covered = driver.Run("click Canvas/Compliance/Privacy");
    // The click is refused while the gift panel covers the button; the same click succeeds below
    // once the panel has gone.
    EXPECT_FALSE(covered["ok"].get<bool>()) << covered.dump();
    GiftBox& box = *LevelMapInstantiator::Instance()->_giftBox;
    ASSERT_TRUE(driver.Run("click " + Engine::ObjectPaths::UniquePath(*box.claimButton->gameObject))["ok"].get<bool>());
    // The claim's show needs this time to finish and close the panel; the test above sees the box
    // hidden after the same 0.7 s.
    driver.Step(0.7);

    const nlohmann::json reply = driver.Run("click Canvas/Compliance/Privacy");
    ASSERT_TRUE(reply["ok"].get<bool>()) << reply.dump();
    ASSERT_EQ(reply["ads"].size(), 1u) << reply.dump();
    EXPECT_EQ(reply["ads"][0]["kind"], "privacy");
    EXPECT_FALSE(world.Find("Canvas/Compliance/Clean")) << "this store has no clear-data button";
}

// The screen rectangle (pixels, y up) of a shown UI object.
Engine::Rect OnScreen(Engine::World& world, const Engine::GameObject& object) {
    const Engine::Rect r = object.GetComponent<Engine::RectTransform>()->WorldRect();
    const glm::vec2 screen = world.System<Engine::PointerInput>().ScreenSize();
    const glm::vec2 a = Engine::UiSystem::CanvasToScreen(r.min, screen);
    const glm::vec2 b = Engine::UiSystem::CanvasToScreen(r.max, screen);
    // Sorts the corners per axis, so min stays below max even if the conversion to pixels turns an
    // axis round; Overlap relies on that.
    return {glm::min(a, b), glm::max(a, b)};
}

bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
    // The comparisons are strict, so rectangles that only share an edge do not overlap: x ranges 0
    // to 10 and 10 to 20 give 10 < 10, which is false.
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The marker of a row (its second child) and what it shows.
const Engine::GameObject& MarkerOf(const Engine::GameObject& row) { return *row.Child(1); }
std::string SpriteOf(const Engine::GameObject& row) {
    const auto& sprite = MarkerOf(row).GetComponent<Engine::Image>()->sprite;
    return sprite ? sprite->assetName : "";
}

TEST(MapSceneTest, PassedCurrentAndLaterRowsLookApartTheRoadWindsThroughSceneryAndTheStartButtonCoversNoRow) {
    // Each level gets its own map, since the road is built from the settings when the scene opens.
    for (int level : {3, 12, 25}) {
        SCOPED_TRACE("level " + std::to_string(level));
        GamesMap map;
        Engine::World& world = map.world;
        ASSERT_TRUE(map.Open({{"LVLPRGRS", level}, {"RoadLevel", level}, {"claim", 1}}));
        LevelMapInstantiator& road = *LevelMapInstantiator::Instance();
        const Engine::Rect screen{{0.0f, 0.0f}, world.System<Engine::PointerInput>().ScreenSize()};
        const Engine::Rect button = OnScreen(world, *road._playButton->gameObject);
        // The content's parent is the window through which the scrolling road is seen.
        const Engine::Rect viewport = OnScreen(world, *road.gameObject->Parent());
        // With y pointing up, min.y is the view's lower edge and max.y the button's upper one.
        EXPECT_GE(viewport.min.y, button.max.y) << "the road's view ends above the start button";
        // Collects the distinct x positions of the markers. Floats are compared exactly here, so
        // rows of one column must get the very same value.
        std::set<float> columns;
        int sceneryShown = 0;
        for (const auto& row : road.Rows()) {
            // The number is read from the row's own label, so the checks below also tie the label
            // to the marker; std::stoi throws if it does not start with a number.
            const int k = std::stoi(row->GetComponentInChildren<Engine::Text>()->GetText());
            columns.insert(MarkerOf(*row).GetComponent<Engine::RectTransform>()->anchoredPosition.x);
            if (const Engine::Transform* spot = row->transform.Find("Scenery");
                spot && spot->gameObject->ActiveSelf()) {
                const auto& picture = spot->gameObject->GetComponent<Engine::Image>()->sprite;
                ASSERT_TRUE(picture);
                // rfind with position 0 can match only at the start, which makes this a test for
                // the prefix.
                EXPECT_EQ(picture->assetName.rfind("sprite/scenery_", 0), 0u) << picture->assetName;
                ++sceneryShown;
            }
            const std::string sprite = SpriteOf(*row);
            // At level 12, for instance, row 11 must look passed, row 12 current, and row 13
            // normal or gift.
            if (k < level) {
                EXPECT_EQ(sprite, "sprite/marker_passed") << k;
            } else if (k == level) {
                EXPECT_EQ(sprite, "sprite/marker_current") << k;
            } else {
                EXPECT_TRUE(sprite == "sprite/marker_normal" || sprite == "sprite/marker_gift") << k;
            }
            if (k == level) {
                // After the scroll the current row stands in the middle band of the screen.
                const Engine::Rect r = OnScreen(world, MarkerOf(*row));
                const float middle = (r.min.y + r.max.y) / 2;
                // The band runs from 30 to 70 percent of the height: 300 to 700 on a screen 1000
                // pixels high.
                EXPECT_GT(middle, screen.max.y * 0.3f);
                EXPECT_LT(middle, screen.max.y * 0.7f);
            }
            // Goes by the picture and not by the number: at level 25 row 20 already shows the
            // passed marker and is skipped.
            if (sprite == "sprite/marker_gift") {
                const auto* number = row->GetComponentInChildren<Engine::Text>();
                EXPECT_FALSE(Overlap(OnScreen(world, *number->gameObject), OnScreen(world, MarkerOf(*row))))
                    << "the gift row's number lies over its icon";
            }
        }
        EXPECT_EQ(columns.size(), 3u) << "the road winds over three columns";
        // The count is halved as a whole number, so 80 rows need at least 41 with scenery.
        EXPECT_GT(sceneryShown, static_cast<int>(road.Rows().size()) / 2) << "most rows have scenery beside them";
    }
}

TEST(MapSceneTest, TheStoresCompliancePanelLiesOverNoRowOfTheRoad) {
    for (int level : {3, 12, 25}) {
        SCOPED_TRACE("level " + std::to_string(level));
        GamesMap map;
        Engine::World& world = map.world;
        ASSERT_TRUE(map.Open({{"LVLPRGRS", level}, {"RoadLevel", level}, {"claim", 1}}));
        LevelMapInstantiator& road = *LevelMapInstantiator::Instance();
        const Engine::Rect view = OnScreen(world, *road.gameObject->Parent());
        const Engine::GameObject* panel = world.Find("Canvas/Compliance");
        ASSERT_NE(panel, nullptr);
        // Counts the row parts in view, so that the test cannot pass merely because nothing was
        // compared.
        int seen = 0;
        for (const auto& row : road.Rows()) {
            // The road's view clips the rows, so only what shows in it counts.
            for (std::size_t part : {0u, 1u}) {
                // Takes the row's first two children one by one; the second is its marker.
                const Engine::Rect r = OnScreen(world, *row->Child(part));
                if (!Overlap(r, view)) continue;
                ++seen;
                for (std::size_t i = 0; i < panel->ChildCount(); ++i) {
                    const Engine::GameObject* child = panel->Child(i);
                    // A hidden child covers nothing, and OnScreen needs a RectTransform, so both
                    // are ruled out before it is called.
                    if (!child->ActiveInHierarchy() || !child->GetComponent<Engine::RectTransform>()) continue;
                    EXPECT_FALSE(Overlap(OnScreen(world, *child), r)) << child->name << " lies over " << row->name;
                }
            }
        }
        // Two parts are counted per row at most, so more than 10 means that at least six rows are
        // in view.
        EXPECT_GT(seen, 10) << "the view shows the road";
    }
}

}  // namespace
}  // namespace Map
