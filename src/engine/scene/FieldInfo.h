#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace Engine {

class Component;
class DumpContext;
class LoadContext;
struct CloneMap;

/// One stored field of a component type: its code name and how to read, write and copy it.
struct FieldInfo {
    /// The field's name in code and in scene files.
    std::string name;
    /// Reads the field from a scene file value.
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> load;
    /// Writes the field for a dump.
    std::function<nlohmann::json(const Component&, const DumpContext&)> dump;
    /// Copies the field from an original to its clone.
    std::function<void(Component&, const Component&, const CloneMap&)> copy;
};

}  // namespace Engine
