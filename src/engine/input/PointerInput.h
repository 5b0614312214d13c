#pragma once

#include "engine/scene/FrameSystem.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace Engine {

class GameObject;
class World;

/// What a pointer (mouse button or finger) did.
enum class PointerEventKind { Press, Release, Move };

/// One pointer event in screen pixels (bottom-left origin).
struct PointerEvent {
    /// Press, release or move.
    PointerEventKind kind = PointerEventKind::Press;
    /// Where it happened.
    glm::vec2 screenPx{0.0f};
};

/// The pointer layer between the platform (mouse, touch, the headless driver) and the game.
///
/// The platform queues events with Press/Release/Move at any time; they take effect in the next
/// frame's Input phase, in the order queued. For each event the pointer position becomes the
/// event's point, then the UI pointer handler (the canvas) gets it, then, for a press, the main
/// camera's ray through the point is cast and every component of the nearest collider's object
/// gets `OnMouseDown` (through World::Guard), whether or not UI lies under the pointer: the game
/// asks `IsPointerOverUI()` itself. Screen points are pixels with the origin at the bottom-left
/// corner; the screen defaults to 1080 × 1920 (the headless portrait screen).
class PointerInput : public FrameSystem {
public:
    /// Width and height of the headless screen.
    static constexpr float kDefaultWidth = 1080.0f;
    static constexpr float kDefaultHeight = 1920.0f;

    /// Creates the system for `world`.
    explicit PointerInput(World& world);

    /// Handles the events queued since the previous frame.
    void Process(double dt) override;
    /// 0 while events wait for the next frame, else forever.
    double QuietFor() const override { return queue.empty() ? kForever : 0.0; }

    /// Queues a press at `screenPx`.
    void Press(const glm::vec2& screenPx);
    /// Queues a release at `screenPx`.
    void Release(const glm::vec2& screenPx);
    /// Queues a move to `screenPx`.
    void Move(const glm::vec2& screenPx);
    /// Queues any event.
    void Queue(const PointerEvent& event);
    /// Number of events waiting for the next frame.
    std::size_t Pending() const { return queue.size(); }

    /// Sets the screen size in pixels (the window or device resolution).
    void SetScreenSize(const glm::vec2& size);
    /// The screen size in pixels.
    const glm::vec2& ScreenSize() const { return screenSize; }

    /// The last pointer position handled (pixels, bottom-left origin).
    const glm::vec2& Position() const { return position; }
    /// True between a handled press and its release.
    bool IsPressed() const { return pressed; }
    /// The object whose collider the last handled press landed on, if it still exists.
    GameObject* LastPressTarget() const;

    /// Registers the test "does shown UI that takes pointer input lie under this screen point?".
    void SetUiHitTester(std::function<bool(glm::vec2 screenPx)> tester);
    /// Registers the receiver of every pointer event before the collider cast (the canvas).
    void SetUiPointerHandler(std::function<void(PointerEventKind kind, glm::vec2 screenPx)> handler);
    /// True when UI that takes pointer input lies under the current pointer position; false before
    /// any pointer event or when no hit tester is registered.
    bool IsPointerOverUI() const;

    /// Converts a point of the 1080 × 1920 UI reference layout (pixels, y down from the top) to
    /// screen pixels: the layout is scaled uniformly to fit the screen and centred, as the canvas
    /// places it.
    glm::vec2 ReferenceToScreen(const glm::vec2& referencePx) const;

private:
    void Handle(const PointerEvent& event);
    void PressColliders(const glm::vec2& screenPx);

    World& world;
    std::vector<PointerEvent> queue;
    std::vector<PointerEvent> handling;
    glm::vec2 screenSize{kDefaultWidth, kDefaultHeight};
    glm::vec2 position{0.0f};
    bool seen = false;
    bool pressed = false;
    Ref<GameObject> lastPressTarget;
    std::function<bool(glm::vec2)> uiHitTester;
    std::function<void(PointerEventKind, glm::vec2)> uiPointerHandler;
};

}  // namespace Engine
