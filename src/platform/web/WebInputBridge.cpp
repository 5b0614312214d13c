/*
 * Turns the browser's touch and mouse events on the canvas into one pointer's presses, moves and
 * releases for the engine. Callbacks registered by selector carry the bridge as their user data
 * and hand it CSS positions, which are scaled to drawing-buffer pixels on the way to the engine. A
 * finger and the mouse share that pointer: whichever presses first holds it until its own release,
 * so at most one of the two is down at a time.
 */
#include "platform/web/WebInputBridge.h"

#include "engine/input/PointerInput.h"
#include "platform/web/WebCanvas.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

namespace Engine {

namespace {

double Now() { return emscripten_get_now() / 1000.0; }

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    auto* bridge = static_cast<WebInputBridge*>(data);
    const double now = Now();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // An event also lists fingers that merely rest on the screen. Without this check, lifting
        // a second finger would release the first one too.
        if (!t.isChanged) continue;
        const double x = static_cast<double>(t.targetX), y = static_cast<double>(t.targetY);
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                bridge->TouchStart(t.identifier, x, y, now);
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                bridge->TouchMove(t.identifier, x, y, now);
                break;
            // Both touchend and touchcancel land here, so a touch the browser cancels still ends
            // its press.
            default:
                bridge->TouchEnd(t.identifier, x, y, now);
                break;
        }
    }
    // Cancelling the default action keeps the page from scrolling and the browser from making
    // up mouse events for the same tap.
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    auto* bridge = static_cast<WebInputBridge*>(data);
    const double x = static_cast<double>(e->targetX), y = static_cast<double>(e->targetY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            bridge->Mouse(e->button, true, x, y, Now());
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            bridge->Mouse(e->button, false, x, y, Now());
            break;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            bridge->Mouse(-1, false, x, y, Now());
            break;
        default:
            bridge->MouseLeave(x, y, Now());
            break;
    }
    return type != EMSCRIPTEN_EVENT_MOUSEMOVE;
}

// Sends the canvas's touch and mouse events to `bridge`, or no longer anywhere when it is null.
void Route(const char* target, WebInputBridge* bridge) {
    // A null callback makes emscripten remove the handler registered for that event.
    const em_touch_callback_func touch = bridge ? OnTouch : nullptr;
    const em_mouse_callback_func mouse = bridge ? OnMouse : nullptr;
    emscripten_set_touchstart_callback(target, bridge, EM_FALSE, touch);
    emscripten_set_touchmove_callback(target, bridge, EM_FALSE, touch);
    emscripten_set_touchend_callback(target, bridge, EM_FALSE, touch);
    emscripten_set_touchcancel_callback(target, bridge, EM_FALSE, touch);
    emscripten_set_mousedown_callback(target, bridge, EM_FALSE, mouse);
    emscripten_set_mouseup_callback(target, bridge, EM_FALSE, mouse);
    emscripten_set_mousemove_callback(target, bridge, EM_FALSE, mouse);
    emscripten_set_mouseleave_callback(target, bridge, EM_FALSE, mouse);
}

}  // namespace

WebInputBridge::WebInputBridge(WebCanvas& canvas, PointerInput& input) : canvas(canvas), input(input) {
    Route(canvas.Selector().c_str(), this);
}

// Unhooks the events so none reaches a destroyed bridge; the canvas must still exist here, as its
// selector is read.
WebInputBridge::~WebInputBridge() { Route(canvas.Selector().c_str(), nullptr); }

void WebInputBridge::UpdateScreenSize() { input.SetScreenSize(glm::vec2(canvas.DrawableSize())); }

// Scales each axis by buffer over CSS size and flips y, so the origin moves from the top-left to
// the bottom-left corner. With a 400x800 CSS canvas and an 800x1600 buffer, (100, 200) becomes
// (200, 1200). An axis of zero CSS size scales by 1 instead of dividing by zero.
glm::vec2 WebInputBridge::FromCss(double x, double y) const {
    const glm::dvec2 css = canvas.CssSize();
    const glm::dvec2 pixels(canvas.DrawableSize());
    const glm::dvec2 scale(css.x > 0.0 ? pixels.x / css.x : 1.0, css.y > 0.0 ? pixels.y / css.y : 1.0);
    return glm::vec2(x * scale.x, pixels.y - y * scale.y);
}

void WebInputBridge::Press(glm::vec2 p) {
    input.Press(p);
    ++presses;
}

void WebInputBridge::Release(glm::vec2 p) {
    input.Release(p);
    ++releases;
}

void WebInputBridge::TouchStart(long id, double x, double y, double now) {
    // Noted even for a finger that is then ignored.
    lastTouch = now;
    if (fingerDown || mouseDown) return;
    fingerDown = true;
    finger = id;
    Press(FromCss(x, y));
}

void WebInputBridge::TouchMove(long id, double x, double y, double now) {
    lastTouch = now;
    if (!fingerDown || id != finger) return;
    input.Move(FromCss(x, y));
}

void WebInputBridge::TouchEnd(long id, double x, double y, double now) {
    lastTouch = now;
    if (!fingerDown || id != finger) return;
    fingerDown = false;
    Release(FromCss(x, y));
}

void WebInputBridge::Mouse(int button, bool down, double x, double y, double now) {
    if (fingerDown || InTouchShadow(now)) return;
    const glm::vec2 p = FromCss(x, y);
    if (button < 0) {
        input.Move(p);
        return;
    }
    // Only the left button counts, and a repeated state is dropped, such as the button-up that
    // follows a release already made by MouseLeave.
    if (button != 0 || down == mouseDown) return;
    mouseDown = down;
    if (down)
        Press(p);
    else
        Release(p);
}

// Leaving the canvas with the button held ends the press there, since a later button-up outside
// would not reach the canvas's handler.
void WebInputBridge::MouseLeave(double x, double y, double now) {
    if (!mouseDown || InTouchShadow(now)) return;
    mouseDown = false;
    Release(FromCss(x, y));
}

}  // namespace Engine
