/*
 * Plays whole games on the abstract model with one PlayState: list the vehicles a tap can send
 * out, choose one, apply it, and repeat until the deal is won, lost or stuck. The generator is
 * built inside each game, so games share no state.
 */
#include "ModelPlayer.h"

#include <random>

namespace Lumo::Tools {

std::vector<int> ModelPlayer::Tappable(const Bot::LevelModel& model, const Bot::PlayState& state,
                                       const std::vector<int>& lead, std::size_t taps) {
    std::vector<int> out;
    const Bot::VehicleSet standing = state.StandingSet(model);
    // An unplayable lead vehicle gives an empty list rather than the other vehicles, which ends
    // the game in Play.
    if (taps < lead.size()) {
        if (state.CanTap(model, standing, lead[taps])) out.push_back(lead[taps]);
        return out;
    }
    for (std::size_t v = 0; v < model.vehicles.size(); ++v)
        if (state.CanTap(model, standing, static_cast<int>(v))) out.push_back(static_cast<int>(v));
    return out;
}

ModelGame ModelPlayer::Play(const Bot::LevelModel& model, const Bot::Deal& deal, PlayerKind kind, std::uint64_t seed,
                            const std::vector<int>& lead) {
    ModelGame game;
    std::mt19937_64 random(seed);
    Bot::PlayState state = Bot::PlayState::Start(model);
    while (!state.Won(deal) && !state.Lost(model, deal)) {
        const std::vector<int> choices = Tappable(model, state, lead, game.taps.size());
        if (choices.empty()) break;
        int pick = -1;
        if (kind == PlayerKind::Greedy) {
            const ColorEnum wanted = deal.passengers[static_cast<std::size_t>(state.head)];
            for (int v : choices)
                if (deal.colours[static_cast<std::size_t>(v)] == wanted) {
                    pick = v;
                    break;
                }
        }
        // The bounds are inclusive, hence size() - 1; the break above keeps it from wrapping on an
        // empty list.
        if (pick < 0) pick = choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
        state.Tap(model, deal, pick);
        game.taps.push_back(pick);
    }
    // Both flags stay false when the loop ended for want of a choice.
    game.won = state.Won(deal);
    game.lost = state.Lost(model, deal);
    return game;
}

}  // namespace Lumo::Tools
