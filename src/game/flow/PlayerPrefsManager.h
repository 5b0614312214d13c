#pragma once

#include <string>

namespace Engine {
class SettingsStore;
}

namespace Lumo::Scripts {

/// The key names of the saved-settings store, in one place so every reader and writer agrees.
///
/// "LVLPRGRS" holds the current level number (absent reads as 1), "LoadedLevels" the random levels
/// already drawn in the current cycle ("23,41,20"), "TotalCoins" the coin balance and "claim"
/// whether the map's gift box was opened at the current level. The map's road keeps its own
/// "RoadLevel" key. The settings panel's two switches are "SoundOn" (sound on, 1, by default) and
/// "ColorAid" (the colour-blind aid, off, 0, by default); any value other than 0 or 1 reads as
/// the default, so a damaged entry never silences the game or changes its looks by itself.
class PlayerPrefsManager {
public:
    /// Current level number: 1 plus the levels won or skipped.
    static const std::string LevelProgress;
    /// Random level numbers drawn in the current cycle, joined by ",".
    static const std::string LoadedLevels;
    /// Coin balance.
    static const std::string TotalCoins;
    /// 1 once the map's gift box was opened at the current level.
    static const std::string giftClaimed;
    /// 1 while the game plays sound, 0 when the player switched it off.
    static const std::string SoundOn;
    /// 1 while the colour-blind aid's symbols show, 0 when they are off.
    static const std::string ColorAid;

    /// The switch saved under `key` in `prefs`: 1 is on, 0 is off; a missing key or any other
    /// value (a string, another number) reads as `defaultValue`.
    static bool GetSwitch(const Engine::SettingsStore& prefs, const std::string& key, bool defaultValue);
    /// Saves the switch `key` as 1 (on) or 0 (off).
    static void SetSwitch(Engine::SettingsStore& prefs, const std::string& key, bool on);

    /// Highest level number kept: far beyond any player, and low enough that the map's rows
    /// after it and the next level's "+ 1" stay inside 32 bits.
    static constexpr int MaxLevel = 1000000000;
    /// The saved level number (absent: 1); a damaged value below 1 or above MaxLevel reads as the
    /// nearest end.
    static int LevelNumber(const Engine::SettingsStore& prefs);
};

}  // namespace Lumo::Scripts
