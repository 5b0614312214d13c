#pragma once

#include "engine/input/PointerInput.h"
#include "engine/scene/FrameSystem.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Rect.h"

#include <glm/glm.hpp>
#include <vector>

namespace Engine {

class Button;
class Canvas;
class Component;
class ScrollRect;
class VerticalLayoutGroup;
class World;

/// Pointer input for the screen layers: hit-testing, button clicks and scroll-area drags.
///
/// Points are in canvas reference coordinates: y points down, (0, 0) is the top-left corner of
/// the 1080×1920 reference area centred on the screen, and one unit is a screen pixel divided by
/// the canvas scale (see Canvas; on a 1080×1920 screen units are pixels). Screen pixels are the
/// engine's (PointerInput's): origin at the bottom-left corner, y up. A hit test walks the shown root canvases topmost
/// first (higher sorting order first, then later in the scene first) and, inside one, the objects in reverse drawing
/// order (children over their parent, later siblings over earlier ones), and finds the first image or label that takes
/// pointer input and contains the point; a scroll area clips what lies below it. The press goes to the nearest Button
/// or ScrollRect on that graphic's object or above it. A press on a button clicks it when the release lands on the same
/// button; moving more than `kDragThreshold` units inside a scroll area turns the press into a drag of the area, which
/// cancels the button's press. Pointer events come from PointerInput, or from tests through
/// PointerDown/PointerMove/PointerUp; the screen size is PointerInput's.
class UiSystem : public FrameSystem {
public:
    /// Reference width of the game's canvases.
    static constexpr float kReferenceWidth = 1080.0f;
    /// Reference height of the game's canvases.
    static constexpr float kReferenceHeight = 1920.0f;
    /// Pointer travel, in canvas units, that starts a drag.
    static constexpr float kDragThreshold = 10.0f;

    /// A system for `world`; registers its hit test and pointer handler with PointerInput.
    explicit UiSystem(World& world);

    /// Brings layouts up to date for this frame's pointer input.
    void Process(double dt) override;
    /// Forever: presses, drags and layouts change only in frames that input or other systems start.
    double QuietFor() const override { return kForever; }
    /// Cancels a press or drag whose element was hidden.
    void OnHidden(GameObject& object) override;
    /// Cancels a press or drag whose element is going away.
    void OnDestroyed(GameObject& object) override;

    // --- screen and canvas units ---
    /// The screen size in pixels (PointerInput's).
    glm::vec2 ScreenSize() const;
    /// Screen pixels per canvas unit for a canvas of `reference` size on a screen of `screenSize`.
    static float CanvasScale(glm::vec2 screenSize, glm::vec2 reference = {kReferenceWidth, kReferenceHeight});
    /// Converts a screen pixel (bottom-left origin) to the coordinates of a canvas of `reference` size.
    static glm::vec2 ScreenToCanvas(glm::vec2 screenPx, glm::vec2 screenSize,
                                    glm::vec2 reference = {kReferenceWidth, kReferenceHeight});
    /// Converts canvas coordinates to a screen pixel (bottom-left origin).
    static glm::vec2 CanvasToScreen(glm::vec2 canvasPoint, glm::vec2 screenSize,
                                    glm::vec2 reference = {kReferenceWidth, kReferenceHeight});
    /// The screen's rectangle in the coordinates of a canvas of `reference` size.
    static Rect ScreenRect(glm::vec2 screenSize, glm::vec2 reference = {kReferenceWidth, kReferenceHeight});

    // --- hit testing ---
    /// Shown root canvases, topmost first.
    std::vector<Canvas*> CanvasesTopmostFirst() const;
    /// The same into `out` (replacing what it held), allocating nothing once it has grown.
    void CanvasesTopmostFirst(std::vector<Canvas*>& out) const;
    /// The topmost shown Image or Text taking pointer input at `canvasPoint`, or null.
    Component* RaycastTarget(glm::vec2 canvasPoint) const;
    /// True when a shown UI element that takes pointer input lies at `canvasPoint`.
    bool IsOverUi(glm::vec2 canvasPoint) const;
    /// True when the pointer, at its last known position, is over the UI (false before any).
    bool IsPointerOverUi() const;
    /// The shown button a press at `canvasPoint` would reach (interactable or not), or null.
    Button* ButtonAt(glm::vec2 canvasPoint) const;

    // --- pointer events ---
    /// A pointer press at `canvasPoint`; true when it landed on the UI.
    bool PointerDown(glm::vec2 canvasPoint);
    /// The pressed pointer moved to `canvasPoint` (also tracks an unpressed mouse).
    void PointerMove(glm::vec2 canvasPoint);
    /// The pointer was released at `canvasPoint`; clicks the pressed button when it is still under it.
    void PointerUp(glm::vec2 canvasPoint);
    /// True between a press and its release.
    bool IsPointerDown() const { return pointerDown; }

    /// Rebuilds every shown vertical layout, outer ones before those inside them; allocates
    /// nothing in steady state, since it runs twice a frame.
    void RebuildLayouts();
    /// Called by a layout group when it is shown.
    void AddLayoutGroup(VerticalLayoutGroup* group);
    /// Called by a layout group when it is hidden or goes away.
    void RemoveLayoutGroup(VerticalLayoutGroup* group);

private:
    struct Target {
        Button* button = nullptr;
        ScrollRect* scroll = nullptr;
    };
    Target TargetAt(glm::vec2 canvasPoint) const;
    void CancelPress();
    void Forget(GameObject& object);
    void OnPointer(PointerEventKind kind, glm::vec2 screenPx);

    World& world;
    bool pointerKnown = false;
    bool pointerDown = false;
    glm::vec2 pointer{0.0f};
    glm::vec2 pressPoint{0.0f};
    Ref<Button> pressedButton;
    Ref<ScrollRect> pressedScroll;
    Ref<ScrollRect> draggedScroll;
    struct LayoutEntry {
        Ref<VerticalLayoutGroup> group;
        int depth = 0;
    };
    std::vector<LayoutEntry> layoutGroups;
};

}  // namespace Engine
