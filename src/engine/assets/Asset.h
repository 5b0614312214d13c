#pragma once

#include <string>

namespace Engine {

/// Base of data shared by scenes (materials, sprites, clips, fonts, material holders): loaded
/// once by the asset store and kept for the whole run.
class Asset {
public:
    virtual ~Asset() = default;
    /// "kind/name" as scene files refer to it.
    std::string assetName;
};

}  // namespace Engine
