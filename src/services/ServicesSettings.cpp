#include "services/ServicesSettings.h"

#include <string>

namespace PublicComponentCenter {

namespace {
bool simulatedRewards = false;
}

const std::string ServicesSettings::SimulatedRewardsFlag = "--simulated-rewards";

bool ServicesSettings::SimulatedRewards() { return simulatedRewards; }

void ServicesSettings::SetSimulatedRewards(bool on) { simulatedRewards = on; }

int ServicesSettings::TakeArguments(int argc, char** argv) {
    int kept = argc > 0 ? 1 : 0;
    for (int i = kept; i < argc; ++i) {
        if (argv[i] == SimulatedRewardsFlag) {
            simulatedRewards = true;
            continue;
        }
        argv[kept++] = argv[i];
    }
    if (kept < argc) argv[kept] = nullptr;
    return kept;
}

}  // namespace PublicComponentCenter
