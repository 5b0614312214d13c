#pragma once

#include "engine/driver/SimDriver.h"

#include <string>
#include <vector>

namespace Lumo::Bot {

/// Plays a plan of taps in the full game through the headless driver, as a player would: it waits
/// until the level has settled, taps the next vehicle with the driver's `tap` command (a press on
/// the screen point of its collider, through the camera), and at the end waits for the win panel
/// (or, for a losing game of a model player, for the loss).
class PlanReplay {
public:
    /// Longest wait for the level to settle, or for the win panel, in game seconds.
    static constexpr double MaxWait = 60.0;

    /// Plays `plan` (model vehicle numbers) in the level running under `driver`; true when the win
    /// panel shows, otherwise false with `error` saying where it went wrong.
    static bool Play(Engine::SimDriver& driver, const std::vector<int>& plan, std::string& error);
    /// Plays `taps` the same way and expects the level to be lost after the last one (the loss the
    /// abstract game foresees when every slot holds a vehicle nobody at the head can board); true
    /// when the loss is declared then and not before, otherwise false with `error`.
    static bool PlayToLoss(Engine::SimDriver& driver, const std::vector<int>& taps, std::string& error);
};

}  // namespace Lumo::Bot
