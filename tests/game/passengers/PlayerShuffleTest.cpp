#include "engine/log/Log.h"
#include "engine/random/GlobalRandom.h"
#include "engine/random/SeedSource.h"
#include "engine/scene/World.h"
#include "game/passengers/PlayerManager.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace Lumo::Scripts {
namespace {

using Players = std::vector<Engine::Ref<Player>>;

// A passenger manager whose queue holds bare figures of the given colours and counts.
class PlayerShuffleTest : public ::testing::Test {
protected:
    Engine::World world;
    PlayerManager* manager = nullptr;

    void Make(const std::vector<std::pair<ColorEnum, int>>& groups) {
        // Everything stays hidden: the reorderings only read the figures' colours.
        Engine::GameObject* figures = world.CreateObject("Figures");
        figures->SetActive(false);
        manager = world.CreateObject("Queue", &figures->transform)->AddComponent<PlayerManager>();
        for (auto [colour, count] : groups) {
            for (int i = 0; i < count; ++i) {
                Player* p = world.CreateObject("Figure", &figures->transform)->AddComponent<Player>();
                p->color = colour;
                manager->playersInScene.emplace_back(p);
            }
        }
    }
    // Number of separate runs of each colour in `list` (1 for a colour standing in one block).
    static std::map<ColorEnum, int> Runs(const Players& list) {
        std::map<ColorEnum, int> runs;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (i == 0 || list[i]->color != list[i - 1]->color) ++runs[list[i]->color];
        return runs;
    }
    static std::multiset<const Player*> Members(const Players& list) {
        std::multiset<const Player*> members;
        for (const auto& p : list) members.insert(p.Raw());
        return members;
    }
    static std::multiset<ColorEnum> ColourCounts(const Players& list) {
        std::multiset<ColorEnum> counts;
        for (const auto& p : list) counts.insert(p->color);
        return counts;
    }
};

struct ShuffleCase {
    const char* name;
    std::vector<std::pair<ColorEnum, int>> groups;
};

// Seven colours as the game deals them, three large colours, the share of 0 below nine
// passengers, and one or two colours (no pass at all).
const ShuffleCase kCases[] = {
    {"36 in seven colours",
     {{ColorEnum::Red, 8},
      {ColorEnum::Green, 4},
      {ColorEnum::Blue, 6},
      {ColorEnum::Yellow, 4},
      {ColorEnum::Orange, 4},
      {ColorEnum::Pink, 6},
      {ColorEnum::Brown, 4}}},
    {"30 in seven colours",
     {{ColorEnum::Red, 4},
      {ColorEnum::Green, 6},
      {ColorEnum::Blue, 4},
      {ColorEnum::Yellow, 4},
      {ColorEnum::Orange, 4},
      {ColorEnum::Pink, 4},
      {ColorEnum::Brown, 4}}},
    {"36 in three colours", {{ColorEnum::Red, 12}, {ColorEnum::Green, 12}, {ColorEnum::Blue, 12}}},
    {"8 in four colours", {{ColorEnum::Red, 2}, {ColorEnum::Green, 2}, {ColorEnum::Blue, 2}, {ColorEnum::Yellow, 2}}},
    {"5 in five colours",
     {{ColorEnum::Red, 1},
      {ColorEnum::Green, 1},
      {ColorEnum::Blue, 1},
      {ColorEnum::Yellow, 1},
      {ColorEnum::Orange, 1}}},
    {"10 in two colours", {{ColorEnum::Red, 4}, {ColorEnum::Green, 6}}},
    {"4 in one colour", {{ColorEnum::Pink, 4}}},
    {"none", {}},
};

TEST_F(PlayerShuffleTest, EveryPassengerComesBackOnceAndTheLogShowsTheFullLength) {
    for (const ShuffleCase& c : kCases) {
        for (int seed = 0; seed < 60; ++seed) {
            Make(c.groups);
            manager->r = Engine::SystemRandom(static_cast<std::uint64_t>(seed));
            const Players before = manager->playersInScene;
            const std::size_t mark = Engine::Log::Count();
            manager->ShufflePlayerList();
            const Players& after = manager->playersInScene;
            ASSERT_EQ(Members(after), Members(before)) << c.name << ", seed " << seed;
            ASSERT_EQ(after.size(), before.size()) << c.name << ", seed " << seed;
            ASSERT_EQ(Engine::Log::Since(mark),
                      (std::vector<std::string>{"Shuffled playersInScene Count: " + std::to_string(before.size())}))
                << c.name;
        }
    }
}

TEST_F(PlayerShuffleTest, OneOrTwoColoursMakeNoPassAndComeBackAsWholeGroupsInEitherOrder) {
    std::set<ColorEnum> firstColours;
    for (int seed = 0; seed < 40; ++seed) {
        Make({{ColorEnum::Red, 4}, {ColorEnum::Green, 6}});
        manager->r = Engine::SystemRandom(static_cast<std::uint64_t>(seed));
        manager->ShufflePlayerList();
        EXPECT_EQ(Runs(manager->playersInScene),
                  (std::map<ColorEnum, int>{{ColorEnum::Red, 1}, {ColorEnum::Green, 1}}));
        firstColours.insert(manager->playersInScene.front()->color);
    }
    EXPECT_EQ(firstColours.size(), 2u) << "the groups come back in random order";
}

TEST_F(PlayerShuffleTest, PassesMixThreeColoursAtATimeAndKeepTheRestForLaterPasses) {
    // 36 passengers: a share of 3 per colour and pass; the first pass places nine of the first
    // three colours (three each, plus any lent ones), the others wait for later passes.
    for (int seed = 0; seed < 40; ++seed) {
        Make({{ColorEnum::Red, 12}, {ColorEnum::Green, 12}, {ColorEnum::Blue, 12}});
        manager->r = Engine::SystemRandom(static_cast<std::uint64_t>(seed));
        manager->ShufflePlayerList();
        const Players first(manager->playersInScene.begin(), manager->playersInScene.begin() + 9);
        EXPECT_EQ(ColourCounts(first), (std::multiset<ColorEnum>{ColorEnum::Red, ColorEnum::Red, ColorEnum::Red,
                                                                 ColorEnum::Green, ColorEnum::Green, ColorEnum::Green,
                                                                 ColorEnum::Blue, ColorEnum::Blue, ColorEnum::Blue}))
            << "seed " << seed;
    }
}

// Worked-out orders for fixed seeds of the manager's generator, with where the lent passengers
// land.
struct LendingCase {
    const char* name;
    std::vector<std::pair<ColorEnum, int>> groups;
    std::uint64_t seed;
    std::vector<ColorEnum> front;  // the head of the queue, as far as the case shows it
};

TEST_F(PlayerShuffleTest, ALentPassengerLandsInsideAChunkThatHasAHeadAndAtTheHeadOfAnEmptyOne) {
    using enum ColorEnum;
    const LendingCase cases[] = {
        // A share of 3: the first chunk holds three each of Yellow, Orange and Pink, and the one
        // Brown lent from the next group stands seventh, never first.
        {"36 in seven colours",
         kCases[0].groups,
         7,
         {Yellow, Yellow, Orange, Yellow, Orange, Pink, Brown, Pink, Orange, Pink}},
        // A share of 0: the first chunk is empty, so the one Blue it is lent heads the queue; the
        // second lends both Yellows into its own empty chunk; the groups left follow whole, the
        // other Blue first.
        {"8 in four colours", kCases[3].groups, 7, {Blue, Yellow, Yellow, Blue, Green, Green, Red, Red}},
        // The same with a Red lent first and both Yellows second.
        {"8 in four colours, another seed", kCases[3].groups, 28, {Red, Yellow, Yellow, Green, Green, Blue, Blue, Red}},
    };
    for (const LendingCase& c : cases) {
        Make(c.groups);
        manager->r = Engine::SystemRandom(c.seed);
        manager->ShufflePlayerList();
        std::vector<ColorEnum> front;
        for (std::size_t i = 0; i < c.front.size(); ++i) front.push_back(manager->playersInScene[i]->color);
        EXPECT_EQ(front, c.front) << c.name;
    }
}

TEST_F(PlayerShuffleTest, TheReorderingDrawsOnlyFromTheManagersOwnGenerator) {
    // The same seed of `r` gives the same order (by position in the made list), and the global
    // generator is left where it was.
    std::vector<std::vector<std::size_t>> orders;
    for (int round = 0; round < 2; ++round) {
        Make({{ColorEnum::Red, 8},
              {ColorEnum::Green, 4},
              {ColorEnum::Blue, 6},
              {ColorEnum::Yellow, 4},
              {ColorEnum::Orange, 4},
              {ColorEnum::Pink, 6},
              {ColorEnum::Brown, 4}});
        const Players made = manager->playersInScene;
        manager->r = Engine::SystemRandom(42);
        Engine::SeedSource::SetSeed(5);
        const float untouched = Engine::GlobalRandom::Value();
        Engine::SeedSource::SetSeed(5);
        manager->ShufflePlayerList();
        EXPECT_EQ(Engine::GlobalRandom::Value(), untouched);
        std::vector<std::size_t> order;
        for (const auto& p : manager->playersInScene)
            order.push_back(static_cast<std::size_t>(std::find(made.begin(), made.end(), p) - made.begin()));
        orders.push_back(order);
    }
    EXPECT_EQ(orders[0], orders[1]);
}

}  // namespace
}  // namespace Lumo::Scripts
