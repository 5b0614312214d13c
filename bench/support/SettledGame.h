#pragma once

#include "platform/GameApp.h"

namespace Bench {

/// A desktop game opened offscreen at 540 × 960 on one of the measured screens and played, without
/// drawing, until it has settled.
///
/// One game is open at a time: asking for another screen closes the previous one. The largest
/// level opens from its scene file with the level counter at 59 (39 vehicles, the most of any level); the map is where
/// a returning player at level 12 starts. The program's SetUpBench (defined beside it) sets the world up as the game's
/// own main does.
class SettledGame {
public:
    /// The measured screens.
    enum class Screen { LargestLevel, Map };
    /// Game seconds played before measuring.
    static constexpr double kSettleSeconds = 4.0;

    /// The game showing `screen`, settled; exits the process with a message when it cannot start.
    static Engine::GameApp& Open(Screen screen);
};

}  // namespace Bench
