#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Engine {
class SimDriver;
}

namespace Lumo::Bot {

/// The headless driver's command for the bot player: `bot on` lets it play the active scene as
/// the driver steps time, `bot monkey` lets it play at random and check the level's invariants,
/// `bot off` stops it, `bot` alone reports. The reply carries "bot", the player's status
/// (BotPlayer::Status).
class BotCommands {
public:
    /// Runs `bot [on|off|monkey]`.
    static nlohmann::json Bot(Engine::SimDriver& driver, const std::vector<std::string>& words);
    /// The monkey's seed: the run's seed (`--seed N`), or a fresh one from the system without it.
    static std::uint64_t MonkeySeed();
};

}  // namespace Lumo::Bot
