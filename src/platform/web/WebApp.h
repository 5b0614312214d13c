#pragma once

#include "engine/driver/FramePacer.h"
#include "platform/FrameTimes.h"
#include "platform/GameStart.h"

#include <cstdint>
#include <functional>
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
/// The game is built in steps, one per task of the page, so the page paints and answers between
/// them and its loading bar shows them: the WebGL 2 context; the renderer with the page's font in
/// parts (font and GL, the programs, the meshes, the glyph atlas, the programs' link results); the world in two
/// parts (its scene list; its systems with the settings in the browser's local storage and the input); the asset
/// folders' tables (AssetStore::ReadAhead); the template files listed, then each read in a step and built in the next
/// (they are built once for the whole run, so the first scene's load finds them built); the sound (the game goes on
/// silent, with one log line, when there is none); the first scene; its first update (where its objects start), whose
/// end comes in parts (the level that scene asks for: its file, its objects a few roots at a time, the swap); the first
/// frame's own update; the first frame's lists, pictures and buffers (Renderer::Prepare); the first frame, which only
/// draws. `Tick` is the browser's animation-frame callback: it runs the next step, and once the game is built it
/// follows the canvas's size and, when a frame is due, runs the world's frame and draws it, with the step a FramePacer
/// gives (a hidden tab does not jump the game ahead when it comes back). While the world is quiet and the canvas keeps
/// its size, no frame is due: nothing is drawn and the canvas keeps its picture until input arrives or the quiet span
/// ends. After the first frame is drawn the page's `window.lumoReady` turns true.
///
/// A lost WebGL context drops the renderer (its GL objects went with the context), shows a short
/// notice and holds the world where it is; when the browser gives the context back a new
/// renderer builds every GPU object again (programs, meshes, textures, glyphs, targets) and play
/// goes on from the same state.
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

    /// What one start-up step cost.
    struct StartStep {
        /// The step's name ("context", "renderer: programs", "world", "world: systems",
        /// "asset tables", "template file Car", "template Car", "sound", "scene", "first update", "first update's end",
        /// "first frame's update", "first frame ahead", "first frame").
        std::string name;
        /// Milliseconds it took on the main thread.
        double ms;
    };

    /// One turn of the page's loop, at `nowSeconds` on the page's clock: the next start-up
    /// step while the game is being built, else a frame; false and `error` set when a start-up
    /// step or the rebuild after a lost context failed (the game cannot go on).
    bool Tick(double nowSeconds, std::string& error);
    /// One frame of `dt` seconds (nothing before the game is built or while the GPU is lost). The
    /// first one only draws: its update, of FramePacer::kFirstStep, was a start-up step.
    void Frame(double dt);

    /// True while start-up steps remain.
    bool Starting() const { return steps.size() < plan.size(); }
    /// True once the world and the probe exist (after the third start-up step).
    bool HasWorld() const { return probe != nullptr; }
    /// The start-up steps done so far, with their cost.
    const std::vector<StartStep>& StartSteps() const { return steps; }
    /// Times the renderer was rebuilt after a lost context.
    int Rebuilds() const { return rebuilds; }
    /// Samples per pixel the renderer draws with (0 while there is none).
    int Samples() const;
    /// True while the renderer draws shapes and shadows as expanded copies (a software GPU).
    bool ExpandsInstances() const;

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
    /// One start-up step still to run.
    struct PlannedStep {
        std::string name;
        std::function<bool(std::string& error)> run;
    };

    void PlanStart();
    void PlanTemplates();
    /// Plans `ahead` to run right after the step running now, in their order.
    void PlanNext(const std::vector<PlannedStep>& ahead);
    /// A step of the first frame's work done ahead of it (Renderer::Prepare), which plans the
    /// next one while pieces remain.
    PlannedStep FrameAhead();
    /// A part of the first update's end-of-frame work, which plans a step for the next while
    /// parts remain.
    void EndFirstUpdatePart();
    bool RunStep(std::string& error);
    GameStart::Steps StartSequence();

    WebOptions options;
    std::unique_ptr<WebCanvas> canvas;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<World> world;
    std::unique_ptr<WebInputBridge> input;
    std::unique_ptr<PageProbe> probe;
    FrameTimes times;
    FramePacer pacer;
    bool ticked = false;
    /// The start-up steps before the first frame, in order; `steps` holds those done.
    std::vector<PlannedStep> plan;
    std::vector<StartStep> steps;
    int rebuilds = 0;
    bool announced = false;
    // Declared last: its steps write into the members above.
    GameStart start;
};

}  // namespace Engine
