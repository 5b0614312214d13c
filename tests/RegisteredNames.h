#pragma once

#include "engine/driver/SimCommandRegistry.h"
#include "engine/scene/ComponentRegistry.h"

#include <string>
#include <vector>

/// Every name the registrations made so far: the component types, then the driver's commands and
/// reply fields, each in its registry's order.
inline std::vector<std::string> RegisteredNames() {
    std::vector<std::string> names;
    for (const auto& [name, type] : Engine::ComponentRegistry::All()) names.push_back(name);
    for (const auto& [name, command] : Engine::SimCommandRegistry::Commands()) names.push_back("command " + name);
    for (const auto& [name, field] : Engine::SimCommandRegistry::ReplyFields()) names.push_back("field " + name);
    return names;
}
