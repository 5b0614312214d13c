#pragma once

#include "engine/driver/FramePacer.h"
#include "platform/web/FrameTimes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class PageProbe;
class Renderer;
class WebCanvas;
class WebInputBridge;
class World;

/// What the page asks of the browser build (its address's query: `?seed=7&stats`).
struct WebOptions {
    /// Run-wide random seed, when given.
    std::optional<std::uint64_t> seed;
    /// Scene file (inside the page's files) to open instead of build index 0.
    std::string sceneFile;
    /// Print frame figures to the console once a second.
    bool stats = false;
    /// Problems with the options, one line each.
    std::vector<std::string> errors;

    /// Parses the arguments the page passes (`--seed 7 --stats`), after the services package
    /// took its own.
    static WebOptions Parse(int argc, char** argv);
};

/// The browser game: the page's canvas, the renderer, sound, touch input and the world, run one
/// frame per animation frame of the browser.
///
/// `Start` opens the WebGL 2 context, the renderer with the page's font, the sound (the game
/// goes on silent, with one log line, when there is none), the settings in the browser's local
/// storage and the first scene. `Tick` is the browser's animation-frame callback: it follows the
/// canvas's size and, when a frame is due, runs the world's frame and draws it, with the step a
/// FramePacer gives (a hidden tab does not jump the game ahead when it comes back). While the
/// world is quiet and the canvas keeps its size, no frame is due: nothing is drawn and the
/// canvas keeps its picture, until input arrives or the quiet span ends. After the first frame
/// is drawn the page's `window.lumoReady` turns true.
class WebApp {
public:
    /// Folder of the page's files holding the assets.
    static constexpr const char* kAssetsDir = "/assets";
    /// The page's font (a subset holding the game's glyphs).
    static constexpr const char* kFontFile = "/fonts/LumoPark.ttf";

    /// A game with the given options; nothing opens before Start.
    explicit WebApp(WebOptions options);
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    /// Opens everything; false and `error` set when the game cannot start.
    bool Start(std::string& error);
    /// One animation frame of the browser, at `nowSeconds` on the page's clock.
    void Tick(double nowSeconds);
    /// One frame of `dt` seconds.
    void Frame(double dt);

    /// The world.
    World& GetWorld() { return *world; }
    /// The canvas.
    WebCanvas& Canvas() { return *canvas; }
    /// The touch and mouse input.
    WebInputBridge& Input() { return *input; }
    /// Frame figures.
    const FrameTimes& Times() const { return times; }
    /// The page's window onto the running game.
    PageProbe& Probe() { return *probe; }

private:
    WebOptions options;
    std::unique_ptr<WebCanvas> canvas;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<World> world;
    std::unique_ptr<WebInputBridge> input;
    std::unique_ptr<PageProbe> probe;
    FrameTimes times;
    FramePacer pacer;
    bool ticked = false;
    bool announced = false;
};

}  // namespace Engine
