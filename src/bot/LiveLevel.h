#pragma once

#include "bot/Deal.h"
#include "bot/LevelModel.h"
#include "bot/PlayState.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Lumo::Scripts {
class Vehicle;
}

namespace Lumo::Bot {

/// Reads the running level of the current scene in the terms of the abstract game.
///
/// A level is settled when no tap is under way (no bump, bounce-back or straight exit), no vehicle
/// is on its route to a slot, no boarding chain runs, no full vehicle is still waiting in its slot,
/// no garage is letting a vehicle out and the passengers have walked in. Only then does the
/// running game match a PlayState, and only then does a player's next tap count.
class LiveLevel {
public:
    /// Whether the current scene is a level: its roster, parking row, passenger manager and rules
    /// have woken.
    static bool InLevel();
    /// Whether the level is settled (see the class comment), given its vehicles in model order.
    static bool Settled(const std::vector<Engine::Ref<Scripts::Vehicle>>& roster);
    /// Whether the win has been declared.
    static bool WinDeclared();
    /// Whether the level is lost.
    static bool Lost();
    /// The settled level as a deal of the passengers still waiting (head first) and the vehicles'
    /// current colours, and a state whose head is the first of them.
    static void Read(const LevelModel& model, const std::vector<Engine::Ref<Scripts::Vehicle>>& roster, Deal& deal,
                     PlayState& state);
};

}  // namespace Lumo::Bot
