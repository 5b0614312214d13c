#pragma once

#include "services/InterstitialPacing.h"

#include <string>
#include <vector>

namespace PublicComponentCenter {

/// Process-wide settings of the publisher services package.
///
/// In simulated-reward mode a rewarded advert shows nothing and reports its reward at once,
/// inside the call that asked for it (test builds, bots, the headless driver). Both binaries take
/// the mode from the command line with `--simulated-rewards`, by handing their arguments to
/// `TakeArguments` before parsing the rest. The same call takes `--interstitial-pacing
/// LEVEL,SECONDS,AFTER_REWARDED`, the interstitial frequency cap (tests set short times with it);
/// a bad value is taken too and reported in `ArgumentErrors`, for the binary to refuse to start.
class ServicesSettings {
public:
    /// The command-line flag that switches simulated rewards on.
    static const std::string SimulatedRewardsFlag;
    /// The command-line option that sets the interstitial pacing.
    static const std::string InterstitialPacingOption;

    /// Whether rewarded adverts report their reward at once.
    static bool SimulatedRewards();
    /// Switches simulated rewards on or off.
    static void SetSimulatedRewards(bool on);
    /// The interstitial frequency cap in force.
    static const InterstitialPacing& Pacing();
    /// Replaces the interstitial frequency cap.
    static void SetPacing(const InterstitialPacing& pacing);
    /// Problems with the package's own options found by the last `TakeArguments`, one line each.
    static const std::vector<std::string>& ArgumentErrors();
    /// Applies and removes the package's own flags from `argv` (keeping the order of the rest);
    /// returns the new argument count.
    static int TakeArguments(int argc, char** argv);
};

}  // namespace PublicComponentCenter
