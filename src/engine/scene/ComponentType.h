#pragma once

#include "engine/scene/FieldInfo.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine {

class Component;

/// A registered component class: its name in scene files, a factory and its stored fields.
class ComponentType {
public:
    /// Name in scene files and dumps ("Vehicle").
    std::string name;
    /// The C++ type.
    std::type_index typeId = std::type_index(typeid(void));
    /// Makes a component with default field values.
    std::function<std::unique_ptr<Component>()> create;
    /// Stored fields in declaration order.
    std::vector<FieldInfo> fields;

    /// The field called `fieldName`, or null.
    const FieldInfo* FindField(const std::string& fieldName) const {
        for (const auto& f : fields)
            if (f.name == fieldName) return &f;
        return nullptr;
    }
};

/// The scene-file name `type` is registered under in ComponentRegistry, or its readable C++ name
/// when it is not registered. Declared here so that the field codecs can name a component type
/// without including the registry, which includes them.
std::string RegisteredNameOf(const std::type_info& type);

}  // namespace Engine
