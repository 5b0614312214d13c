#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Engine {
class SimDriver;
}

namespace Lumo::Bot {

/// The headless driver's command for the bot player: `bot on` lets it play the active scene as
/// the driver steps time, `bot off` stops it, `bot` alone reports. The reply carries "bot", the
/// player's status (BotPlayer::Status).
class BotCommands {
public:
    /// Runs `bot [on|off]`.
    static nlohmann::json Bot(Engine::SimDriver& driver, const std::vector<std::string>& words);
};

}  // namespace Lumo::Bot
