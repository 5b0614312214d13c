#pragma once

#include "engine/scene/Ref.h"

#include <vector>

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

namespace Lumo::Bot {

/// What a player sees of the running game: the objects that are shown and the buttons that can
/// be pressed, as the bots read them before they tap.
class OnScreen {
public:
    /// Whether `object` is set, alive and active with all its parents.
    static bool Shown(const Engine::Ref<Engine::GameObject>& object);
    /// The shown, interactable buttons under `root` (itself included), in hierarchy order.
    static std::vector<Engine::Button*> ButtonsUnder(const Engine::GameObject& root);
};

}  // namespace Lumo::Bot
