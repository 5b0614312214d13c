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

}  // namespace Engine
