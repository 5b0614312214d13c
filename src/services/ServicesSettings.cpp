/*
 * Keeps the package's settings in file-level variables shared by the whole process. TakeArguments
 * fills them from the command line while compacting argv in place, and the getters return whatever
 * was set last.
 */
#include "services/ServicesSettings.h"

#include <string>

namespace PublicComponentCenter {

namespace {
bool simulatedRewards = false;
InterstitialPacing pacing;
std::vector<std::string> argumentErrors;
}  // namespace

const std::string ServicesSettings::SimulatedRewardsFlag = "--simulated-rewards";
const std::string ServicesSettings::InterstitialPacingOption = "--interstitial-pacing";

const InterstitialPacing& ServicesSettings::Pacing() { return pacing; }

void ServicesSettings::SetPacing(const InterstitialPacing& value) { pacing = value; }

const std::vector<std::string>& ServicesSettings::ArgumentErrors() { return argumentErrors; }

bool ServicesSettings::SimulatedRewards() { return simulatedRewards; }

void ServicesSettings::SetSimulatedRewards(bool on) { simulatedRewards = on; }

int ServicesSettings::TakeArguments(int argc, char** argv) {
    argumentErrors.clear();
    // The program name stays unexamined; an empty argv keeps nothing.
    int kept = argc > 0 ? 1 : 0;
    for (int i = kept; i < argc; ++i) {
        if (argv[i] == SimulatedRewardsFlag) {
            simulatedRewards = true;
            continue;
        }
        if (argv[i] == InterstitialPacingOption) {
            if (i + 1 >= argc) {
                argumentErrors.push_back(InterstitialPacingOption + " needs a value LEVEL,SECONDS,AFTER_REWARDED");
                continue;
            }
            std::string error;
            // The value is consumed even when it fails to parse, and the previous pacing then
            // stays in force.
            if (auto parsed = InterstitialPacing::Parse(argv[++i], error))
                pacing = *parsed;
            else
                argumentErrors.push_back(error);
            continue;
        }
        // `kept` never passes `i`, so this overwrites only entries already read.
        argv[kept++] = argv[i];
    }
    // Ends the shortened list with a null, as argv[argc] does.
    if (kept < argc) argv[kept] = nullptr;
    return kept;
}

}  // namespace PublicComponentCenter
