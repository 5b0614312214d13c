#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/AssetKind.h"
#include "engine/assets/Material.h"
#include "game/level/ColorEnum.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

/// A data asset that turns a colour into the material drawn for it; a level uses one for vehicle
/// bodies and one for passenger figures.
///
/// Files live in `assets/materialholders/<name>.json` (or a scene's "assets" section under
/// "materialholder/<name>"): `{"materialsList": [{"name": "Car_Red", "color": "#E53935"},
/// {"asset": "material/Car_Blue"}, ...]}`. Each material's name contains the name of the colour it
/// stands for. The colour lookup is built at run time and kept with the asset, which outlives a
/// scene, so the lookup built for one level stays until the next level rebuilds it.
class MaterialHolder : public Engine::Asset {
public:
    /// The holder's materials, in order.
    std::vector<std::shared_ptr<Engine::Material>> materialsList;
    /// Colour lookup built from `materialsList`.
    std::map<ColorEnum, std::shared_ptr<Engine::Material>> materialDictionary;

    /// Rebuilds the colour lookup: each material serves the first colour, in enumeration order,
    /// whose name its own name contains (case-sensitive); of several for one colour the last wins.
    void InitializeMaterialDictionary();
    /// The material for `type`, or null after writing "Material Not Found With the color <name>".
    std::shared_ptr<Engine::Material> FindMaterialByName(ColorEnum type) const;
    /// Up to `count` materials of the list in a fresh random order (the list itself stays); none
    /// after writing "Material list is empty!" when there are none.
    std::optional<std::vector<std::shared_ptr<Engine::Material>>> GetRandomMaterials(int count) const;
    /// The asset kind "materialholder" (folder `materialholders`, `.json` files), for
    /// Engine::AssetStore::RegisterKind.
    static Engine::AssetKind Kind();
};
