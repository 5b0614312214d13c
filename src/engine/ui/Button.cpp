/*
 * Picks a button's tint, with the non-interactable look winning over the pressed one.
 */
#include "engine/ui/Button.h"

namespace Engine {

glm::vec4 Button::TintColor() const {
    if (!interactable) return {0.78f, 0.78f, 0.78f, 0.5f};
    if (pressed) return {0.78f, 0.78f, 0.78f, 1.0f};
    return glm::vec4(1.0f);
}

}  // namespace Engine
