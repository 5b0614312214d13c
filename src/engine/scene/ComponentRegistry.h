#pragma once

#include "engine/scene/ComponentType.h"
#include "engine/scene/DeadReferenceError.h"

#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace Engine {

template <typename C>
class Fields;

/// Maps the type names used in scene files to component classes.
///
/// Each component class registers once, from its source file, with LUMO_REGISTER_COMPONENT;
/// its static `DeclareFields(Fields<C>&)`, when present, lists the stored fields.
class ComponentRegistry {
public:
    /// Registers class C under `name`; returns true so it can initialise a static.
    template <typename C>
    static bool Register(const std::string& name);
    /// The type registered under `name`, or null.
    static const ComponentType* Find(const std::string& name);
    /// The type registered for a C++ type, or null.
    static const ComponentType* FindByTypeId(const std::type_info& type);
    /// Registered name of C, or its C++ name when C is not registered.
    template <typename C>
    static std::string NameOf() {
        const ComponentType* t = FindByTypeId(typeid(C));
        return t ? t->name : ReadableTypeName(typeid(C));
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

}  // namespace Engine

#include "engine/scene/Fields.h"
#include "engine/serial/FieldCodec.h"

namespace Engine {

template <typename C>
bool ComponentRegistry::Register(const std::string& name) {
    auto type = std::make_unique<ComponentType>();
    type->name = name;
    type->typeId = std::type_index(typeid(C));
    type->create = [] { return std::unique_ptr<Component>(new C()); };
    if constexpr (requires(Fields<C>& f) { C::DeclareFields(f); }) {
        Fields<C> fields(*type);
        C::DeclareFields(fields);
    }
    Add(std::move(type));
    return true;
}

}  // namespace Engine

#define LUMO_CONCAT_INNER(a, b) a##b
#define LUMO_CONCAT(a, b) LUMO_CONCAT_INNER(a, b)
/// Registers component class `Type` under the scene-file name `Name` (from its .cpp file).
#define LUMO_REGISTER_COMPONENT(Type, Name)                             \
    static const bool LUMO_CONCAT(lumoComponentRegistered_, __LINE__) = \
        ::Engine::ComponentRegistry::Register<Type>(Name)
