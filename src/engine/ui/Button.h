#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiEvent.h"

#include <glm/glm.hpp>

namespace Engine {

/// A pressable UI element that calls its click listeners.
///
/// A click is a pointer press and release that both land on the same shown, interactable button:
/// the press and the release must each hit (topmost first) a graphic that takes pointer input on
/// the button's object or below it, with no other button in between. Releasing elsewhere, or
/// dragging a scroll area in between, clicks nothing. The button is drawn through
/// `targetGraphic`, whose colour the renderer multiplies by `TintColor()`.
class Button : public Component {
public:
    /// A button with no listeners.
    Button() : onClick(this, "onClick listener") {}

    /// Whether the button reacts to the pointer.
    bool interactable = true;
    /// The image that shows the button's state.
    Ref<Image> targetGraphic;
    /// Listeners called on every click.
    UiEvent onClick;

    /// True between a press on this button and the release (or the press being cancelled).
    bool IsPressed() const { return pressed; }
    /// Colour multiplier for the target graphic: white, grey while pressed, faded when not interactable.
    glm::vec4 TintColor() const;

    /// Declares the stored fields.
    static void DeclareFields(Fields<Button>& f) {
        f.Add("interactable", &Button::interactable).Add("targetGraphic", &Button::targetGraphic);
    }

    /// Called by UiSystem: a press landed on the button (or ended, pressed = false).
    void SetPressed(bool value) { pressed = value; }
    /// Drops the pressed state when the button is hidden mid-press.
    void OnDisable() override { pressed = false; }

private:
    bool pressed = false;
};

}  // namespace Engine
