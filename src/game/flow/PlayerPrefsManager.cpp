/*
 * Reads integers from the settings store defensively: a switch accepts only 0 and 1, and the level
 * number is clamped, so a damaged entry still gives callers a value in range.
 */
#include "game/flow/PlayerPrefsManager.h"

#include "engine/store/SettingsStore.h"

#include <algorithm>

namespace Lumo::Scripts {

// These strings are built during static initialization, so static initializers in other source
// files must not read them.
const std::string PlayerPrefsManager::LevelProgress = "LVLPRGRS";
const std::string PlayerPrefsManager::LoadedLevels = "LoadedLevels";
const std::string PlayerPrefsManager::TotalCoins = "TotalCoins";
const std::string PlayerPrefsManager::giftClaimed = "claim";
const std::string PlayerPrefsManager::SoundOn = "SoundOn";
const std::string PlayerPrefsManager::ColorAid = "ColorAid";

bool PlayerPrefsManager::GetSwitch(const Engine::SettingsStore& prefs, const std::string& key, bool defaultValue) {
    // Neither 0 nor 1 can be a default of GetInt here, so a string or a missing key shows as -1.
    const int value = prefs.GetInt(key, -1);
    if (value == 0) return false;
    if (value == 1) return true;
    return defaultValue;
}

void PlayerPrefsManager::SetSwitch(Engine::SettingsStore& prefs, const std::string& key, bool on) {
    prefs.SetInt(key, on ? 1 : 0);
}

int PlayerPrefsManager::LevelNumber(const Engine::SettingsStore& prefs) {
    // A missing key and a stored 0 both give 1, while a stored 2000000000 gives 1000000000, so a
    // caller can add 1 without overflow.
    return std::clamp(prefs.GetInt(LevelProgress, 1), 1, MaxLevel);
}

}  // namespace Lumo::Scripts
