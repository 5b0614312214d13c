#include "services/ServicesSettings.h"

#include "engine/driver/LaunchOptions.h"

namespace PublicComponentCenter {

namespace {
bool simulatedRewards = false;
}

const std::string ServicesSettings::SimulatedRewardsFlag = "--simulated-rewards";

bool ServicesSettings::SimulatedRewards() { return simulatedRewards; }

void ServicesSettings::SetSimulatedRewards(bool on) { simulatedRewards = on; }

void ServicesSettings::TakeLaunchOptions(Engine::LaunchOptions& options) {
    if (options.TakeFlag(SimulatedRewardsFlag)) simulatedRewards = true;
}

}  // namespace PublicComponentCenter
