#pragma once

#include <string>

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
};

}  // namespace Lumo::Scripts
