/*
 * Tests whether a referenced object is alive and active, and gathers the interactable buttons
 * below a root in the order the component search returns them.
 */
#include "bot/OnScreen.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace Lumo::Bot {

bool OnScreen::Shown(const Engine::Ref<Engine::GameObject>& object) {
    return object.Alive() && object->ActiveInHierarchy();
}

std::vector<Engine::Button*> OnScreen::ButtonsUnder(const Engine::GameObject& root) {
    std::vector<Engine::Button*> found;
    for (Engine::Button* b : root.GetComponentsInChildren<Engine::Button>())
        if (b->interactable) found.push_back(b);
    return found;
}

}  // namespace Lumo::Bot
