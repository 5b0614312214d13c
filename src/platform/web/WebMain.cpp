// lumopark.html: the game in a browser page, started at build index 0.

#include "engine/audio/SoundPackage.h"
#include "engine/log/Log.h"
#include "engine/setup/EngineSetup.h"
#include "game/setup/GameSetup.h"
#include "platform/web/ConsoleLog.h"
#include "platform/web/PageProbe.h"
#include "platform/web/WebApp.h"
#include "render/RenderSetup.h"
#include "services/ServicesSettings.h"

#include <cstddef>
#include <cstdint>
#include <emscripten/emscripten.h>
#include <memory>
#include <string>

namespace {

// The page keeps the game for as long as it is open; main returns into the browser's loop.
std::unique_ptr<Engine::WebApp> app;
// Made first thing in main, so every line of the start reaches the console at its level.
std::unique_ptr<Engine::ConsoleLog> console;

// clang-format off
EM_JS(void, lumo_show_failure, (const char* text), {
    var message = UTF8ToString(text);
    window.lumoError = message;
    if (typeof window.lumoShowFailure === "function") window.lumoShowFailure(message);
});
// clang-format on

void Fail(const std::string& text) {
    Engine::Log::Error("lumopark: " + text);
    console->Forward();
    lumo_show_failure(text.c_str());
}

// One animation frame: the next start-up step or a frame of the game; a failure ends the loop.
void Tick(void*) {
    std::string error;
    const bool ok = app->Tick(emscripten_get_now() / 1000.0, error);
    console->Forward();
    if (ok) return;
    emscripten_cancel_main_loop();
    Fail(error);
}

}  // namespace

extern "C" {

/// Answers one page-probe command line with a JSON text (see PageProbe); valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* lumo_probe(const char* line) {
    static std::string answer;
    if (!app || !app->HasWorld() || !line) {
        answer = R"({"ok": false, "error": "the game has not started"})";
    } else {
        answer = app->Probe().Answer(line).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return answer.c_str();
}

/// Takes the sound package the page fetched after the first playable frame (SoundPackage), its
/// `size` bytes at `bytes`; 1 when its sounds are in, 0 when they cannot be (said on the log: the
/// game plays on silent).
EMSCRIPTEN_KEEPALIVE int lumo_sounds(const std::uint8_t* bytes, std::size_t size) {
    std::string error = "the game has not started";
    const bool unpacked = app && app->HasWorld() && Engine::SoundPackage::Unpack(bytes, size, app->GetWorld(), error);
    if (!unpacked) Engine::Log::Warning("lumopark: the sounds cannot be played: " + error);
    console->Forward();
    return unpacked ? 1 : 0;
}

}  // extern "C"

int main(int argc, char** argv) {
    console = std::make_unique<Engine::ConsoleLog>();
    argc = PublicComponentCenter::ServicesSettings::TakeArguments(argc, argv);
    Engine::WebOptions options = Engine::WebOptions::Parse(argc, argv);
    for (const auto& e : PublicComponentCenter::ServicesSettings::ArgumentErrors()) options.errors.push_back(e);
    if (!options.errors.empty()) {
        std::string text = options.errors.front();
        for (std::size_t i = 1; i < options.errors.size(); ++i) text += "; " + options.errors[i];
        Fail(text);
        return 2;
    }
    Engine::RegisterEngineComponents();
    Lumo::RegisterGameComponents();
    Engine::InstallEngineSystems();
    Lumo::InstallGameSystems();
    Engine::InstallRenderSystems();
    app = std::make_unique<Engine::WebApp>(std::move(options));
    // The game is built over the first animation frames, one step each (WebApp).
    emscripten_set_main_loop_arg(Tick, nullptr, 0, EM_FALSE);
    return 0;
}
