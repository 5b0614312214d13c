#pragma once

#include <optional>
#include <string>

namespace PublicComponentCenter {

/// The frequency cap the services package puts on interstitial adverts, so that a player is not
/// shown one after every level: what a publisher who wants to keep players does with the
/// interstitials a game asks for. Rewarded adverts, which the player asks for, are never capped.
///
/// An interstitial asked for at real time `now` is held back when the saved level counter is
/// below `minimumLevel`, when less than `secondsBetween` have passed since the last one shown,
/// or when less than `secondsAfterRewarded` have passed since a rewarded advert was asked for or
/// paid out. The numbers are settings (ServicesSettings), written on the command line as
/// "LEVEL,SECONDS,AFTER_REWARDED", for example "6,90,30".
struct InterstitialPacing {
    /// No interstitial while the saved level counter is below this.
    int minimumLevel = 6;
    /// Real seconds that must pass between two interstitials shown.
    double secondsBetween = 90.0;
    /// Real seconds after a rewarded advert during which no interstitial shows.
    double secondsAfterRewarded = 30.0;
    /// The saved-settings key under which the game keeps its level counter (absent reads as 1).
    std::string levelKey = "LVLPRGRS";

    /// The rule that holds back an interstitial asked for at real time `now` with the level
    /// counter `level`, given when the last interstitial showed and the last rewarded advert was
    /// seen (none yet: empty); "" when it may show. The rule reads as one line, such as
    /// "the level counter is below 6".
    std::string HeldBackBy(double now, int level, std::optional<double> lastShown,
                           std::optional<double> lastRewarded) const;

    /// No cap at all: every interstitial asked for is passed on.
    static InterstitialPacing Uncapped() { return InterstitialPacing{0, 0.0, 0.0}; }
    /// The pacing written as "LEVEL,SECONDS,AFTER_REWARDED", or nothing with `error` set when the
    /// text is not three non-negative numbers (the level a whole one).
    static std::optional<InterstitialPacing> Parse(const std::string& text, std::string& error);
};

}  // namespace PublicComponentCenter
