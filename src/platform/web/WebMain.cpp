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
// The sound package while its clips are being filled.
std::unique_ptr<Engine::SoundPackage> arriving;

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

int argumentCount = 0;
char** arguments = nullptr;

// The game's start before WebApp's own steps, one per turn of the loop: emscripten runs the
// constructors and main in the task after the preloaded files are written, so main only starts
// the loop and the options and registrations come in frames of their own.
bool Begin(int frame, std::string& error) {
    if (frame == 0) {
        argumentCount = PublicComponentCenter::ServicesSettings::TakeArguments(argumentCount, arguments);
        return true;
    }
    // The module compiles each function on its first call, so registering costs its first
    // calls' compilation too: the engine's and the game's registrations come in a turn per part.
    int turn = frame - 1;
    if (turn < Engine::kEngineRegistrationParts) {
        Engine::RegisterEngineComponentsPart(turn);
        return true;
    }
    turn -= Engine::kEngineRegistrationParts;
    if (turn < Lumo::kGameRegistrationParts) {
        Lumo::RegisterGameComponentsPart(turn);
        return true;
    }
    if (turn == Lumo::kGameRegistrationParts) {
        Engine::InstallEngineSystems();
        Lumo::InstallGameSystems();
        Engine::InstallRenderSystems();
        return true;
    }
    Engine::WebOptions options = Engine::WebOptions::Parse(argumentCount, arguments);
    for (const auto& e : PublicComponentCenter::ServicesSettings::ArgumentErrors()) options.errors.push_back(e);
    if (!options.errors.empty()) {
        error = options.errors.front();
        for (std::size_t i = 1; i < options.errors.size(); ++i) error += "; " + options.errors[i];
        return false;
    }
    app = std::make_unique<Engine::WebApp>(std::move(options));
    return true;
}

// One turn of the loop: the next start-up step or a frame of the game; a failure ends the loop.
void Tick(void*) {
    static int frame = 0;
    static bool paced = false;
    std::string error;
    const bool ok = app ? app->Tick(emscripten_get_now() / 1000.0, error) : Begin(frame++, error);
    console->Forward();
    // The start-up steps run as tasks one after another (the page paints and takes input
    // between them), not one per animation frame; the game's frames keep the animation frames.
    if (ok && !paced && app && !app->Starting()) {
        paced = true;
        emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    }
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
/// `size` bytes at `bytes`; 1 when it is the package, whose clips lumo_sounds_next then fills, 0
/// when it is not (said on the log: the game plays on silent).
EMSCRIPTEN_KEEPALIVE int lumo_sounds(const std::uint8_t* bytes, std::size_t size) {
    std::string error = "the game has not started";
    arriving = std::make_unique<Engine::SoundPackage>();
    const bool taken = app && app->HasWorld() && arriving->Take(bytes, size, app->GetWorld(), error);
    if (!taken) {
        arriving.reset();
        Engine::Log::Warning("lumopark: the sounds cannot be played: " + error);
    }
    console->Forward();
    return taken ? 1 : 0;
}

/// Fills the next clip from the package taken (one per task, so its arrival is no long task in
/// play); 1 while clips are left, 0 once every one is filled.
EMSCRIPTEN_KEEPALIVE int lumo_sounds_next() {
    const bool more = arriving && app && app->HasWorld() && arriving->FillNext(app->GetWorld());
    if (!more) arriving.reset();
    console->Forward();
    return more ? 1 : 0;
}

}  // extern "C"

int main(int argc, char** argv) {
    console = std::make_unique<Engine::ConsoleLog>();
    argumentCount = argc;
    arguments = argv;
    emscripten_set_main_loop_arg(Tick, nullptr, 0, EM_FALSE);
    emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    return 0;
}
