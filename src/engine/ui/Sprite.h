#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/AssetKind.h"

#include <glm/glm.hpp>
#include <string>

namespace Engine {

/// A picture for images: a PNG file under assets/sprites/, with its pixel size and an optional
/// nine-slice border.
///
/// Only the file's header is read here (the renderer loads the pixels from `file`). A build may
/// ship a sprite in its folder's atlas alone, without its own file (AtlasTable): its size is
/// then its place in the atlas, and `file` still names the picture the renderer asks for. The border
/// comes from an optional `<name>.json` beside the picture, `{"border": [left, right, top,
/// bottom]}` in pixels; the parts inside the border stretch, the corners keep their size. A
/// scene's own "assets" section can also define a sprite without a picture, `{"size": [w, h]}`
/// (optionally with a border), which is drawn as a plain rectangle of the image's colour.
class Sprite : public Asset {
public:
    /// The sprite's name within its kind.
    std::string name;
    /// Full path of the PNG file; empty for a plain rectangle.
    std::string file;
    /// Width and height in pixels.
    glm::ivec2 pixelSize{0, 0};
    /// Nine-slice border in pixels: left, right, top, bottom (all zero: no slicing).
    glm::vec4 border{0.0f};

    /// True when a nine-slice border is set.
    bool HasBorder() const { return border != glm::vec4(0.0f); }
    /// The asset kind "sprite" (folder `sprites`, `.png` files), for AssetStore::RegisterKind.
    static AssetKind Kind();
};

}  // namespace Engine
