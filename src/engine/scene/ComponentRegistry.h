#pragma once

#include "engine/scene/ComponentType.h"
#include "engine/scene/DeadReferenceError.h"
#include "engine/scene/Fields.h"

#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace Engine {

/// Maps the type names used in scene files to component classes.
///
/// Filled at start-up by explicit calls (Engine::RegisterEngineComponents, the game's and a test's
/// own); a class's static `DeclareFields(Fields<C>&)`, when present, lists the stored fields.
class ComponentRegistry {
public:
    /// Registers class C under `name`. Registering C under its name again changes nothing; another
    /// class under a taken name throws std::logic_error.
    template <typename C>
    static void Register(const std::string& name);
    /// The type registered under `name`, or null.
    static const ComponentType* Find(const std::string& name);
    /// The type registered for a C++ type, or null.
    static const ComponentType* FindByTypeId(const std::type_info& type);
    /// Registered name of C, or its C++ name when C is not registered.
    template <typename C>
    static std::string NameOf() {
        return RegisteredNameOf(typeid(C));
    }
    /// Every registered type by name.
    static const std::map<std::string, std::unique_ptr<ComponentType>>& All();
    /// Makes a component of a registered type with its type set; null for unknown names.
    static std::unique_ptr<Component> Create(const std::string& name);

private:
    static std::map<std::string, std::unique_ptr<ComponentType>>& ByName();
    static std::map<std::type_index, ComponentType*>& ById();
    static void Add(std::unique_ptr<ComponentType> type);
};

template <typename C>
void ComponentRegistry::Register(const std::string& name) {
    if (const ComponentType* known = Find(name); known && known->typeId == std::type_index(typeid(C))) return;
    auto type = std::make_unique<ComponentType>();
    type->name = name;
    type->typeId = std::type_index(typeid(C));
    type->create = [] { return std::unique_ptr<Component>(new C()); };
    if constexpr (requires(Fields<C> & f) { C::DeclareFields(f); }) {
        Fields<C> fields(*type);
        C::DeclareFields(fields);
    }
    Add(std::move(type));
}

}  // namespace Engine
