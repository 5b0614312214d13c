#pragma once

#include <glm/glm.hpp>
#include <string>
#include <unordered_map>

namespace Engine {

/// Where sprites lie in the atlas the content tools packed for their folder
/// (tools/content/pack_sprites.py): the sprites of `<folder>/*.png` in `<folder>/atlas/atlas.png`,
/// placed as `<folder>/atlas/atlas.json` lists them (AtlasTable).
///
/// A folder's atlas is read the first time one of its sprites is asked for; a folder without one
/// (or with one that cannot be read, said once on the log) and a sprite the atlas does not hold
/// have no region and are drawn from their own files. Answers are kept, so asking again for a
/// sprite allocates nothing.
class SpriteAtlas {
public:
    /// One sprite's place in its atlas.
    struct Region {
        /// The atlas picture's file; it lives as long as the SpriteAtlas.
        const std::string* page = nullptr;
        /// Texture coordinates of the sprite's top-left and bottom-right corners in the atlas.
        glm::vec2 uvMin{0.0f}, uvMax{1.0f};
        /// The same place in pixels from the picture's top-left corner.
        glm::ivec2 at{0}, size{0};
    };

    /// The region of the sprite file `file` (a path ending in `.png`), or null when no atlas
    /// holds it.
    const Region* Find(const std::string& file);

private:
    struct Folder {
        std::string page;
        std::unordered_map<std::string, Region> regions;
    };
    Folder& Read(const std::string& folder);

    std::unordered_map<std::string, Folder> folders;
    std::unordered_map<std::string, const Region*> found;
};

}  // namespace Engine
