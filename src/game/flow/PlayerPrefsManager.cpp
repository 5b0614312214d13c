#include "game/flow/PlayerPrefsManager.h"

#include "engine/store/SettingsStore.h"

#include <algorithm>

namespace Lumo::Scripts {

const std::string PlayerPrefsManager::LevelProgress = "LVLPRGRS";
const std::string PlayerPrefsManager::LoadedLevels = "LoadedLevels";
const std::string PlayerPrefsManager::TotalCoins = "TotalCoins";
const std::string PlayerPrefsManager::giftClaimed = "claim";

int PlayerPrefsManager::LevelNumber(const Engine::SettingsStore& prefs) {
    return std::clamp(prefs.GetInt(LevelProgress, 1), 1, MaxLevel);
}

}  // namespace Lumo::Scripts
