#pragma once

#include <glm/glm.hpp>
#include <map>
#include <string>

namespace Engine {

/// The table of a sprite folder's atlas, `<folder>/atlas/atlas.json`, as the content tools pack
/// it (tools/content/pack_sprites.py): the picture's size and each sprite's place in it, in
/// pixels from the top-left corner, `{"size": [w, h], "sprites": {"coin": [x, y, w, h], ...}}`.
///
/// The atlas holds every sprite's own pixels, so a build may ship the atlas without the sprites'
/// own files (the browser build does): a sprite's size then comes from its place here.
class AtlasTable {
public:
    /// One sprite's place: its top-left corner and its size, in pixels.
    struct Place {
        glm::ivec2 at{0};
        glm::ivec2 size{0};
    };

    /// The table of `<folder>/atlas/atlas.json`; false when the folder has none, and false with
    /// `error` set when it cannot be read. Places that are not four numbers lying inside the
    /// picture are left out (they would draw another sprite's pixels).
    bool Read(const std::string& folder, std::string& error);

    /// The path of the table for `folder`.
    static std::string TableFile(const std::string& folder) { return folder + "/atlas/atlas.json"; }
    /// The path of the atlas picture for `folder`.
    static std::string PictureFile(const std::string& folder) { return folder + "/atlas/atlas.png"; }

    /// The picture's size in pixels.
    glm::ivec2 size{0};
    /// Each sprite's place, by the stem of its file name ("coin" for coin.png).
    std::map<std::string, Place> places;
};

}  // namespace Engine
