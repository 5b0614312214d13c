#include "render/SpriteAtlas.h"

#include "engine/log/Log.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace Engine {

const SpriteAtlas::Region* SpriteAtlas::Find(const std::string& file) {
    if (auto it = found.find(file); it != found.end()) return it->second;
    const std::filesystem::path path(file);
    const Folder& folder = Read(path.parent_path().string());
    auto region = folder.regions.find(path.stem().string());
    return found[file] = region == folder.regions.end() ? nullptr : &region->second;
}

SpriteAtlas::Folder& SpriteAtlas::Read(const std::string& name) {
    if (auto it = folders.find(name); it != folders.end()) return it->second;
    Folder& folder = folders[name];
    const std::string table = name + "/atlas/atlas.json";
    std::ifstream in(table);
    if (!in) return folder;
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    const auto size = j.is_object() ? j.value("size", nlohmann::json()) : nlohmann::json();
    const auto sprites = j.is_object() ? j.value("sprites", nlohmann::json()) : nlohmann::json();
    const bool sized = size.is_array() && size.size() == 2 && size[0].is_number() && size[1].is_number() &&
                       size[0].get<double>() > 0 && size[1].get<double>() > 0;
    if (!sized || !sprites.is_object()) {
        Log::Warning("sprite atlas \"" + table + "\" cannot be read; its sprites are drawn from their own files");
        return folder;
    }
    folder.page = name + "/atlas/atlas.png";
    const glm::vec2 pixels(size[0].get<float>(), size[1].get<float>());
    for (const auto& [sprite, place] : sprites.items()) {
        if (!place.is_array() || place.size() != 4) continue;
        bool numbers = true;
        for (const auto& n : place) numbers = numbers && n.is_number();
        if (!numbers) continue;
        const glm::vec2 at(place[0].get<float>(), place[1].get<float>()),
            extent(place[2].get<float>(), place[3].get<float>());
        // A place outside the picture would draw another sprite's pixels.
        if (glm::any(glm::lessThan(at, glm::vec2(0.0f))) || glm::any(glm::greaterThan(at + extent, pixels))) continue;
        folder.regions[sprite] = Region{&folder.page, at / pixels, (at + extent) / pixels};
    }
    return folder;
}

}  // namespace Engine
