/*
 * Turns driver command words into queued pointer events and steps the world so that they take
 * effect. Each command checks its arguments first and raises SimError before queueing anything, so
 * a rejected command neither moves time nor leaves a stray press behind. Tap and TapXY differ only
 * in how they find the screen point and share TapAt; Drag queues and steps frame by frame itself.
 * Replies are built after a step, because PointerInput knows what a press hit only once the frame
 * has handled it.
 */
#include "engine/input/PointerCommands.h"

#include "engine/camera/Camera.h"
#include "engine/driver/SimCommandRegistry.h"
#include "engine/driver/SimDriver.h"
#include "engine/driver/SimError.h"
#include "engine/input/PointerInput.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPaths.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Engine {

namespace {

float ParseCoordinate(const std::string& text, const char* what) {
    try {
        std::size_t used = 0;
        const double v = std::stod(text, &used);
        // std::stod stops at the first character it cannot use, so "12abc" gives 12 with used = 2;
        // comparing with the full length rejects it. The throw lands in the catch below, which
        // also turns stod's own failures, such as empty text, into a SimError.
        if (used != text.size() || !std::isfinite(v)) throw std::invalid_argument(text);
        return static_cast<float>(v);
    } catch (const std::exception&) {
        throw SimError(std::string(what) + " must be a number, got \"" + text + "\"");
    }
}

glm::vec2 ParseReferencePoint(const std::string& x, const std::string& y, const char* xName, const char* yName) {
    const glm::vec2 p(ParseCoordinate(x, xName), ParseCoordinate(y, yName));
    // The edges are included: 1080 1920 is accepted, 1080.5 0 is not.
    if (p.x < 0.0f || p.x > PointerInput::kDefaultWidth || p.y < 0.0f || p.y > PointerInput::kDefaultHeight) {
        std::ostringstream out;
        out << "point (" << x << ", " << y << ") lies outside the " << PointerInput::kDefaultWidth << " x "
            << PointerInput::kDefaultHeight << " layout";
        throw SimError(out.str());
    }
    return p;
}

nlohmann::json Reply(SimDriver& driver, const glm::vec2& screenPx) {
    World& world = driver.GetWorld();
    // Null when the press met no collider, and also when the object it met no longer exists after
    // the frame.
    GameObject* hit = world.System<PointerInput>().LastPressTarget();
    return {{"time", world.Time()},
            {"frame", world.FrameCount()},
            {"screen", nlohmann::json::array({screenPx.x, screenPx.y})},
            {"hit", hit ? nlohmann::json(ObjectPaths::UniquePath(*hit)) : nlohmann::json(nullptr)}};
}

nlohmann::json TapAt(SimDriver& driver, const glm::vec2& screenPx) {
    PointerInput& input = driver.GetWorld().System<PointerInput>();
    input.Press(screenPx);
    input.Release(screenPx);
    // Both events are already queued in press, release order, so this single frame handles the
    // whole tap.
    driver.StepFrame();
    return Reply(driver, screenPx);
}

}  // namespace

nlohmann::json PointerCommands::Tap(SimDriver& driver, const std::vector<std::string>& words) {
    if (words.size() != 2) throw SimError("usage: tap PATH");
    GameObject& object = driver.Resolve(words[1]);
    if (!object.ActiveInHierarchy()) throw SimError("object \"" + words[1] + "\" is hidden");
    const Collider* collider = object.GetComponent<Collider>();
    if (!collider) throw SimError("object \"" + words[1] + "\" has no collider");
    World& world = driver.GetWorld();
    const Camera* camera = Camera::Main(world);
    if (!camera) throw SimError("the scene has no shown camera");
    const PointerInput& input = world.System<PointerInput>();
    const glm::vec2 screen = input.ScreenSize();
    const glm::vec3 p = camera->WorldToScreenPoint(collider->WorldBox().center, screen);
    // A point behind the camera can still project to x and y inside the screen, so depth is
    // checked before the bounds.
    if (p.z <= camera->nearClipPlane) throw SimError("object \"" + words[1] + "\" is not in front of the camera");
    if (p.x < 0.0f || p.x > screen.x || p.y < 0.0f || p.y > screen.y) {
        std::ostringstream out;
        out << "object \"" << words[1] << "\" is off screen at (" << p.x << ", " << p.y << ")";
        throw SimError(out.str());
    }
    return TapAt(driver, glm::vec2(p));
}

nlohmann::json PointerCommands::TapXY(SimDriver& driver, const std::vector<std::string>& words) {
    if (words.size() != 3) throw SimError("usage: tapxy X Y");
    const glm::vec2 reference = ParseReferencePoint(words[1], words[2], "X", "Y");
    return TapAt(driver, driver.GetWorld().System<PointerInput>().ReferenceToScreen(reference));
}

nlohmann::json PointerCommands::Drag(SimDriver& driver, const std::vector<std::string>& words) {
    if (words.size() != 6) throw SimError("usage: drag X1 Y1 X2 Y2 SECONDS");
    const glm::vec2 from = ParseReferencePoint(words[1], words[2], "X1", "Y1");
    const glm::vec2 to = ParseReferencePoint(words[3], words[4], "X2", "Y2");
    // As long as a step may be, so a typo cannot hang a run nor overflow the frame count.
    const double seconds = SimDriver::ParseSeconds(words[5]);
    PointerInput& input = driver.GetWorld().System<PointerInput>();
    const glm::vec2 start = input.ReferenceToScreen(from);
    const glm::vec2 end = input.ReferenceToScreen(to);
    // SECONDS of 0.5 gives 60 move frames, 61 with the press frame. SECONDS of 0 still gives one,
    // so the loop below runs and the release is always queued.
    const long frames = std::max(1L, std::lround(seconds / SimDriver::kFrame));
    input.Press(start);
    driver.StepFrame();
    // Taken right after the press frame, so "hit" names the pressed object even if the rest of the
    // drag destroys it.
    nlohmann::json reply = Reply(driver, start);
    for (long k = 1; k <= frames; ++k) {
        // Counting from 1 makes t end at exactly 1: with 4 frames the moves lie at 0.25, 0.5, 0.75
        // and 1.
        const float t = static_cast<float>(k) / static_cast<float>(frames);
        input.Move(start + (end - start) * t);
        // Queued after the last move, so the same frame handles the move first and then the
        // release.
        if (k == frames) input.Release(end);
        driver.StepFrame();
    }
    // Time and frame are brought up to the end of the drag; "screen" and "hit" keep describing the
    // press.
    reply["time"] = driver.GetWorld().Time();
    reply["frame"] = driver.GetWorld().FrameCount();
    return reply;
}

}  // namespace Engine
