#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace Engine {

class SimDriver;
class WebApp;

/// The page's read-only window onto the running game, for the browser test and for a developer
/// at the browser's console (`lumo.probe("state")`).
///
/// It answers one command line with one JSON object, `{"ok": true, ...}` or `{"ok": false,
/// "error": ...}`, and never changes the game: time moves only with the browser's frames, and
/// taps come only from real touch or mouse events.
/// - `state`: "ready", "scene" (name, build index), "frame", "time", "presses" and "releases"
///   passed to the engine, "hit" (the object whose collider the last press met, or null),
///   "canvas" (CSS and drawing-buffer size), "frames" (the last second's frame figures), "audio"
///   (the audio context's state), "sounds" ("waiting": loaded clips whose samples are still in
///   the sound package on its way, "started": sounds the output started), "gpu" ("lost" now, "rebuilds" after lost
///   contexts), "startup" (each start-up step's "step" and "ms") and "prefs" (the settings store).
/// - `point PATH`: where the centre of the collider of the shown object at PATH appears, in CSS
///   pixels from the canvas's top-left corner ("x", "y", "onScreen").
/// - `rect PATH`: the rectangle of the shown UI object at PATH on its canvas, in the same CSS
///   pixels ("x", "y" of the top-left corner, "width", "height").
/// - `dump [PATH]`, `scene`, `prefs`: as the headless driver answers them (docs/sim.md).
class PageProbe {
public:
    /// A probe of `app`'s world.
    explicit PageProbe(WebApp& app);
    ~PageProbe();
    PageProbe(const PageProbe&) = delete;
    PageProbe& operator=(const PageProbe&) = delete;

    /// Answers one command line.
    nlohmann::json Answer(const std::string& line);
    /// Sets the page's `window.lumoReady` and fires its "lumoready" event.
    void AnnounceReady();
    /// True once the first frame was drawn.
    bool Ready() const { return ready; }

private:
    nlohmann::json State();
    nlohmann::json Point(const std::string& path);
    nlohmann::json UiRect(const std::string& path);
    glm::dvec2 ScreenToCss(glm::vec2 screenPx) const;

    WebApp& app;
    std::unique_ptr<SimDriver> driver;
    bool ready = false;
};

}  // namespace Engine
