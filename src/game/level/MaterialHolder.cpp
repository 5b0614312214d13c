/*
 * Loads lists of materials from JSON and serves them by colour or in random order. The loader
 * fills only `materialsList`; the colour lookup stays empty until InitializeMaterialDictionary
 * runs, and must be rebuilt after the list changes. Random picks work from the list directly and
 * don't need the lookup.
 */
#include "game/level/MaterialHolder.h"

#include "engine/assets/AssetStore.h"
#include "engine/log/Log.h"
#include "engine/random/SystemRandom.h"
#include "engine/serial/FieldCodec.h"

#include <algorithm>
#include <utility>

void MaterialHolder::InitializeMaterialDictionary() {
    // Starting from empty drops colours whose material has left the list.
    materialDictionary = {};
    for (const auto& material : materialsList) {
        if (!material) continue;
        for (ColorEnum color : AllColorEnums) {
            if (material->name.find(ColorName(color)) != std::string::npos) {
                materialDictionary[color] = material;
                // Keeps a material to one colour: "Red_Blue" contains two names but is filed under
                // Red alone, as Red comes first in AllColorEnums.
                break;
            }
        }
    }
}

// Uses find, so a failed lookup adds no empty entry. Before the lookup is built, every colour ends
// in the log line and null.
std::shared_ptr<Engine::Material> MaterialHolder::FindMaterialByName(ColorEnum type) const {
    auto it = materialDictionary.find(type);
    if (it != materialDictionary.end()) return it->second;
    Engine::Log::Write("Material Not Found With the color " + ColorName(type));
    return nullptr;
}

std::optional<std::vector<std::shared_ptr<Engine::Material>>> MaterialHolder::GetRandomMaterials(int count) const {
    if (materialsList.empty()) {
        Engine::Log::Write("Material list is empty!");
        return std::nullopt;
    }
    std::vector<std::shared_ptr<Engine::Material>> copy = materialsList;
    Engine::SystemRandom random;
    // Shuffles from the back. With three materials, k is drawn from 0 to 2 and swapped into index
    // 2, then from 0 to 1 and swapped into index 1; a single remaining element needs no draw.
    for (int n = static_cast<int>(copy.size()); n > 1;) {
        const int k = random.Next(n);
        --n;
        std::swap(copy[static_cast<std::size_t>(k)], copy[static_cast<std::size_t>(n)]);
    }
    // The sign is tested before the cast, since a negative count would turn into a huge size.
    // Asking for 5 of 3 gives 3, and asking for 0 gives an empty list, which differs from the
    // nullopt of an empty holder.
    const std::size_t take = count <= 0 ? 0 : std::min(static_cast<std::size_t>(count), copy.size());
    copy.resize(take);
    return copy;
}

namespace {

std::shared_ptr<Engine::Asset> LoadMaterialHolder(const Engine::AssetSource& source, Engine::AssetStore& store,
                                                  std::string& error) {
    if (!source.json || !source.json->is_object()) {
        error = "a material holder is a JSON object with a \"materialsList\"";
        return nullptr;
    }
    const nlohmann::json& j = *source.json;
    // Rejecting other keys means a misspelt "materialsList" is reported instead of loading as an
    // empty holder.
    for (const auto& [key, value] : j.items())
        if (key != "materialsList") {
            error = "unknown key \"" + key + "\"";
            return nullptr;
        }
    auto holder = std::make_shared<MaterialHolder>();
    // A missing list is valid and gives a holder without materials.
    if (!j.contains("materialsList")) return holder;
    if (!j["materialsList"].is_array()) {
        error = "materialsList: expected a list, got " + Engine::JsonTypeName(j["materialsList"]);
        return nullptr;
    }
    for (std::size_t i = 0; i < j["materialsList"].size(); ++i) {
        const nlohmann::json& entry = j["materialsList"][i];
        std::string entryError;
        std::shared_ptr<Engine::Material> material;
        // An entry with "asset" refers to a stored material and may have no other key; anything
        // else is read as a material written in place.
        if (entry.is_object() && entry.contains("asset")) {
            if (entry.size() != 1 || !entry["asset"].is_string())
                entryError = "expected {\"asset\": \"material/name\"}";
            else
                material = store.Get<Engine::Material>(entry["asset"].get<std::string>(), &entryError);
        } else {
            material = store.Inline<Engine::Material>(entry, &entryError);
        }
        // One bad entry fails the whole holder. The index counts from 0, so the third entry is
        // reported as "materialsList[2]".
        if (!material) {
            error = "materialsList[" + std::to_string(i) + "]: " + entryError;
            return nullptr;
        }
        holder->materialsList.push_back(std::move(material));
    }
    return holder;
}

}  // namespace

Engine::AssetKind MaterialHolder::Kind() {
    return Engine::AssetKind{"materialholder", "materialholders", ".json", std::type_index(typeid(MaterialHolder)),
                             LoadMaterialHolder};
}
