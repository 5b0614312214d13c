/*
 * Loads a sprite atlas table from JSON and checks it in two stages: a bad picture size or sprite
 * list fails the whole read, while a bad place drops only that sprite. The picture size is settled
 * first because places are tested against it.
 */
#include "engine/ui/AtlasTable.h"

#include "engine/serial/JsonReader.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

namespace Engine {

bool AtlasTable::Read(const std::string& folder, std::string& error) {
    // Cleared before anything can fail, so a failed read leaves an empty table, not the previous
    // folder's.
    size = glm::ivec2(0);
    places.clear();
    std::ifstream in(TableFile(folder));
    // `error` stays untouched here, which tells a table that cannot be opened from a malformed
    // one.
    if (!in) return false;
    // JsonReader reads the stream in blocks (a character at a time is slow in the browser build)
    // and leaves a malformed table null.
    nlohmann::json j;
    std::string malformed;
    JsonReader::Parse(in, j, malformed);
    const auto pixels = j.is_object() ? j.value("size", nlohmann::json()) : nlohmann::json();
    const auto sprites = j.is_object() ? j.value("sprites", nlohmann::json()) : nlohmann::json();
    const bool sized = pixels.is_array() && pixels.size() == 2 && pixels[0].is_number_integer() &&
                       pixels[1].is_number_integer() && pixels[0].get<long long>() > 0 &&
                       pixels[1].get<long long>() > 0 && pixels[0].get<long long>() <= 16384 &&
                       pixels[1].get<long long>() <= 16384;
    if (!sized || !sprites.is_object()) {
        error = "\"" + TableFile(folder) + "\" is not {\"size\": [w, h], \"sprites\": {...}}";
        return false;
    }
    size = {pixels[0].get<int>(), pixels[1].get<int>()};
    for (const auto& [sprite, place] : sprites.items()) {
        if (!place.is_array() || place.size() != 4) continue;
        bool whole = true;
        // The bound also keeps `p.at + p.size` below from overflowing an int.
        for (const auto& n : place) whole = whole && n.is_number_integer() && std::abs(n.get<long long>()) <= 16384;
        if (!whole) continue;
        const Place p{{place[0].get<int>(), place[1].get<int>()}, {place[2].get<int>(), place[3].get<int>()}};
        // In a picture 64 pixels wide, x 56 with width 8 ends at 64 and fits; x 60 ends at 68 and
        // is skipped.
        if (glm::any(glm::lessThan(p.at, glm::ivec2(0))) || glm::any(glm::lessThan(p.size, glm::ivec2(1))) ||
            glm::any(glm::greaterThan(p.at + p.size, size)))
            continue;
        places[sprite] = p;
    }
    return true;
}

}  // namespace Engine
