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
    /// For kinds whose assets may come without their own file (a sprite the folder's atlas holds,
    /// a sound still on its way to the browser): whether the absent `file` is listed elsewhere
    /// in its folder, so `load` is called with that path all the same. Unset: a file is needed.
    std::function<bool(const std::string& file)> listed = nullptr;
    /// Reads ahead what the kind's loads from `folder` (its folder below an assets root) share,
    /// such as the folder's table, for a shell that spreads its start over turns: the first load
    /// then finds it read. Unset: nothing to read ahead.
    std::function<void(const std::string& folder)> readAhead = nullptr;
};

}  // namespace Engine
