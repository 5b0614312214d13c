#pragma once

#include <string>

namespace Engine {
class LaunchOptions;
}

namespace PublicComponentCenter {

/// Process-wide settings of the publisher services package.
///
/// In simulated-reward mode a rewarded advert shows nothing and reports its reward at once,
/// inside the call that asked for it (test builds, bots, the headless driver). Both binaries take
/// the mode from the command line with `--simulated-rewards`.
class ServicesSettings {
public:
    /// The command-line flag that switches simulated rewards on.
    static const std::string SimulatedRewardsFlag;

    /// Whether rewarded adverts report their reward at once.
    static bool SimulatedRewards();
    /// Switches simulated rewards on or off.
    static void SetSimulatedRewards(bool on);
    /// Takes the package's own flags out of the launch options' remaining arguments.
    static void TakeLaunchOptions(Engine::LaunchOptions& options);
};

}  // namespace PublicComponentCenter
