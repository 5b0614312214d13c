// lumopark-sim: the headless front door for scenario tests, level checks and bots. Reads one
// command per line from stdin and answers each with one JSON line (see docs/sim.md).

#include "bot/BotCommands.h"
#include "bot/BotPlayer.h"
#include "bot/BotSetup.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/driver/LaunchOptions.h"
#include "engine/driver/SimDriver.h"
#include "engine/log/Log.h"
#include "engine/random/SeedSource.h"
#include "engine/scene/World.h"
#include "services/ServicesSettings.h"

#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    argc = PublicComponentCenter::ServicesSettings::TakeArguments(argc, argv);
    Engine::LaunchOptions options = Engine::LaunchOptions::Parse(argc, argv);
    for (const auto& e : PublicComponentCenter::ServicesSettings::ArgumentErrors()) options.errors.push_back(e);
    // `--bot` plays to win; `--bot monkey` plays at random and checks the levels' invariants.
    std::string bot;
    for (auto arg = options.rest.begin(); arg != options.rest.end(); ++arg) {
        if (*arg != "--bot") continue;
        const bool monkey = std::next(arg) != options.rest.end() && *std::next(arg) == "monkey";
        bot = monkey ? "monkey" : "plan";
        options.rest.erase(arg, std::next(arg, monkey ? 2 : 1));
        break;
    }
    for (const auto& arg : options.rest) options.errors.push_back("unknown option \"" + arg + "\"");
    if (!options.errors.empty()) {
        for (const auto& e : options.errors) std::cerr << "lumopark-sim: " << e << "\n";
        std::cerr << "usage: lumopark-sim [--assets DIR] [--prefs FILE] [--seed N] [--scene-file FILE] "
                     "[--bot [monkey]]\n";
        return 2;
    }
    // A monkey run names its seed in its error lines, so it always has one.
    if (!options.seed && bot == "monkey") options.seed = Engine::SeedSource::NextSeed();
    if (options.seed) Engine::SeedSource::SetSeed(*options.seed);
    Engine::Log::SetEcho(false);
    Lumo::Bot::SetUpBotProgram();

    // Opening the settings may warn about a damaged file: the first reply shows that too.
    const std::size_t logMark = Engine::Log::Count();
    Engine::World world({options.assetsDir, options.prefsFile});
    // Replies list the sounds played since the previous reply.
    world.System<Engine::Audio>().SetOutput(std::make_unique<Engine::RecordingAudioOutput>());
    // The driver exists before the first scene wakes, so the first reply carries its log lines.
    Engine::SimDriver driver(world, logMark);
    std::vector<std::string> errors =
        !options.sceneFile.empty() ? world.LoadSceneFileNow(options.sceneFile) : world.LoadSceneNow(0);
    if (!errors.empty()) {
        for (const auto& e : errors) std::cerr << "lumopark-sim: " << e << "\n";
        return 1;
    }
    // The bot player is a system of this program's worlds; the flag only switches it on.
    if (bot == "plan") world.System<Lumo::Bot::BotPlayer>().SetEnabled(true);
    if (bot == "monkey") world.System<Lumo::Bot::BotPlayer>().StartMonkey(Lumo::Bot::BotCommands::MonkeySeed());

    std::string line;
    while (!driver.QuitRequested() && std::getline(std::cin, line)) {
        std::string reply = driver.Execute(line);
        if (!reply.empty()) std::cout << reply << std::endl;
    }
    return 0;
}
