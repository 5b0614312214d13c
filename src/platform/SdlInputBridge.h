#pragma once

#include <cstdint>
#include <glm/glm.hpp>

union SDL_Event;

namespace Engine {

class PointerInput;
class SdlWindow;

/// Turns SDL's mouse and touch events into the engine's pointer presses, releases and moves.
///
/// Coordinates become drawable pixels with the origin at the bottom-left corner, as the engine
/// counts screen points. Mouse events that SDL synthesises from touches (and touches it
/// synthesises from the mouse) are dropped, so one tap is one press whichever way it arrives.
/// Only the left mouse button and the first finger down act as the pointer; a second finger
/// touching while the first is down is ignored until the first lifts.
class SdlInputBridge {
public:
    /// Feeds `input`, measuring against `window`.
    SdlInputBridge(SdlWindow& window, PointerInput& input);

    /// Sets SDL's hints so it does not turn mouse clicks into touches (call before SDL_Init).
    static void ConfigureHints();
    /// Handles one event; returns true when it was a pointer event.
    bool Handle(const SDL_Event& event);
    /// Tells the pointer layer the current drawable size (on start and after a resize).
    void UpdateScreenSize();

    /// Converts window points (top-left origin) to drawable pixels (bottom-left origin).
    glm::vec2 FromWindowPoints(float x, float y) const;
    /// Converts a touch position normalised to the window (top-left origin) to drawable pixels.
    glm::vec2 FromNormalised(float x, float y) const;

private:
    SdlWindow& window;
    PointerInput& input;
    bool mouseDown = false;
    bool fingerDown = false;
    std::int64_t finger = 0;
};

}  // namespace Engine
