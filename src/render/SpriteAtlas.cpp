/*
 * Looks up a sprite file's place in its folder's atlas. Find splits the path into folder and stem,
 * Read loads the folder's table once, and both keep their answers, misses included.
 */
#include "render/SpriteAtlas.h"

#include "engine/log/Log.h"
#include "engine/ui/AtlasTable.h"

#include <filesystem>

namespace Engine {

const SpriteAtlas::Region* SpriteAtlas::Find(const std::string& file) {
    if (auto it = found.find(file); it != found.end()) return it->second;
    const std::filesystem::path path(file);
    const Folder& folder = Read(path.parent_path().string());
    auto region = folder.regions.find(path.stem().string());
    // Points into `regions`, which is filled once in Read; unordered_map elements stay put when
    // more are added.
    return found[file] = region == folder.regions.end() ? nullptr : &region->second;
}

SpriteAtlas::Folder& SpriteAtlas::Read(const std::string& name) {
    if (auto it = folders.find(name); it != folders.end()) return it->second;
    // Entered before reading, so a failed folder stays empty and is not tried again.
    Folder& folder = folders[name];
    AtlasTable table;
    std::string error;
    if (!table.Read(name, error)) {
        if (!error.empty())
            Log::Warning("sprite atlas \"" + AtlasTable::TableFile(name) +
                         "\" cannot be read; its sprites are drawn from their own files");
        return folder;
    }
    folder.page = AtlasTable::PictureFile(name);
    const glm::vec2 pixels(table.size);
    for (const auto& [sprite, place] : table.places)
        folder.regions[sprite] = Region{&folder.page, glm::vec2(place.at) / pixels,
                                        glm::vec2(place.at + place.size) / pixels, place.at, place.size};
    return folder;
}

}  // namespace Engine
