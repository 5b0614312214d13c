#pragma once

#include "engine/scene/FrameSystem.h"

#include <string>
#include <vector>

namespace Engine {

/// One system's place in the frame: its phase, and its rank among the systems of that phase.
struct FrameSlot {
    /// The system's class name ("PointerInput").
    std::string system;
    /// The phase it runs in.
    FramePhase phase;
    /// Lower runs first within the phase.
    int order;
};

/// The one table of every per-frame system any of the game's programs runs, in frame order. The
/// engine's own systems stand beside the three from above it (the publisher services stand-in, the
/// renderer's procedural animation, the bot player), which the engine knows by name only: so the
/// whole frame reads in one place, and `docs/engine.md` is checked against it.
class FrameOrder {
public:
    /// Every slot, sorted by phase, then order.
    static const std::vector<FrameSlot>& Slots();
    /// The slot of the system called `system`, or null.
    static const FrameSlot* Find(const std::string& system);
};

}  // namespace Engine
