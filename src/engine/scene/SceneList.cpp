/*
 * Reads the scene list and answers lookups by index, path or file. Load gathers entries in a local
 * list and installs them only if no entry failed, so a skipped entry cannot shift the build
 * indexes of those after it. The searches by path and file scan in list order, so the first of
 * duplicate entries wins.
 */
#include "engine/scene/SceneList.h"

#include "engine/serial/JsonReader.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace Engine {

std::vector<std::string> SceneList::Load(const std::string& listFile) {
    scenes.clear();
    const std::string label = std::filesystem::path(listFile).filename().string();
    std::ifstream in(listFile);
    if (!in) return {label + ": cannot read scene list " + listFile};
    nlohmann::json doc;
    if (std::string error; !JsonReader::Parse(in, doc, error)) return {label + ": " + error};
    if (!doc.is_object() || !doc.contains("format") || doc["format"] != "lumopark-scene-list")
        return {label + ": format: expected \"lumopark-scene-list\""};
    // The integer test is needed because 1.0 would otherwise compare equal to 1 and pass.
    if (!doc.contains("version") || !doc["version"].is_number_integer() || doc["version"] != 1)
        return {label + ": version: only version 1 is known"};
    if (!doc.contains("scenes") || !doc["scenes"].is_array()) return {label + ": scenes: missing or not a list"};
    std::vector<std::string> errors;
    std::vector<Entry> read;
    for (std::size_t i = 0; i < doc["scenes"].size(); ++i) {
        const auto& e = doc["scenes"][i];
        if (!e.is_object() || !e.contains("path") || !e["path"].is_string() || !e.contains("file") ||
            !e["file"].is_string()) {
            // Carries on after a bad entry so that one load reports each of them.
            errors.push_back(label + ": scenes[" + std::to_string(i) + "]: needs \"path\" and \"file\" strings");
            continue;
        }
        read.push_back({e["path"].get<std::string>(), e["file"].get<std::string>()});
    }
    if (errors.empty()) scenes = std::move(read);
    return errors;
}

const SceneList::Entry* SceneList::At(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= Count()) return nullptr;
    return &scenes[buildIndex];
}

int SceneList::GetBuildIndexByScenePath(const std::string& path) const {
    for (int i = 0; i < Count(); ++i)
        if (scenes[i].path == path) return i;
    return -1;
}

int SceneList::IndexOfFile(const std::string& file, const std::string& assetsDir) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Both sides are made canonical, so spellings such as "scenes/../scenes/map.json" and
    // "scenes/map.json" compare equal. The weak form also accepts paths that do not exist.
    const fs::path wanted = fs::weakly_canonical(fs::path(file), ec);
    for (int i = 0; i < Count(); ++i) {
        std::error_code ec2;
        if (fs::weakly_canonical(fs::path(assetsDir) / scenes[i].file, ec2) == wanted) return i;
    }
    return -1;
}

}  // namespace Engine
