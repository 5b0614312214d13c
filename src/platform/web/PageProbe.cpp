/*
 * Answers text queries about the running game with JSON, so that a script on the page can follow
 * its state and find where to click. Answer splits the line and either builds the reply here or
 * hands the line to a SimDriver working on the app's own world. State only gathers values, while
 * Point and UiRect look up an object by path and bring its position into CSS pixels through
 * ScreenToCss. Failures inside them are thrown as SimError and become an "ok": false reply in
 * Answer.
 */
#include "platform/web/PageProbe.h"

#include "engine/assets/AssetStore.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/camera/Camera.h"
#include "engine/driver/SimDriver.h"
#include "engine/driver/SimError.h"
#include "engine/input/PointerInput.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPaths.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "platform/web/OpenAlAudioOutput.h"
#include "platform/web/WebApp.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebInputBridge.h"

#include <emscripten/emscripten.h>
#include <sstream>

namespace Engine {

namespace {

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

}  // namespace

PageProbe::PageProbe(WebApp& app) : app(app), driver(std::make_unique<SimDriver>(app.GetWorld())) {}

PageProbe::~PageProbe() = default;

void PageProbe::AnnounceReady() {
    ready = true;
    EM_ASM({
        window.lumoReady = true;
        window.dispatchEvent(new Event("lumoready"));
    });
}

// Checks the number of words only for the queries answered here; dump, scene and prefs reach the
// driver as the whole line, whatever follows the first word. Only SimError is turned into a reply,
// and other exceptions pass through to the caller.
nlohmann::json PageProbe::Answer(const std::string& line) {
    const std::vector<std::string> words = Words(line);
    try {
        if (words.empty()) throw SimError("usage: state | point PATH | rect PATH | dump [PATH] | scene | prefs");
        if (words[0] == "state" && words.size() == 1) return State();
        if (words[0] == "point" && words.size() == 2) return Point(words[1]);
        if (words[0] == "rect" && words.size() == 2) return UiRect(words[1]);
        if (words[0] == "dump" || words[0] == "scene" || words[0] == "prefs") return driver->Run(line);
        throw SimError("the page answers only state, point PATH, rect PATH, dump [PATH], scene and prefs, not \"" +
                       line + "\"");
    } catch (const SimError& e) {
        return {{"ok", false}, {"error", e.what()}};
    }
}

nlohmann::json PageProbe::State() {
    World& world = app.GetWorld();
    const WebCanvas& canvas = app.Canvas();
    const WebInputBridge& input = app.Input();
    const GameObject* hit = world.System<PointerInput>().LastPressTarget();
    nlohmann::json startup = nlohmann::json::array();
    for (const WebApp::StartStep& step : app.StartSteps()) startup.push_back({{"step", step.name}, {"ms", step.ms}});
    // Counts the audio clips whose `pending` flag is still set; the count goes out as
    // sounds.waiting.
    int waiting = 0;
    world.Assets().ForEachFileAsset(
        AudioClip::Kind().name, [&waiting](Asset& clip) { waiting += static_cast<AudioClip&>(clip).pending ? 1 : 0; });
    // The cast gives null when the game runs on another kind of output, and the started count is
    // then reported as 0.
    const auto* output = dynamic_cast<const OpenAlAudioOutput*>(&world.System<Audio>().Output());
    // Braces holding only pairs that begin with a string become JSON objects, whereas two numbers,
    // as in "css", become an array. Adding a string to such a number list could change the shape
    // of the reply.
    return {{"ok", true},
            {"ready", ready},
            {"scene", {{"name", world.ActiveSceneName()}, {"buildIndex", world.ActiveSceneIndex()}}},
            {"frame", world.FrameCount()},
            {"time", world.Time()},
            {"presses", input.Presses()},
            {"releases", input.Releases()},
            {"hit", hit ? nlohmann::json(ObjectPaths::UniquePath(*hit)) : nlohmann::json(nullptr)},
            {"canvas",
             {{"css", {canvas.CssSize().x, canvas.CssSize().y}},
              {"pixels", {canvas.DrawableSize().x, canvas.DrawableSize().y}}}},
            {"frames", app.Times().ToJson()},
            {"audio", OpenAlAudioOutput::PageState()},
            {"sounds", {{"waiting", waiting}, {"started", output ? output->Started() : 0}}},
            {"gpu",
             {{"lost", canvas.Lost()},
              {"rebuilds", app.Rebuilds()},
              {"samples", app.Samples()},
              {"expandsInstances", app.ExpandsInstances()}}},
            {"startup", startup},
            {"prefs", world.Prefs().ToJson()}};
}

// Finds where the centre of an object's collider appears on the page. A hidden object, a missing
// collider or a missing camera is an error, but a point outside the view is not: its coordinates
// are returned with onScreen false.
nlohmann::json PageProbe::Point(const std::string& path) {
    GameObject& object = driver->Resolve(path);
    if (!object.ActiveInHierarchy()) throw SimError("object \"" + path + "\" is hidden");
    const Collider* collider = object.GetComponent<Collider>();
    if (!collider) throw SimError("object \"" + path + "\" has no collider");
    World& world = app.GetWorld();
    const Camera* camera = Camera::Main(world);
    if (!camera) throw SimError("the scene has no shown camera");
    const glm::vec2 screen = world.System<PointerInput>().ScreenSize();
    const glm::vec3 p = camera->WorldToScreenPoint(collider->WorldBox().center, screen);
    const glm::dvec2 at = ScreenToCss(glm::vec2(p));
    const glm::dvec2 css = app.Canvas().CssSize();
    // The depth test is needed because a point behind the camera can still project to coordinates
    // inside the canvas.
    const bool onScreen = p.z > camera->nearClipPlane && at.x >= 0.0 && at.x <= css.x && at.y >= 0.0 && at.y <= css.y;
    return {{"ok", true}, {"x", at.x}, {"y", at.y}, {"onScreen", onScreen}};
}

nlohmann::json PageProbe::UiRect(const std::string& path) {
    GameObject& object = driver->Resolve(path);
    if (!object.ActiveInHierarchy()) throw SimError("object \"" + path + "\" is hidden");
    if (!RectTransform::CanvasOf(object)) throw SimError("object \"" + path + "\" is not on a canvas");
    const glm::vec2 screen = app.GetWorld().System<PointerInput>().ScreenSize();
    const Rect rect = RectTransform::PlacementOf(object).CanvasRect();
    // Both corners are converted before subtracting, so the width and height come out in CSS
    // pixels like the position.
    const glm::dvec2 topLeft = ScreenToCss(UiSystem::CanvasToScreen(rect.min, screen));
    const glm::dvec2 bottomRight = ScreenToCss(UiSystem::CanvasToScreen(rect.max, screen));
    return {{"ok", true},
            {"x", topLeft.x},
            {"y", topLeft.y},
            {"width", bottomRight.x - topLeft.x},
            {"height", bottomRight.y - topLeft.y}};
}

// Undoes the bottom-left origin and the pixel density. On a 1080 x 1920 screen shown at 540 x 960
// CSS pixels, the point (270, 1440) gives x = 270 / 1080 * 540 = 135 and y = (1920 - 1440) / 1920
// * 960 = 240.
glm::dvec2 PageProbe::ScreenToCss(glm::vec2 screenPx) const {
    const glm::vec2 screen = app.GetWorld().System<PointerInput>().ScreenSize();
    const glm::dvec2 css = app.Canvas().CssSize();
    return {screenPx.x / screen.x * css.x, (screen.y - screenPx.y) / screen.y * css.y};
}

}  // namespace Engine
