/*
 * Checks the level plan as data, without loading a scene: its size, the rise and fall of
 * difficulty, and the order in which new elements appear. Set-up lays each level's entry over the
 * plan's defaults, and the tests then read difficulty through the greedy win rates of the band an
 * entry names. Entries stand in scene order, while the rules are worded in the numbers a player
 * sees, so MetAs translates between the two.
 */
#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// The designed difficulty curve of assets/levels-plan.json, checked on the plan itself: each level
// scene's measured greedy rate is checked against its band by the level quality gate.
const std::string kAssets = LUMO_TEST_FIXTURES "/../../assets";

nlohmann::json ReadJson(const std::string& file) {
    // A missing or malformed file makes the parse throw, which GoogleTest reports as a failure of
    // the running test.
    std::ifstream in(kAssets + "/" + file);
    return nlohmann::json::parse(in);
}

// The level number a player sees on level scene n, 0 for the scene nobody meets: the tutorial's
// win raises the counter from 1 to 2 and the next level opened is counter + 1.
int MetAs(int n) { return n == 2 ? 0 : (n == 1 ? 1 : n - 1); }

class LevelPlanTest : public ::testing::Test {
protected:
    void SetUp() override {
        plan = ReadJson("levels-plan.json");
        for (const auto& level : plan["levels"]) {
            nlohmann::json entry = plan["defaults"];
            // The level's own keys replace those of the defaults, and keys it leaves out keep the
            // default value. A nested value is replaced whole, not merged.
            entry.update(level);
            levels.push_back(entry);
        }
    }

    double Max(const nlohmann::json& level) const {
        // The lookup is on const JSON, which does not add missing keys, so the entry must name a
        // band that the plan defines.
        return plan["bands"][level["band"].get<std::string>()]["greedyMax"];
    }
    double Min(const nlohmann::json& level) const {
        return plan["bands"][level["band"].get<std::string>()]["greedyMin"];
    }

    nlohmann::json plan;
    // levels[i] belongs to scene i + 1.
    std::vector<nlohmann::json> levels;
};

TEST_F(LevelPlanTest, HoldsOneEntryPerLevelSceneOfTheSceneList) {
    const nlohmann::json list = ReadJson("scenes/list.json");
    int scenes = 0;
    for (const auto& scene : list["scenes"])
        if (scene["path"].get<std::string>().rfind("Assets/Lumo/Scenes/Levels/Level_", 0) == 0) ++scenes;
    EXPECT_EQ(static_cast<int>(levels.size()), scenes);
    // The fixed number makes a change in the count of levels a deliberate one, even when plan and
    // scene list still agree.
    EXPECT_EQ(scenes, 60);
}

TEST_F(LevelPlanTest, TeachesFirstThenEveryFifthLevelIsHardAndTheNextABreather) {
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Index 10 is scene 11, met as level 10 and so a hard one; index 11 is scene 12, met as
        // level 11, its breather.
        const int met = MetAs(static_cast<int>(i) + 1);
        const std::string at = "scene " + std::to_string(i + 1) + ", met as level " + std::to_string(met);
        if (met == 0) continue;
        if (met <= 5) {
            EXPECT_GE(Min(levels[i]), 0.95) << at;
        }
        if (met >= 10 && met % 5 == 0) {
            // The top of the band is tested here and the bottom for easy levels, so the rule holds
            // for the whole band and not just for part of it.
            EXPECT_LE(Max(levels[i]), 0.35) << at;
        }
        if (met >= 11 && met % 5 == 1) {
            EXPECT_GE(Min(levels[i]), 0.8) << at;
        }
    }
    // Hard means a player must think, never that a deal is lost before the first tap.
    EXPECT_GE(plan["measure"]["winnableMin"].get<double>(), 0.9);
}

TEST_F(LevelPlanTest, LevelsFortyOnAverageAGreedyWinRateOfAtMostSixtyPercentEvenAtTheTopOfTheirBands) {
    double sum = 0.0;
    int count = 0;
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (MetAs(static_cast<int>(i) + 1) >= 40) {
            // With 60 scenes these are scenes 41 to 60, met as levels 40 to 59, so the twenty
            // maxima may add up to 12 at most.
            sum += Max(levels[i]);
            ++count;
        }
    ASSERT_GT(count, 0);
    // The small margin absorbs the rounding of the floating-point sum.
    EXPECT_LE(sum / count, 0.6 + 1e-9);
}

TEST_F(LevelPlanTest, IntroducesEachElementOnAnEasyLevelBeforeLevelThirtyAndAFewLevelsApart) {
    // What a level holds, for each element a level can introduce. The tutorial's fixed lot shows
    // one vehicle of each kind and stands apart.
    const auto garages = [](const nlohmann::json& l) { return l.value("garages", nlohmann::json::array()); };
    // The keys are also the exact texts expected in a level's "introduces" field, so the two must
    // be spelled alike.
    const std::map<std::string, std::function<bool(const nlohmann::json&)>> holds = {
        {"vans",
         [&](const nlohmann::json& l) {
             // Vans can stand in the lot or wait in a garage, so the garages' JSON text is
             // searched as well.
             return l.value("vans", 0) > 0 || garages(l).dump().find("Van") != std::string::npos;
         }},
        {"buses", [](const nlohmann::json& l) { return l.value("buses", 0) > 0; }},
        {"diagonal headings",
         [](const nlohmann::json& l) { return l["diagonal"].get<double>() > 0 && !l["dense"].get<bool>(); }},
        {"a locked slot", [](const nlohmann::json& l) { return l["lockedSlots"].get<int>() > 0; }},
        {"garages", [&](const nlohmann::json& l) { return !garages(l).empty(); }},
        {"garages with obstacles",
         [&](const nlohmann::json& l) {
             for (const auto& g : garages(l))
                 if (g.value("obstacles", false)) return true;
             return false;
         }},
        {"a higher walk-in shuffle",
         [](const nlohmann::json& l) { return l["shuffleIntensity"].get<double>() > 0.25; }},
        {"fewer usable slots", [](const nlohmann::json& l) { return l["slots"].get<int>() < 3; }},
        {"colours hidden deep", [](const nlohmann::json& l) { return l.value("hidden", 0) > 0; }},
    };
    std::vector<int> introduced;
    for (const auto& [element, has] : holds) {
        int first = 0;
        for (std::size_t i = 0; i < levels.size() && !first; ++i) {
            const int met = MetAs(static_cast<int>(i) + 1);
            // Leaves out the tutorial, met as 1, and the scene nobody meets, 0.
            if (met > 1 && has(levels[i])) {
                first = met;
                // A level has a single "introduces" text, so two elements that first appear on the
                // same level fail here.
                EXPECT_EQ(levels[i].value("introduces", ""), element)
                    << "level " << met << " is the first with " << element;
                EXPECT_GE(Min(levels[i]), 0.8) << element << " is introduced on level " << met << ", not an easy one";
            }
        }
        // Needed beside the upper limit, since an element found on no level leaves 0, which is
        // below 30.
        EXPECT_GT(first, 0) << element << " is on no level";
        EXPECT_LT(first, 30) << element;
        introduced.push_back(first);
    }
    // The map yields the elements in alphabetical order, so the levels must be sorted before
    // neighbours are compared. First appearances on levels 4 and 10 pass with a gap of 6; 4 and 11
    // do not.
    std::sort(introduced.begin(), introduced.end());
    for (std::size_t i = 1; i < introduced.size(); ++i)
        EXPECT_LE(introduced[i] - introduced[i - 1], 6)
            << "nothing new between levels " << introduced[i - 1] << " and " << introduced[i];
}

}  // namespace
