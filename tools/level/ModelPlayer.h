#pragma once

#include "bot/Deal.h"
#include "bot/LevelModel.h"
#include "bot/PlayState.h"

#include <cstdint>
#include <vector>

namespace Lumo::Tools {

/// How a model player picks its taps.
enum class PlayerKind {
    /// A uniformly random tappable vehicle each move.
    Random,
    /// A tappable vehicle of the head passenger's colour (the first in roster order) when there is
    /// one, else a uniformly random tappable vehicle: the player who looks only at the head.
    Greedy,
};

/// One game of a model player.
struct ModelGame {
    /// Every passenger boarded.
    bool won = false;
    /// The game ended with every usable slot taken and nobody at the head able to board (the
    /// alternative to a win is a lot where nothing can be tapped, which the layouts never leave).
    bool lost = false;
    /// The taps, as model vehicle numbers, in order.
    std::vector<int> taps;
};

/// Naive players on a level's abstract game, to measure how a level plays for people who do not
/// look ahead. They tap only vehicles a tap sends out (a tap on a blocked vehicle changes nothing
/// in the game), taps that lose included, and draw their random choices from a generator of
/// their own seeded per game, so a game is repeated exactly from its seed.
///
/// `lead` is the order a tutorial leads the first taps in (model vehicle numbers): the game lets
/// only the vehicle its hand points at be tapped, so while the lead lasts that is the one choice.
class ModelPlayer {
public:
    /// The vehicles a tap sends out from `state` after `taps` taps, in roster order.
    static std::vector<int> Tappable(const Bot::LevelModel& model, const Bot::PlayState& state,
                                     const std::vector<int>& lead = {}, std::size_t taps = 0);
    /// Plays `deal` from the level start until it is won, lost or nothing can be tapped.
    static ModelGame Play(const Bot::LevelModel& model, const Bot::Deal& deal, PlayerKind kind, std::uint64_t seed,
                          const std::vector<int>& lead = {});
};

}  // namespace Lumo::Tools
