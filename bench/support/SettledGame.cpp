/*
 * Starts an offscreen game on the wanted screen and steps its world until it has settled, then
 * keeps it for later calls. The game and the screen it shows live in function statics, so
 * benchmarks asking for the same screen share one running game. SetUpBench registers the
 * components and systems, and has to run before a world is opened.
 */
#include "SettledGame.h"

#include "BenchMain.h"
#include "engine/driver/SimDriver.h"
#include "engine/scene/World.h"
#include "engine/setup/EngineSetup.h"
#include "game/setup/GameSetup.h"
#include "render/RenderSetup.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

namespace Bench {

Engine::GameApp& SettledGame::Open(Screen screen) {
    static std::unique_ptr<Engine::GameApp> app;
    static Screen open = Screen::LargestLevel;
    // The cached game comes back as earlier callers left it; it is neither restarted nor settled
    // again.
    if (app && open == screen) return *app;
    // Destroys the old game first; assigning the new one directly would build it while the old
    // still existed.
    app.reset();
    // The last argument 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const int level = screen == Screen::LargestLevel ? 59 : 12;
    const std::string prefs =
        (std::filesystem::temp_directory_path() / ("lumopark-bench-" + std::to_string(level) + ".prefs")).string();
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // game opens it.
    std::ofstream(prefs) << "{\"format\":\"lumopark-prefs\",\"version\":1,\"ints\":{\"LVLPRGRS\":" << level
                         << ",\"RoadLevel\":" << level << "},\"strings\":{}}\n";
    Engine::GameOptions options;
    options.common.assetsDir = LUMO_BENCH_ASSETS;
    options.common.prefsFile = prefs;
    options.common.seed = 1;
    if (screen == Screen::LargestLevel) options.common.sceneFile = LUMO_BENCH_ASSETS "/scenes/Level_59.json";
    options.offscreen = true;
    app = std::make_unique<Engine::GameApp>(options);
    std::string error;
    if (!app->Start(error)) {
        std::cerr << "SettledGame: " << error << "\n";
        std::exit(1);
    }
    for (double t = 0.0; t < kSettleSeconds; t += Engine::SimDriver::kFrame)
        app->GetWorld().Process(Engine::SimDriver::kFrame);
    open = screen;
    return *app;
}

}  // namespace Bench

// The programs built on a settled game contain what the game itself does.
void SetUpBench() {
    Engine::RegisterEngineComponents();
    Lumo::RegisterGameComponents();
    Engine::InstallEngineSystems();
    Lumo::InstallGameSystems();
    Engine::InstallRenderSystems();
}
