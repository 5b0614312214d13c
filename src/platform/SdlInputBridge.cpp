/*
 * Translates SDL mouse and touch events into presses, moves and releases on the pointer layer,
 * rescaled to drawable pixels with y growing upwards. Handle lets one device hold the pointer at a
 * time: mouseDown and fingerDown record which one, and the other's events are turned away until it
 * lets go. Both converters ask the window for its size on each call, so no scale is cached here
 * that a resize could leave stale.
 */
#include "platform/SdlInputBridge.h"

#include "engine/input/PointerInput.h"
#include "platform/SdlWindow.h"

#include <SDL.h>

namespace Engine {

SdlInputBridge::SdlInputBridge(SdlWindow& window, PointerInput& input) : window(window), input(input) {}

void SdlInputBridge::ConfigureHints() { SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0"); }

void SdlInputBridge::UpdateScreenSize() { input.SetScreenSize(glm::vec2(window.DrawableSize())); }

glm::vec2 SdlInputBridge::FromWindowPoints(float x, float y) const {
    glm::vec2 points(window.WindowSize());
    glm::vec2 pixels(window.DrawableSize());
    // On a display with two pixels per point, a 960-point window is 1920 pixels high, so a click
    // at y = 100 becomes 1920 - 200 = 1720. A zero size falls back to a scale of 1 instead of
    // dividing by zero.
    glm::vec2 scale(points.x > 0 ? pixels.x / points.x : 1.0f, points.y > 0 ? pixels.y / points.y : 1.0f);
    return {x * scale.x, pixels.y - y * scale.y};
}

glm::vec2 SdlInputBridge::FromNormalised(float x, float y) const {
    glm::vec2 pixels(window.DrawableSize());
    return {x * pixels.x, (1.0f - y) * pixels.y};
}

bool SdlInputBridge::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            glm::vec2 p = FromWindowPoints(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Presses and releases must alternate: a repeated press, or a release whose press was
            // refused during a touch, stops here.
            if (down == mouseDown || fingerDown) return false;
            mouseDown = down;
            if (down)
                input.Press(p);
            else
                input.Release(p);
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown) return false;
            input.Move(FromWindowPoints(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        }
        case SDL_FINGERDOWN: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || fingerDown || mouseDown) return false;
            fingerDown = true;
            finger = e.tfinger.fingerId;
            input.Press(FromNormalised(e.tfinger.x, e.tfinger.y));
            return true;
        }
        case SDL_FINGERMOTION: {
            // The flag is tested besides the id because `finger` keeps its old value after a lift.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || !fingerDown || e.tfinger.fingerId != finger) return false;
            input.Move(FromNormalised(e.tfinger.x, e.tfinger.y));
            return true;
        }
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || !fingerDown || e.tfinger.fingerId != finger) return false;
            fingerDown = false;
            input.Release(FromNormalised(e.tfinger.x, e.tfinger.y));
            return true;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
            return false;
        default:
            return false;
    }
}

}  // namespace Engine
