/*
 * Checks which objects and buttons count as shown, on worlds built by hand instead of loaded from
 * a scene. Shown answers for one object and its parents; ButtonsUnder collects the usable buttons
 * of a whole subtree, the root's own included.
 */
#include "bot/OnScreen.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>
#include <vector>

namespace Lumo::Bot {
namespace {

TEST(OnScreen, AnObjectIsShownOnlyWhileItAndEveryParentAreActive) {
    Engine::World world;
    Engine::GameObject* panel = world.CreateObject("Panel");
    Engine::GameObject* child = world.CreateObject("Child", &panel->transform);
    EXPECT_FALSE(OnScreen::Shown(Engine::Ref<Engine::GameObject>())) << "an empty reference";
    EXPECT_TRUE(OnScreen::Shown(child));
    panel->SetActive(false);
    EXPECT_FALSE(OnScreen::Shown(child)) << "under a hidden parent";
    panel->SetActive(true);
    // Taken while the child still exists, so that Shown can be asked about it after Destroy, when
    // the raw pointer must no longer be used.
    const Engine::Ref<Engine::GameObject> gone(child);
    world.Destroy(child);
    world.Process(0.0);
    EXPECT_FALSE(OnScreen::Shown(gone)) << "destroyed";
}

TEST(OnScreen, ListsTheShownInteractableButtonsUnderARootInHierarchyOrder) {
    Engine::World world;
    Engine::GameObject* root = world.CreateObject("Panel");
    auto* own = root->AddComponent<Engine::Button>();
    auto make = [&](const char* name, Engine::GameObject* parent) {
        return world.CreateObject(name, &parent->transform)->AddComponent<Engine::Button>();
    };
    Engine::Button* first = make("First", root);
    Engine::Button* greyed = make("Greyed", root);
    greyed->interactable = false;
    Engine::Button* hidden = make("Hidden", root);
    hidden->gameObject->SetActive(false);
    // Nested hangs below First, so the expected list has it ahead of Last: a parent's subtree
    // comes before the parent's next sibling.
    Engine::Button* nested = make("Nested", first->gameObject);
    Engine::Button* last = make("Last", root);
    world.CreateObject("Elsewhere")->AddComponent<Engine::Button>();
    EXPECT_EQ(OnScreen::ButtonsUnder(*root), (std::vector<Engine::Button*>{own, first, nested, last}));
    root->SetActive(false);
    EXPECT_TRUE(OnScreen::ButtonsUnder(*root).empty()) << "a hidden root shows none";
}

}  // namespace
}  // namespace Lumo::Bot
