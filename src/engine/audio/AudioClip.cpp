#include "engine/audio/AudioClip.h"

#include "engine/assets/AssetStore.h"
#include "engine/audio/SoundPackage.h"
#include "engine/audio/WavReader.h"

#include <cmath>
#include <filesystem>

namespace Engine {

namespace {

// A clip described inline by its length: {"length": 1.0}, optionally with "name".
std::shared_ptr<Asset> LoadInline(const AssetSource& src, const nlohmann::json& j, std::string& error) {
    if (!j.is_object() || !j.contains("length") || !j["length"].is_number()) {
        error = "a sound written inline needs {\"length\": seconds}";
        return nullptr;
    }
    const double length = j["length"].get<double>();
    if (!std::isfinite(length) || length < 0.0) {
        error = "length must be a number of seconds, not negative";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = src.name.empty() ? j.value("name", std::string()) : src.name;
    clip->length = static_cast<float>(length);
    return clip;
}

std::shared_ptr<Asset> LoadSound(const AssetSource& src, AssetStore&, std::string& error) {
    if (src.json) return LoadInline(src, *src.json, error);
    auto clip = std::make_shared<AudioClip>();
    clip->name = src.name;
    clip->sourceFile = src.file;
    if (std::filesystem::exists(src.file)) {
        if (!WavReader::ReadFile(src.file, *clip, error)) return nullptr;
        return clip;
    }
    // Still in the sound package: its table tells the clip's format and length.
    const std::filesystem::path path(src.file);
    SoundPackage table;
    std::string tableError;
    const SoundPackage::Entry* entry =
        table.Read(path.parent_path().string(), tableError) ? table.Find(path.stem().string()) : nullptr;
    if (!entry) {
        error = tableError.empty() ? "not found, neither as a file nor in the sound package" : tableError;
        return nullptr;
    }
    clip->sampleRate = entry->rate;
    clip->channels = entry->channels;
    clip->length = static_cast<float>(static_cast<double>(entry->frames) / entry->rate);
    clip->pending = true;
    return clip;
}

}  // namespace

AssetKind AudioClip::Kind() {
    AssetKind kind{"sound", "sounds", ".wav", std::type_index(typeid(AudioClip)), LoadSound};
    kind.listed = [](const std::string& file) {
        const std::filesystem::path path(file);
        SoundPackage table;
        std::string error;
        return table.Read(path.parent_path().string(), error) && table.Find(path.stem().string());
    };
    return kind;
}

}  // namespace Engine
