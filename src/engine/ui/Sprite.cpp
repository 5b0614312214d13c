/*
 * Loads sprite assets: pixel size, border and picture path, but no pixels. LoadSprite takes the
 * size from an inline JSON definition, else from the picture's header, else from the folder's
 * atlas table; a picture may then get its border from a JSON file beside it. Failures return null
 * with the reason in `error`. Sprite::Kind ties this loader and the listing check to one shared
 * cache of atlas tables.
 */
#include "engine/ui/Sprite.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/TableCache.h"
#include "engine/serial/JsonReader.h"
#include "engine/ui/AtlasTable.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stb/stb_image.h>

namespace Engine {

namespace {

// A missing border counts as success and leaves `border` as it was. A failure can leave some
// components already written, so the caller must discard the sprite, as LoadSprite does.
bool ReadBorder(const nlohmann::json& j, glm::ivec2 pixelSize, glm::vec4& border, std::string& error) {
    if (!j.contains("border")) return true;
    const auto& b = j["border"];
    if (!b.is_array() || b.size() != 4) {
        error = "\"border\" must be [left, right, top, bottom]";
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (!b[i].is_number() || b[i].get<double>() < 0.0) {
            error = "\"border\" values must be pixel counts of 0 or more";
            return false;
        }
        border[i] = b[i].get<float>();
    }
    // Opposite edges may meet but not overlap: on a sprite 64 pixels wide, 32 + 32 passes and 40 +
    // 30 fails.
    if (border.x + border.y > static_cast<float>(pixelSize.x) ||
        border.z + border.w > static_cast<float>(pixelSize.y)) {
        error = "\"border\" is larger than the sprite";
        return false;
    }
    return true;
}

bool ReadSize(const nlohmann::json& j, glm::ivec2& size, std::string& error) {
    // Indexing a const json object with an absent key is undefined, so contains() has to come
    // first.
    const auto* s = j.contains("size") ? &j["size"] : nullptr;
    // The order of the tests matters: shape and type are settled before values are read, and the
    // range is checked as long long so that a huge number is rejected before the narrowing to int.
    if (!s || !s->is_array() || s->size() != 2 || !(*s)[0].is_number_integer() || !(*s)[1].is_number_integer() ||
        (*s)[0].get<long long>() < 1 || (*s)[1].get<long long>() < 1 || (*s)[0].get<long long>() > 16384 ||
        (*s)[1].get<long long>() > 16384) {
        error = "a sprite without a picture needs \"size\": [width, height] in whole pixels from 1 to 16384";
        return false;
    }
    size = {(*s)[0].get<int>(), (*s)[1].get<int>()};
    return true;
}

using AtlasTables = TableCache<AtlasTable>;

// The place of the picture `file` in its folder's atlas, if the atlas holds it.
std::optional<AtlasTable::Place> AtlasPlace(AtlasTables& tables, const std::string& file) {
    // The folder selects the table and the file name without extension selects the entry:
    // "ui/icon.png" looks up "icon" in the table of "ui".
    const std::filesystem::path path(file);
    const AtlasTables::Entry& folder = tables.Get(path.parent_path().string());
    auto it = folder.table.places.find(path.stem().string());
    if (it == folder.table.places.end()) return std::nullopt;
    return it->second;
}

std::shared_ptr<Asset> LoadSprite(const AssetSource& source, AtlasTables& tables, std::string& error) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = source.name;
    // An inline definition returns early, so `file` stays empty and no sidecar is looked for.
    if (source.json) {
        if (!source.json->is_object()) {
            error = "a sprite is defined by {\"size\": [width, height]}";
            return nullptr;
        }
        if (!ReadSize(*source.json, sprite->pixelSize, error)) return nullptr;
        if (!ReadBorder(*source.json, sprite->pixelSize, sprite->border, error)) return nullptr;
        return sprite;
    }
    // A file on disk takes precedence; the atlas is asked only when there is none.
    if (std::filesystem::exists(source.file)) {
        int w = 0, h = 0, channels = 0;
        if (!stbi_info(source.file.c_str(), &w, &h, &channels)) {
            error = std::string("not a readable picture (") + stbi_failure_reason() + ")";
            return nullptr;
        }
        sprite->pixelSize = {w, h};
    } else {
        // Shipped in the folder's atlas alone: the size is its place there.
        const std::optional<AtlasTable::Place> place = AtlasPlace(tables, source.file);
        if (!place) {
            error = "not found, neither as a file nor in the folder's atlas";
            return nullptr;
        }
        sprite->pixelSize = place->size;
    }
    sprite->file = source.file;

    // "icon.png" pairs with "icon.json". This also applies to sprites found only in the atlas, and
    // the border is checked against whichever size was found above.
    const std::filesystem::path sidecar = std::filesystem::path(source.file).replace_extension(".json");
    if (std::filesystem::exists(sidecar)) {
        std::ifstream in(sidecar);
        nlohmann::json j;
        if (!JsonReader::Parse(in, j, error)) {
            error = sidecar.filename().string() + ": " + error;
            return nullptr;
        }
        if (!j.is_object()) {
            error = sidecar.filename().string() + ": expected {\"border\": [left, right, top, bottom]}";
            return nullptr;
        }
        if (!ReadBorder(j, sprite->pixelSize, sprite->border, error)) {
            error = sidecar.filename().string() + ": " + error;
            return nullptr;
        }
    }
    return sprite;
}

}  // namespace

AssetKind Sprite::Kind() {
    // Both lambdas hold this pointer, so the cache lives as long as either of them and tables read
    // for one serve the other. Each call to Kind starts a separate cache.
    auto tables = std::make_shared<AtlasTables>();
    AssetKind kind{"sprite", "sprites", ".png", std::type_index(typeid(Sprite)),
                   [tables](const AssetSource& source, AssetStore&, std::string& error) {
                       return LoadSprite(source, *tables, error);
                   }};
    kind.listed = [tables](const std::string& file) { return AtlasPlace(*tables, file).has_value(); };
    return kind;
}

}  // namespace Engine
