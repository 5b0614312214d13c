#pragma once

#include <string>

namespace PublicComponentCenter {

/// Process-wide settings of the publisher services package.
///
/// In simulated-reward mode a rewarded advert shows nothing and reports its reward at once,
/// inside the call that asked for it (test builds, bots, the headless driver). Both binaries take
/// the mode from the command line with `--simulated-rewards`, by handing their arguments to
/// `TakeArguments` before parsing the rest.
class ServicesSettings {
public:
    /// The command-line flag that switches simulated rewards on.
    static const std::string SimulatedRewardsFlag;

    /// Whether rewarded adverts report their reward at once.
    static bool SimulatedRewards();
    /// Switches simulated rewards on or off.
    static void SetSimulatedRewards(bool on);
    /// Applies and removes the package's own flags from `argv` (keeping the order of the rest);
    /// returns the new argument count.
    static int TakeArguments(int argc, char** argv);
};

}  // namespace PublicComponentCenter
