/*
 * Turns the words of a `bot` command into calls on the world's BotPlayer and replies with its
 * status after the change. words[0] is the command itself, so a single word changes nothing and
 * just reports.
 */
#include "bot/BotCommands.h"

#include "bot/BotPlayer.h"
#include "engine/driver/SimCommandRegistry.h"
#include "engine/driver/SimDriver.h"
#include "engine/driver/SimError.h"
#include "engine/random/SeedSource.h"
#include "engine/scene/World.h"

namespace Lumo::Bot {

nlohmann::json BotCommands::Bot(Engine::SimDriver& driver, const std::vector<std::string>& words) {
    if (words.size() > 2 || (words.size() == 2 && words[1] != "on" && words[1] != "off" && words[1] != "monkey"))
        throw Engine::SimError("usage: bot [on|off|monkey]");
    BotPlayer& bot = driver.GetWorld().System<BotPlayer>();
    if (words.size() == 2 && words[1] == "monkey")
        bot.StartMonkey(MonkeySeed());
    else if (words.size() == 2)
        bot.SetEnabled(words[1] == "on");
    return {{"bot", bot.Status()}};
}

// With a run seed, repeated monkey starts get the same seed and so restart from the same point.
std::uint64_t BotCommands::MonkeySeed() {
    // Drawing from the run's own generator would change what the game draws after it.
    if (const std::optional<std::uint64_t> seed = Engine::SeedSource::RunSeed()) return *seed;
    return Engine::SeedSource::NextSeed();
}

}  // namespace Lumo::Bot
