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
/// "RoadLevel" key.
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

    /// Highest level number kept: far beyond any player, and low enough that the map's rows
    /// after it and the next level's "+ 1" stay inside 32 bits.
    static constexpr int MaxLevel = 1000000000;
    /// The saved level number (absent: 1); a damaged value below 1 or above MaxLevel reads as the
    /// nearest end.
    static int LevelNumber(const Engine::SettingsStore& prefs);
};

}  // namespace Lumo::Scripts
