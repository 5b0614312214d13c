#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/AssetKind.h"

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace Engine {

/// A surface the renderer paints in one colour: car bodies, seats, tiles.
///
/// Materials live in `assets/materials/<name>.json` or in a scene's "assets" section under
/// "material/<name>", and fields may also write one inline. The file is
/// `{"name": "Red", "color": [1, 0, 0, 1]}`; the colour may also be "#RRGGBB" or "#RRGGBBAA".
/// "name" is optional and defaults to the asset's own name.
class Material : public Asset {
public:
    /// Display name of the material.
    std::string name;
    /// Colour the renderer draws, each channel in [0, 1].
    glm::vec4 color{1.0f};

    /// Reads a material from its JSON; null and `error` set when the JSON is not a valid material.
    static std::shared_ptr<Material> FromJson(const nlohmann::json& j, const std::string& defaultName,
                                              std::string& error);
    /// The asset kind "material" (folder `materials`, `.json` files), for AssetStore::RegisterKind.
    static AssetKind Kind();
};

}  // namespace Engine
