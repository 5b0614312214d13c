#pragma once

#include "platform/FrameTimes.h"
#include "platform/GameOptions.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class Renderer;
class SdlInputBridge;
class SdlWindow;
class World;

/// The desktop game: SDL window, renderer, sound, pointer input and the world, run frame by frame.
///
/// `Start` (the shells' shared GameStart sequence) opens the window and GL context, the renderer with its font, the
/// sound device (the game goes on silent, with one log line, when there is none or when running offscreen) and the
/// first scene (build index 0, or the scene file given). `Run` plays the driver script if one was given and then runs
/// frames until the window is closed, or until the capture time is reached. A frame handles SDL's events, runs the
/// world's frame and draws it; while the world is quiet the real-time loop runs no frames at all, so nothing is drawn
/// or presented.
class GameApp {
public:
    /// A game with the given options; nothing opens before Start.
    explicit GameApp(GameOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    /// Opens everything; false and `error` set when the game cannot start.
    bool Start(std::string& error);
    /// Runs the script and the frames; returns the process exit code.
    int Run();
    /// Runs the driver script given by --script; false and `error` set when a command fails.
    bool RunScript(std::string& error);
    /// One frame of `dt` seconds; false once the game should stop.
    bool Frame(double dt);
    /// Seconds from now in which no frame is needed: the world's quiet span, cut short by the
    /// capture time.
    double QuietFor() const;

    /// The world.
    World& GetWorld() { return *world; }
    /// The renderer.
    Renderer& GetRenderer() { return *renderer; }
    /// The window.
    SdlWindow& Window() { return *window; }
    /// Exit code decided so far (non-zero after a failed capture).
    int ExitCode() const { return exitCode; }

private:
    bool Capture();

    GameOptions options;
    bool sdlStarted = false;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<World> world;
    std::unique_ptr<SdlInputBridge> bridge;
    bool quit = false;
    int exitCode = 0;
    FrameTimes times;
};

}  // namespace Engine
