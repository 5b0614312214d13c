#include "engine/audio/AudioClip.h"

#include "engine/assets/AssetStore.h"
#include "engine/audio/WavReader.h"

#include <cmath>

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
    if (!WavReader::ReadFile(src.file, *clip, error)) return nullptr;
    clip->name = src.name;
    return clip;
}

}  // namespace

AssetKind AudioClip::Kind() {
    return AssetKind{"sound", "sounds", ".wav", std::type_index(typeid(AudioClip)), LoadSound};
}

}  // namespace Engine
