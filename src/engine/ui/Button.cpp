#include "engine/ui/Button.h"

#include "engine/scene/ComponentRegistry.h"

namespace Engine {

LUMO_REGISTER_COMPONENT(Engine::Button, "Button");

glm::vec4 Button::TintColor() const {
    if (!interactable) return {0.78f, 0.78f, 0.78f, 0.5f};
    if (pressed) return {0.78f, 0.78f, 0.78f, 1.0f};
    return glm::vec4(1.0f);
}

}  // namespace Engine
