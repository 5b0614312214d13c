#include "bot/BotCommands.h"

#include "bot/BotPlayer.h"
#include "engine/driver/SimCommandRegistry.h"
#include "engine/driver/SimDriver.h"
#include "engine/driver/SimError.h"
#include "engine/scene/World.h"

namespace Lumo::Bot {

nlohmann::json BotCommands::Bot(Engine::SimDriver& driver, const std::vector<std::string>& words) {
    if (words.size() > 2 || (words.size() == 2 && words[1] != "on" && words[1] != "off"))
        throw Engine::SimError("usage: bot [on|off]");
    BotPlayer& bot = driver.GetWorld().System<BotPlayer>();
    if (words.size() == 2) bot.SetEnabled(words[1] == "on");
    return {{"bot", bot.Status()}};
}

}  // namespace Lumo::Bot
