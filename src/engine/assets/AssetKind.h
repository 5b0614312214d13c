#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/AssetSource.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace Engine {

class AssetStore;

/// A kind of asset: where its files live, how they are read, and the C++ type it produces.
struct AssetKind {
    /// Kind name as used in references ("sound/tap").
    std::string name;
    /// Folder under the assets root.
    std::string folder;
    /// File extension including the dot (".json" kinds are parsed before the loader runs).
    std::string extension;
    /// Type the loader returns.
    std::type_index type = std::type_index(typeid(void));
    /// Reads one asset; returns null and sets `error` on failure.
    std::function<std::shared_ptr<Asset>(const AssetSource&, AssetStore&, std::string& error)> load;
};

}  // namespace Engine
