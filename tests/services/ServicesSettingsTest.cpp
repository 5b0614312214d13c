#include "services/ServicesSettings.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using PublicComponentCenter::ServicesSettings;

std::vector<std::string> Take(std::vector<std::string> args, int& argc) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    argc = ServicesSettings::TakeArguments(static_cast<int>(args.size()), argv.data());
    std::vector<std::string> kept;
    for (int i = 0; i < argc; ++i) kept.emplace_back(argv[static_cast<std::size_t>(i)]);
    EXPECT_EQ(argv[static_cast<std::size_t>(argc)], nullptr);
    return kept;
}

TEST(ServicesSettingsTest, TakesTheSimulatedRewardsFlagAndKeepsTheRestInOrder) {
    ServicesSettings::SetSimulatedRewards(false);
    int argc = 0;
    EXPECT_EQ(Take({"lumopark-sim", "--seed", "3", "--simulated-rewards", "--prefs", "p.json"}, argc),
              (std::vector<std::string>{"lumopark-sim", "--seed", "3", "--prefs", "p.json"}));
    EXPECT_EQ(argc, 5);
    EXPECT_TRUE(ServicesSettings::SimulatedRewards());
    ServicesSettings::SetSimulatedRewards(false);
}

TEST(ServicesSettingsTest, WithoutTheFlagEverythingStaysAndRewardsAreReal) {
    ServicesSettings::SetSimulatedRewards(false);
    int argc = 0;
    EXPECT_EQ(Take({"lumopark", "--simulated", "--offscreen"}, argc),
              (std::vector<std::string>{"lumopark", "--simulated", "--offscreen"}));
    EXPECT_FALSE(ServicesSettings::SimulatedRewards());
}

}  // namespace
