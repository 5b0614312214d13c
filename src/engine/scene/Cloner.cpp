/*
 * Copies an object subtree in two passes that share one CloneMap. The first builds the objects and
 * default-constructed components and records which copy stands for which source; the second fills
 * in the declared fields. A field can therefore refer to an object anywhere in the subtree, even
 * one built later than its own.
 */
#include "engine/scene/Cloner.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/CloneMap.h"

#include <stdexcept>

namespace Engine {

std::unique_ptr<GameObject> Cloner::CopyStructure(const GameObject& src, World& world, CloneMap& map) {
    auto copy = std::make_unique<GameObject>(&world, src.name);
    copy->tag = src.tag;
    copy->SetActive(src.ActiveSelf());
    copy->transform.localPosition = src.transform.localPosition;
    copy->transform.localRotation = src.transform.localRotation;
    copy->transform.localScale = src.transform.localScale;
    map.objects[&src] = copy.get();
    for (const auto& c : src.Components()) {
        const ComponentType* type = c->Type();
        // Without a type there is neither a factory name nor a field list to copy by; the throw
        // frees the partial copy through its unique_ptr.
        if (!type) throw std::logic_error("cannot clone unregistered component on \"" + src.Path() + "\"");
        Component* added = copy->AddComponent(ComponentRegistry::Create(type->name));
        map.components[c.get()] = added;
    }
    for (std::size_t i = 0; i < src.ChildCount(); ++i) {
        auto child = CopyStructure(*src.Child(i), world, map);
        child->parent = copy.get();
        copy->children.push_back(std::move(child));
    }
    return copy;
}

std::unique_ptr<GameObject> Cloner::Clone(const GameObject& original, World& world) {
    CloneMap map;
    auto copy = CopyStructure(original, world, map);
    for (const auto& [src, dst] : map.components)
        for (const auto& field : src->Type()->fields) field.copy(*dst, *src, map);
    return copy;
}

}  // namespace Engine
