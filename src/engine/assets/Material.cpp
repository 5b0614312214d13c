/*
 * Turns JSON into a Material and supplies the asset kind through which such files are loaded. The
 * loader in Kind insists on JSON and passes it to FromJson, which checks the object's shape, then
 * its keys, then the name and last the colour. The first failed check fills `error` and ends the
 * load with null, so a caller gets a complete material or none.
 */
#include "engine/assets/Material.h"

#include "engine/assets/AssetStore.h"
#include "engine/serial/FieldCodec.h"

namespace Engine {

namespace {

bool ReadColor(const nlohmann::json& j, glm::vec4& out, std::string& error) {
    if (j.is_string()) {
        if (ParseHexColor(j.get<std::string>(), out)) return true;
        error = "color: \"" + j.get<std::string>() + "\" is not a colour (\"#RRGGBB\" or \"#RRGGBBAA\")";
        return false;
    }
    if (!j.is_array() || j.size() != 4) {
        error = "color: expected [r, g, b, a] or \"#RRGGBBAA\", got " + JsonTypeName(j);
        return false;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        // The type test comes first because get<double>() throws on a value that is not a number.
        // With [1, 0, 2, 1] the loop stops at index 2, when red and green are already written to
        // `out`; FromJson then drops the whole material.
        if (!j[i].is_number() || j[i].get<double>() < 0.0 || j[i].get<double>() > 1.0) {
            error = "color[" + std::to_string(i) + "]: expected a number from 0 to 1, got " + j[i].dump();
            return false;
        }
        out[static_cast<int>(i)] = j[i].get<float>();
    }
    return true;
}

}  // namespace

std::shared_ptr<Material> Material::FromJson(const nlohmann::json& j, const std::string& defaultName,
                                             std::string& error) {
    if (!j.is_object()) {
        error = "a material is a JSON object, got " + JsonTypeName(j);
        return nullptr;
    }
    // Unknown keys are refused before anything is read, so a misspelt "colour" is reported by its
    // own name and not as a missing "color".
    for (const auto& [key, value] : j.items())
        if (key != "name" && key != "color") {
            error = "unknown key \"" + key + "\"";
            return nullptr;
        }
    auto material = std::make_shared<Material>();
    material->name = defaultName;
    if (j.contains("name")) {
        if (!j["name"].is_string()) {
            error = "name: expected a string, got " + JsonTypeName(j["name"]);
            return nullptr;
        }
        material->name = j["name"].get<std::string>();
    }
    // Indexing a const JSON object with an absent key is undefined in nlohmann::json, hence the
    // test before the read below.
    if (!j.contains("color")) {
        error = "color: missing";
        return nullptr;
    }
    if (!ReadColor(j["color"], material->color, error)) return nullptr;
    return material;
}

AssetKind Material::Kind() {
    return AssetKind{"material", "materials", ".json", std::type_index(typeid(Material)),
                     [](const AssetSource& src, AssetStore&, std::string& error) -> std::shared_ptr<Asset> {
                         if (!src.json) {
                             error = "a material is written in JSON";
                             return nullptr;
                         }
                         return Material::FromJson(*src.json, src.name, error);
                     }};
}

}  // namespace Engine
