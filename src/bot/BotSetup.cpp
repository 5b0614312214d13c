#include "bot/BotSetup.h"

#include "bot/BotCommands.h"
#include "bot/BotPlayer.h"
#include "engine/driver/SimCommandRegistry.h"
#include "engine/scene/SystemRegistry.h"

namespace Lumo::Bot {

void InstallBotSystems() {
    Engine::SystemRegistry::Install<BotPlayer>("BotPlayer");
    Engine::SimCommandRegistry::AddCommand("bot", "bot [on|off|monkey]", BotCommands::Bot);
}

}  // namespace Lumo::Bot
