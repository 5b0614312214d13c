/*
 * Installs the bot's frame system and driver command, and offers one call that runs the engine's
 * and the game's start-up first.
 */
#include "bot/BotSetup.h"

#include "bot/BotCommands.h"
#include "bot/BotPlayer.h"
#include "engine/driver/SimCommandRegistry.h"
#include "engine/scene/SystemRegistry.h"
#include "engine/setup/EngineSetup.h"
#include "game/setup/GameSetup.h"

namespace Lumo::Bot {

void InstallBotSystems() {
    Engine::SystemRegistry::Install<BotPlayer>("BotPlayer");
    Engine::SimCommandRegistry::AddCommand("bot", "bot [on|off|monkey]", BotCommands::Bot);
}

void SetUpBotProgram() {
    // Component types are registered before any systems are installed, and the bot's own
    // installation comes last.
    Engine::RegisterEngineComponents();
    Lumo::RegisterGameComponents();
    Engine::InstallEngineSystems();
    Lumo::InstallGameSystems();
    InstallBotSystems();
}

}  // namespace Lumo::Bot
