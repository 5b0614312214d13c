#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace Engine {

/// Where one asset comes from: a file under the assets folder, or an entry of a scene's own
/// "assets" section.
struct AssetSource {
    /// Asset kind ("material", "sound", ...).
    std::string kind;
    /// Asset name within its kind.
    std::string name;
    /// Full path of the asset's file; empty for inline assets.
    std::string file;
    /// The inline JSON (or the file's parsed JSON for JSON kinds); null otherwise.
    const nlohmann::json* json = nullptr;
};

}  // namespace Engine
