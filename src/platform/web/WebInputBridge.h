#pragma once

#include <cstdint>
#include <glm/glm.hpp>

namespace Engine {

class PointerInput;
class WebCanvas;

/// Turns the page's touch and mouse events on the canvas into the engine's pointer presses,
/// releases and moves.
///
/// Positions become drawing-buffer pixels with the origin at the bottom-left corner, as the
/// engine counts screen points. One tap is one press: the touch handlers cancel the browser's
/// default action, which also stops the mouse events a browser makes up after a touch, and mouse
/// events arriving within `kTouchShadow` seconds of a touch are dropped for browsers that send
/// them anyway. Only the left mouse button and the first finger down act as the pointer; other
/// fingers are ignored until the first one lifts. A mouse button released off the canvas is
/// released where the pointer left it.
class WebInputBridge {
public:
    /// How long after a touch mouse events are taken for the browser's copies of it.
    static constexpr double kTouchShadow = 1.0;

    /// Feeds `input`, measuring against `canvas`; registers the page's event handlers.
    WebInputBridge(WebCanvas& canvas, PointerInput& input);
    /// Unregisters the handlers.
    ~WebInputBridge();
    WebInputBridge(const WebInputBridge&) = delete;
    WebInputBridge& operator=(const WebInputBridge&) = delete;

    /// Tells the pointer layer the current drawing-buffer size (on start and after a resize).
    void UpdateScreenSize();
    /// Converts a point in CSS pixels from the canvas's top-left corner to drawing-buffer pixels.
    glm::vec2 FromCss(double x, double y) const;

    /// Presses passed to the engine so far.
    int Presses() const { return presses; }
    /// Releases passed to the engine so far.
    int Releases() const { return releases; }

    /// A finger touched the canvas at CSS point (x, y); `id` names the finger, `now` is seconds.
    void TouchStart(long id, double x, double y, double now);
    /// Finger `id` moved.
    void TouchMove(long id, double x, double y, double now);
    /// Finger `id` lifted or the browser cancelled it.
    void TouchEnd(long id, double x, double y, double now);
    /// The left mouse button went down or up, or the mouse moved (`button` -1), at CSS (x, y).
    void Mouse(int button, bool down, double x, double y, double now);
    /// The mouse left the canvas at CSS (x, y).
    void MouseLeave(double x, double y, double now);

private:
    bool InTouchShadow(double now) const { return now - lastTouch < kTouchShadow; }
    void Press(glm::vec2 p);
    void Release(glm::vec2 p);

    WebCanvas& canvas;
    PointerInput& input;
    bool mouseDown = false;
    bool fingerDown = false;
    long finger = 0;
    double lastTouch = -1e9;
    int presses = 0;
    int releases = 0;
};

}  // namespace Engine
