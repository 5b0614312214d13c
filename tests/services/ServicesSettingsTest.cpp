/*
 * Checks how the service flags are taken off a command line and when interstitial pacing holds an
 * advert back. Take runs a list of arguments through TakeArguments, which removes the flags it
 * knows and stores their values in ServicesSettings. Those values are static and outlive a test,
 * so the tests set what they rely on and put changes back.
 */
#include "services/ServicesSettings.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using PublicComponentCenter::ServicesSettings;

// The list is taken by value because argv needs writable characters. The pointers lead into these
// strings, so what is kept is copied out before they go.
std::vector<std::string> Take(std::vector<std::string> args, int& argc) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    argc = ServicesSettings::TakeArguments(static_cast<int>(args.size()), argv.data());
    std::vector<std::string> kept;
    for (int i = 0; i < argc; ++i) kept.emplace_back(argv[static_cast<std::size_t>(i)]);
    // The shortened list must still end in a null pointer, as main's does: six arguments less one
    // flag leave argc 5 and a null at index 5.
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
    // A flag has to match in full, so this beginning of one is left on the line.
    EXPECT_EQ(Take({"lumopark", "--simulated", "--offscreen"}, argc),
              (std::vector<std::string>{"lumopark", "--simulated", "--offscreen"}));
    EXPECT_FALSE(ServicesSettings::SimulatedRewards());
}

}  // namespace

namespace {

using PublicComponentCenter::InterstitialPacing;

TEST(ServicesSettingsTest, TakesTheInterstitialPacingAndReportsABadValueWithoutStarting) {
    // Put back at the end, since the pacing is shared with tests that run later in the process.
    const InterstitialPacing saved = ServicesSettings::Pacing();
    int argc = 0;
    EXPECT_EQ(Take({"lumopark-sim", "--interstitial-pacing", "2,10.5,4", "--seed", "3"}, argc),
              (std::vector<std::string>{"lumopark-sim", "--seed", "3"}));
    EXPECT_TRUE(ServicesSettings::ArgumentErrors().empty());
    EXPECT_EQ(ServicesSettings::Pacing().minimumLevel, 2);
    EXPECT_DOUBLE_EQ(ServicesSettings::Pacing().secondsBetween, 10.5);
    EXPECT_DOUBLE_EQ(ServicesSettings::Pacing().secondsAfterRewarded, 4.0);

    // Each bad value is taken off the line, leaves the pacing as it was and names itself.
    const char* bad[] = {"", "6,90", "6,90,30,1", "a,90,30", "6,-1,30", "6.5,90,30", "6,90,inf", "6,,30"};
    // Among the rules broken are the number of fields, a level that is not whole, and values that
    // are negative, infinite or not numbers.
    for (const char* value : bad) {
        EXPECT_EQ(Take({"lumopark", "--interstitial-pacing", value}, argc), (std::vector<std::string>{"lumopark"}))
            << value;
        // Just one error after each call, so a new call drops the errors of the one before.
        ASSERT_EQ(ServicesSettings::ArgumentErrors().size(), 1u) << value;
        EXPECT_EQ(ServicesSettings::ArgumentErrors()[0],
                  "interstitial pacing \"" + std::string(value) +
                      "\" is not LEVEL,SECONDS,AFTER_REWARDED (three numbers of 0 or more, the level a whole one)");
        EXPECT_EQ(ServicesSettings::Pacing().minimumLevel, 2) << value;
    }
    // The flag comes last, so there is no value to take and a different error is reported.
    Take({"lumopark", "--interstitial-pacing"}, argc);
    ASSERT_EQ(ServicesSettings::ArgumentErrors().size(), 1u);
    EXPECT_EQ(ServicesSettings::ArgumentErrors()[0],
              "--interstitial-pacing needs a value LEVEL,SECONDS,AFTER_REWARDED");
    ServicesSettings::SetPacing(saved);
}

TEST(InterstitialPacingTest, EachRuleHoldsBackOnItsOwnAndNamesItself) {
    const InterstitialPacing pacing;  // 6, 90 s, 30 s
    struct Case {
        double now;
        int level;
        // Empty when no such advert has been shown yet, and then its rule does not apply.
        std::optional<double> lastShown, lastRewarded;
        std::string rule;
    };
    // Both time limits let go exactly on the mark: 100 - 10 is 90 seconds and passes, while 100 -
    // 10.5 is 89.5 and is held. The last case breaks both time rules, at 50 and 10 seconds, and
    // the interstitial rule is the one named.
    const Case cases[] = {
        {100.0, 1, std::nullopt, std::nullopt, "the level counter is below 6"},
        {100.0, 5, std::nullopt, std::nullopt, "the level counter is below 6"},
        {100.0, 6, std::nullopt, std::nullopt, ""},
        {100.0, 6, 10.5, std::nullopt, "less than 90 s since the last interstitial"},
        {100.0, 6, 10.0, std::nullopt, ""},
        {100.0, 6, std::nullopt, 70.5, "less than 30 s after a rewarded advert"},
        {100.0, 6, std::nullopt, 70.0, ""},
        {100.0, 40, 50.0, 90.0, "less than 90 s since the last interstitial"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pacing.HeldBackBy(c.now, c.level, c.lastShown, c.lastRewarded), c.rule)
            << c.now << " s, level " << c.level;
    // Level 0 and no time at all since either advert would break each rule of the default pacing,
    // yet nothing is held back.
    EXPECT_EQ(InterstitialPacing::Uncapped().HeldBackBy(1.0, 0, 1.0, 1.0), "");
}

}  // namespace
