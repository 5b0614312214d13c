/*
 * Turns one block of WAV files and its JSON table into playable sounds. Read checks the table and
 * fills the entries; Take calls it, compares the block's length with the table, keeps a copy of
 * the bytes and writes files for sounds without a clip. FillNext then decodes one waiting clip per
 * call out of that copy, so it does nothing useful before a successful Take. Unpack runs the whole
 * sequence on a temporary package.
 */
#include "engine/audio/SoundPackage.h"

#include "engine/assets/AssetStore.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavReader.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/serial/JsonReader.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

namespace Engine {

namespace {

// Accepts only a JSON integer without a sign, so -1, 2.5 and "7" are refused, as is a value above
// the limit (the limit itself passes). `out` is written on success alone.
bool Count(const nlohmann::json& j, const char* key, std::size_t limit, std::size_t& out) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_unsigned() || it->get<std::uint64_t>() > limit) return false;
    out = static_cast<std::size_t>(it->get<std::uint64_t>());
    return true;
}

}  // namespace

bool SoundPackage::Read(const std::string& folder, std::string& error) {
    // Emptied first, so a failing return cannot leave entries of an earlier table behind; the
    // failure paths below clear again what they had begun to fill.
    size = 0;
    sounds.clear();
    const std::string file = TableFile(folder);
    std::ifstream in(file);
    // A missing table returns without touching `error`. Take relies on that to tell "no table"
    // from "bad table", and supplies its own message for the first.
    if (!in) return false;
    // JsonReader reads the stream in blocks (a character at a time is slow in the browser build)
    // and leaves a malformed table null.
    nlohmann::json j;
    std::string malformed;
    JsonReader::Parse(in, j, malformed);
    // A package is a few megabytes at most; the limits keep every sum below overflow.
    constexpr std::size_t kMaxBytes = std::size_t{1} << 30;
    const auto table = j.is_object() ? j.find("sounds") : j.end();
    // Count writes straight into `size`, which may already be set when the "sounds" test fails;
    // hence the reset to 0 in this branch.
    if (!j.is_object() || !Count(j, "size", kMaxBytes, size) || table == j.end() || !table->is_object()) {
        error = "\"" + file + "\" is not {\"size\": bytes, \"sounds\": {...}}";
        size = 0;
        return false;
    }
    for (const auto& [name, place] : table->items()) {
        Entry e;
        std::size_t rate = 0, channels = 0;
        // The order matters: each Count fills a value that the last line then tests. An entry at
        // 100 with 50 bytes needs a package of at least 150. Because both numbers are capped at
        // 2^30, their sum fits even a 32-bit size_t.
        const bool read = place.is_object() && Count(place, "at", kMaxBytes, e.at) &&
                          Count(place, "bytes", kMaxBytes, e.bytes) && Count(place, "rate", 1000000, rate) &&
                          Count(place, "channels", 16, channels) && Count(place, "frames", kMaxBytes, e.frames) &&
                          rate > 0 && channels > 0 && e.at + e.bytes <= size;
        if (!read) {
            error = "\"" + file + "\": the sound \"" + name + "\" is not a place in the package with its format";
            size = 0;
            sounds.clear();
            return false;
        }
        e.rate = static_cast<int>(rate);
        e.channels = static_cast<int>(channels);
        sounds[name] = e;
    }
    return true;
}

// The pointer leads into the map, so it holds until the next Read or failed Take clears the
// entries.
const SoundPackage::Entry* SoundPackage::Find(const std::string& name) const {
    auto it = sounds.find(name);
    return it == sounds.end() ? nullptr : &it->second;
}

bool SoundPackage::Take(const std::uint8_t* bytes, std::size_t count, World& world, std::string& error) {
    const std::string folder = world.Assets().Root() + "/" + AudioClip::Kind().folder;
    if (!Read(folder, error)) {
        if (error.empty()) error = "there is no sound package table (" + TableFile(folder) + ")";
        return false;
    }
    // The length must match exactly. Read has checked that every entry ends within `size`, so this
    // one comparison is what keeps the slices cut below and in FillNext inside the bytes.
    if (!bytes || count != size) {
        error = "the sound package has " + std::to_string(count) + " bytes, its table says " + std::to_string(size);
        size = 0;
        sounds.clear();
        return false;
    }
    // Copied because FillNext reads these bytes in later calls, when the caller's buffer may be
    // gone.
    held.assign(bytes, bytes + count);
    std::set<std::string> loaded;
    world.Assets().ForEachFileAsset(AudioClip::Kind().name,
                                    [&loaded](Asset& asset) { loaded.insert(static_cast<AudioClip&>(asset).name); });
    // A loaded clip is kept for the whole run, so only the sounds no clip was loaded for yet need
    // their files (writing all of them was half of the arrival's time in the browser).
    for (const auto& [name, e] : sounds) {
        if (loaded.contains(name)) continue;
        const std::string file = folder + "/" + name + ".wav";
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes + e.at), static_cast<std::streamsize>(e.bytes));
        // One file that fails costs a warning, not the package: the loop goes on and Take still
        // returns true.
        if (!out) Log::Warning("sound \"" + name + "\" cannot be written to " + file + "; it stays silent");
    }
    return true;
}

// True means that a clip had its turn, not that it was filled, so a caller's loop carries on past
// a broken sound.
bool SoundPackage::FillNext(World& world) {
    AudioClip* next = nullptr;
    world.Assets().ForEachFileAsset(AudioClip::Kind().name, [&](Asset& asset) {
        auto& clip = static_cast<AudioClip&>(asset);
        if (!next && clip.pending && !tried.contains(clip.name)) next = &clip;
    });
    if (!next || held.empty()) return false;
    // Marked before decoding: a clip that fails stays pending, and without this mark it would be
    // picked again on every call.
    tried.insert(next->name);
    const Entry* e = Find(next->name);
    std::string wrong;
    // Decoded into a scratch clip, from which only the sound data is moved over; the waiting clip
    // keeps its own name and source file.
    AudioClip read;
    if (!e || !WavReader::Read(std::vector<std::uint8_t>(held.begin() + static_cast<std::ptrdiff_t>(e->at),
                                                         held.begin() + static_cast<std::ptrdiff_t>(e->at + e->bytes)),
                               read, wrong)) {
        // `wrong` is empty when the table has no entry for the name, and then the bracketed reason
        // is left out.
        Log::Warning("sound \"" + next->name + "\" is not in its package as a WAV file" +
                     (wrong.empty() ? std::string() : " (" + wrong + ")") + "; it stays silent");
        return true;
    }
    next->sampleRate = read.sampleRate;
    next->channels = read.channels;
    next->samples = std::move(read.samples);
    next->length = read.length;
    next->pending = false;
    // Called last, when the samples are in place and the clip is no longer pending.
    world.System<Audio>().Arrived(*next);
    return true;
}

// The loop ends because each true from FillNext adds another name to `tried`. The copied bytes go
// away with the local package.
bool SoundPackage::Unpack(const std::uint8_t* bytes, std::size_t count, World& world, std::string& error) {
    SoundPackage package;
    if (!package.Take(bytes, count, world, error)) return false;
    while (package.FillNext(world)) {
    }
    return true;
}

}  // namespace Engine
