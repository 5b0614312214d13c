// lumopark: the game in a desktop window (or offscreen for captures), started at build index 0.

#include "engine/setup/EngineSetup.h"
#include "game/setup/GameSetup.h"
#include "platform/GameApp.h"
#include "platform/GameOptions.h"
#include "render/RenderSetup.h"
#include "services/ServicesSettings.h"

#include <iostream>

int main(int argc, char** argv) {
    // Runs before Parse, which would report the arguments taken here as unknown options. The
    // returned count replaces argc.
    argc = PublicComponentCenter::ServicesSettings::TakeArguments(argc, argv);
    Engine::GameOptions options = Engine::GameOptions::Parse(argc, argv);
    for (const auto& e : PublicComponentCenter::ServicesSettings::ArgumentErrors()) options.errors.push_back(e);
    if (!options.errors.empty()) {
        for (const auto& e : options.errors) std::cerr << "lumopark: " << e << "\n";
        std::cerr << Engine::GameOptions::Usage() << "\n";
        // Bad arguments exit with 2, a failed start with 1.
        return 2;
    }
    // Components and systems are set up before Start, which builds the world and loads the first
    // scene.
    Engine::RegisterEngineComponents();
    Lumo::RegisterGameComponents();
    Engine::InstallEngineSystems();
    Lumo::InstallGameSystems();
    Engine::InstallRenderSystems();
    Engine::GameApp app(std::move(options));
    std::string error;
    if (!app.Start(error)) {
        std::cerr << "lumopark: " << error << "\n";
        return 1;
    }
    // On return, the destructor of `app` closes the game.
    return app.Run();
}
