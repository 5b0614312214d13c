/*
 * Builds and tears down scene nodes and decides when a node counts as shown. SetActive and
 * AddComponent both consult ActiveInHierarchy and involve the world only when the shown state
 * calls for it. Life records are updated along the way, so references can recognise and name a
 * destroyed target.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace Engine {

GameObject::GameObject(World* world, std::string name) : name(std::move(name)), world(world) {
    transform.gameObject = this;
    life->name = this->name;
}

// The body runs before the members are destroyed, so references already read as dead while
// components and children are torn down.
GameObject::~GameObject() {
    life->alive = false;
    life->name = name;
    // Names are taken now: the object may have been renamed since its components were added.
    for (auto& c : components) {
        c->life->alive = false;
        c->life->name = name;
    }
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent)
        if (!o->activeSelf) return false;
    const GameObject* root = this;
    while (root->parent) root = root->parent;
    return root->inWorld;
}

void GameObject::SetActive(bool active) {
    if (activeSelf == active) return;
    const bool wasShown = ActiveInHierarchy();
    activeSelf = active;
    const bool isShown = ActiveInHierarchy();
    // Switching a node under an inactive parent changes only its own flag, so the world hears
    // nothing.
    if (wasShown != isShown) world->OnShownChanged(*this, isShown);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject = this;
    c->transform = &transform;
    c->life->name = name;
    if (!c->type) c->type = ComponentRegistry::FindByTypeId(typeid(*c));
    components.push_back(std::move(component));
    // The component is already in the list here, so lookups made during activation can find it.
    if (ActiveInHierarchy()) world->ActivateComponent(*c);
    return c;
}

Component* GameObject::GetComponentByTypeName(const std::string& typeName) const {
    for (const auto& c : components)
        if (c->TypeName() == typeName) return c.get();
    return nullptr;
}

std::string GameObject::Path() const {
    std::string p = name;
    for (const GameObject* o = parent; o; o = o->parent) p = o->name + "/" + p;
    return p;
}

}  // namespace Engine
