#include "game/flow/PlayerPrefsManager.h"

namespace Lumo::Scripts {

const std::string PlayerPrefsManager::LevelProgress = "LVLPRGRS";
const std::string PlayerPrefsManager::LoadedLevels = "LoadedLevels";
const std::string PlayerPrefsManager::TotalCoins = "TotalCoins";
const std::string PlayerPrefsManager::giftClaimed = "claim";

}  // namespace Lumo::Scripts
