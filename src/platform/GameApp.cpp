/*
 * Runs the desktop game from start to exit. Start hands GameStart lambdas that open SDL and the
 * window, and gets the renderer and world back in its own members. Run then plays the script, if
 * any, and gives Frame to a fixed or real-time loop. A frame passes events to the bridge, advances
 * the world, draws it, captures if asked, and swaps. The quit flag or the `--at` time ends the
 * loop. Start must succeed before Run, since frames use the objects it creates.
 */
#include "platform/GameApp.h"

#include "engine/driver/SimDriver.h"
#include "engine/input/PointerInput.h"
#include "engine/scene/World.h"
#include "platform/FrameLoop.h"
#include "platform/GameStart.h"
#include "platform/MixerAudioOutput.h"
#include "platform/SdlInputBridge.h"
#include "platform/SdlWindow.h"
#include "render/PngWriter.h"
#include "render/Renderer.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace Engine {

namespace {

// Turns two performance counter readings into seconds. `to` must not be the earlier one: the ticks
// are unsigned, so the difference would wrap.
double Seconds(Uint64 from, Uint64 to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

GameApp::GameApp(GameOptions o) : options(std::move(o)) {}

GameApp::~GameApp() {
    // The world's sound output and the renderer's GL objects must go before the device and context.
    world.reset();
    renderer.reset();
    bridge.reset();
    window.reset();
    // After a failed Start some of these pointers are still null, and resetting them does nothing.
    // SDL is shut down last, and only if SDL_Init succeeded.
    if (sdlStarted) SDL_Quit();
}

bool GameApp::Start(std::string& error) {
    GameStart::Steps steps;
    steps.font = options.font;
    steps.openSurface = [this](GlDialect& dialect, std::string& why) {
        SdlInputBridge::ConfigureHints();
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            why = std::string("cannot start SDL video: ") + SDL_GetError();
            return false;
        }
        // Set before the window opens, so the destructor shuts SDL down even when Open fails.
        sdlStarted = true;
        WindowSettings settings;
        settings.width = options.width;
        settings.height = options.height;
        settings.hidden = options.offscreen;
        settings.forceCore = options.glCore;
        window = std::make_unique<SdlWindow>();
        if (!window->Open(settings, why)) return false;
        dialect = window->Dialect();
        return true;
    };
    steps.glLoader = &SdlWindow::GetProcAddress;
    // Called only after the surface step has created the window.
    steps.surfaceName = [this] { return window->Description(); };
    steps.samples = [this] { return options.samples; };
    // The window has the depth and alpha the frame needs (SdlWindow), and captures read it
    // before the swap.
    steps.drawToWindow = true;
    steps.seed = options.common.seed;
    steps.world = WorldOptions{options.common.assetsDir, options.common.prefsFile};
    // GameStart calls this after the last part of the world is built. The renderer step has passed
    // by then, so the window and renderer can be used here.
    steps.attach = [this](World& w) {
        if (options.stats)
            std::printf("lumopark: drawing with %s%s, %d samples per pixel\n", window->Description().c_str(),
                        window->Vsync() ? ", vsync" : "", renderer->Samples());
        bridge = std::make_unique<SdlInputBridge>(*window, w.System<PointerInput>());
        bridge->UpdateScreenSize();
    };
    // Offscreen captures are silent and say nothing about it.
    if (!options.offscreen) steps.openSound = [](std::string& why) { return MixerAudioOutput::Open(why); };
    steps.sceneFile = options.common.sceneFile;
    if (!GameStart(std::move(steps), renderer, world).RunAll(error)) return false;
    // Waits for RunAll, because the renderer does not exist earlier and its first init part makes
    // its own choice about instances.
    if (options.expandInstances) renderer->SetExpandInstances(true);
    return true;
}

bool GameApp::RunScript(std::string& error) {
    if (options.script.empty()) return true;
    std::ifstream in(options.script);
    if (!in) {
        error = "cannot read the script \"" + options.script + "\"";
        return false;
    }
    SimDriver driver(*world);
    std::string line;
    // Each line read is counted, those with an empty reply too, so a failure on the third line is
    // reported as "FILE:3: ...". Quit is tested before reading, so no line after a quit runs.
    for (int number = 1; !driver.QuitRequested() && std::getline(in, line); ++number) {
        std::string reply = driver.Execute(line);
        if (reply.empty()) continue;
        // Parsing with exceptions off turns a reply that is not JSON into a value that is not an
        // object; the raw reply then becomes the error text.
        nlohmann::json j = nlohmann::json::parse(reply, nullptr, false);
        if (j.is_object() && j.value("ok", false)) continue;
        std::string why = j.is_object() ? j.value("error", std::string("failed")) : reply;
        error = options.script + ":" + std::to_string(number) + ": " + why;
        return false;
    }
    // Makes the next Frame return false before it updates or draws anything.
    if (driver.QuitRequested()) quit = true;
    return true;
}

bool GameApp::Capture() {
    const glm::ivec2 size = renderer->FrameSize();
    std::string error;
    if (!PngWriter::Write(options.screenshot, size.x, size.y, renderer->Capture(), error)) {
        std::cerr << "lumopark: " << error << "\n";
        return false;
    }
    std::cout << "lumopark: wrote " << options.screenshot << " (" << size.x << "x" << size.y << ") at " << world->Time()
              << " s" << std::endl;
    return true;
}

bool GameApp::Frame(double dt) {
    if (quit) return false;
    SDL_Event e;
    // The queue is emptied even after SDL_QUIT, and the bridge sees that event too. The world is
    // not advanced once quit is set.
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit = true;
        bridge->Handle(e);
    }
    if (quit) return false;

    const Uint64 t0 = SDL_GetPerformanceCounter();
    world->Process(dt);
    const Uint64 t1 = SDL_GetPerformanceCounter();
    FrameStats stats = renderer->Render(*world, window->DrawableSize());
    const Uint64 t2 = SDL_GetPerformanceCounter();
    // Add stands first in the condition so that windows are summed without `--stats` too; the
    // option only decides on printing.
    if (times.Add(dt, Seconds(t0, t1), Seconds(t1, t2), stats.drawCalls, stats.triangles) && options.stats) {
        std::printf("%s\n", times.Line().c_str());
        std::fflush(stdout);
    }

    // The capture reads the frame before it is shown, as the window's buffer may be undefined
    // after a swap. The last frame is presented too, so `--at 0` measures the start up to the
    // first frame shown.
    const bool last = options.at && world->Time() + 1e-9 >= *options.at;
    // Summed steps can land a hair under the `--at` time, and the 1e-9 above keeps that from
    // costing one more frame. A failed capture sets the exit code, but the loop ends all the same.
    if (last && !options.screenshot.empty() && !Capture()) exitCode = 1;
    window->Swap();
    return !last;
}

// With `--at 10`, a world time of 8 and a quiet span of 5, this gives 2, so the loop wakes for the
// final frame. Past the capture time it gives 0, not a negative span.
double GameApp::QuietFor() const {
    const double quiet = world->QuietFor();
    return options.at ? std::min(quiet, std::max(*options.at - world->Time(), 0.0)) : quiet;
}

int GameApp::Run() {
    std::string error;
    if (!RunScript(error)) {
        std::cerr << "lumopark: " << error << "\n";
        return 1;
    }
    auto frame = [this](double dt) { return Frame(dt); };
    if (options.offscreen)
        FrameLoop::RunFixed(SimDriver::kFrame, frame);
    else
        FrameLoop::RunRealTime(
            frame, [this] { return QuietFor(); }, [this] { return world->targetFrameRate; });
    return exitCode;
}

}  // namespace Engine
