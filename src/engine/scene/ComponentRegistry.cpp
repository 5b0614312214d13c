/*
 * Keeps two indexes over the component types: one by name, which owns the descriptions, and one by
 * C++ type, which only points into them. Register fills both through Add; Find and Create go by
 * name, FindByTypeId by class.
 */
#include "engine/scene/ComponentRegistry.h"

#include "engine/scene/Component.h"

#include <stdexcept>

namespace Engine {

std::map<std::string, std::unique_ptr<ComponentType>>& ComponentRegistry::ByName() {
    static std::map<std::string, std::unique_ptr<ComponentType>> byName;
    return byName;
}

std::map<std::type_index, ComponentType*>& ComponentRegistry::ById() {
    static std::map<std::type_index, ComponentType*> byId;
    return byId;
}

void ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    // Checked before either map changes, so a refused type leaves both untouched.
    if (ByName().count(type->name)) throw std::logic_error("component type registered twice: " + type->name);
    // A class registered as A and then as B is found under both names, but by class only as B.
    ById()[type->typeId] = type.get();
    ByName()[type->name] = std::move(type);
}

const ComponentType* ComponentRegistry::Find(const std::string& name) {
    auto it = ByName().find(name);
    return it == ByName().end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::FindByTypeId(const std::type_info& type) {
    auto it = ById().find(std::type_index(type));
    return it == ById().end() ? nullptr : it->second;
}

const std::map<std::string, std::unique_ptr<ComponentType>>& ComponentRegistry::All() { return ByName(); }

std::string RegisteredNameOf(const std::type_info& type) {
    const ComponentType* t = ComponentRegistry::FindByTypeId(type);
    return t ? t->name : ReadableTypeName(type);
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
    const ComponentType* type = Find(name);
    if (!type) return nullptr;
    auto c = type->create();
    // Set only after construction, so Type() is still null inside the component's own constructor.
    c->type = type;
    return c;
}

}  // namespace Engine
