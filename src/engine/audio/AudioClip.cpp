/*
 * Loads sounds by one of three routes: an inline description, a WAV file on disk, or an entry in
 * the folder's sound package. The last gives a clip with its timing but no samples, marked
 * pending. The loader and the two other callbacks of the kind share one table cache, so a folder's
 * table is parsed again only when its file changes.
 */
#include "engine/audio/AudioClip.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/TableCache.h"
#include "engine/audio/SoundPackage.h"
#include "engine/audio/WavReader.h"

#include <cmath>
#include <filesystem>
#include <memory>

namespace Engine {

namespace {

using SoundTables = TableCache<SoundPackage>;

// A clip described inline by its length: {"length": 1.0}, optionally with "name".
std::shared_ptr<Asset> LoadInline(const AssetSource& src, const nlohmann::json& j, std::string& error) {
    if (!j.is_object() || !j.contains("length") || !j["length"].is_number()) {
        error = "a sound written inline needs {\"length\": seconds}";
        return nullptr;
    }
    const double length = j["length"].get<double>();
    // Zero is accepted. The resulting clip has no samples but is not pending, so Audio does pass
    // it to the output.
    if (!std::isfinite(length) || length < 0.0) {
        error = "length must be a number of seconds, not negative";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    // The asset's own name wins; the inline "name" counts only when the source has none.
    clip->name = src.name.empty() ? j.value("name", std::string()) : src.name;
    clip->length = static_cast<float>(length);
    return clip;
}

std::shared_ptr<Asset> LoadSound(const AssetSource& src, SoundTables& tables, std::string& error) {
    if (src.json) return LoadInline(src, *src.json, error);
    auto clip = std::make_shared<AudioClip>();
    clip->name = src.name;
    clip->sourceFile = src.file;
    // A file on disk takes precedence over the package, and one that fails to read ends the load
    // without trying the table.
    if (std::filesystem::exists(src.file)) {
        if (!WavReader::ReadFile(src.file, *clip, error)) return nullptr;
        return clip;
    }
    // Still in the sound package: its table tells the clip's format and length.
    const std::filesystem::path path(src.file);
    // The folder picks the table and the stem picks the entry: "sounds/tap.wav" looks up "tap" in
    // the table of "sounds".
    const SoundTables::Entry& folder = tables.Get(path.parent_path().string());
    const SoundPackage::Entry* entry = folder.table.Find(path.stem().string());
    if (!entry) {
        // A table that could not be read explains the failure better than a plain "not found", so
        // its error is preferred.
        error = folder.error.empty() ? "not found, neither as a file nor in the sound package" : folder.error;
        return nullptr;
    }
    clip->sampleRate = entry->rate;
    clip->channels = entry->channels;
    // The cast forces a floating-point division: 66150 frames at a rate of 44100 give 1.5 seconds,
    // not 1.
    clip->length = static_cast<float>(static_cast<double>(entry->frames) / entry->rate);
    clip->pending = true;
    return clip;
}

}  // namespace

AssetKind AudioClip::Kind() {
    // Shared ownership keeps the cache alive inside the three callbacks after this method returns;
    // each call of Kind makes a separate cache.
    auto tables = std::make_shared<SoundTables>();
    AssetKind kind{
        "sound", "sounds", ".wav", std::type_index(typeid(AudioClip)),
        [tables](const AssetSource& src, AssetStore&, std::string& error) { return LoadSound(src, *tables, error); }};
    // Answers from the package table alone, without looking for a WAV file.
    kind.listed = [tables](const std::string& file) {
        const std::filesystem::path path(file);
        return tables->Get(path.parent_path().string()).table.Find(path.stem().string()) != nullptr;
    };
    // The result is dropped on purpose: the call fills the cache that later loads read.
    kind.readAhead = [tables](const std::string& folder) { tables->Get(folder); };
    return kind;
}

}  // namespace Engine
