#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Engine {

class World;

/// The sounds of a build that ships them after its start: the browser build fetches them once
/// the first frame is playable, since a tap's first sound matters less than its first picture.
///
/// The first files hold the table `sounds/package.json` (written by tools/web/split_assets.py):
/// the package's size and, for each sound, its place in the package (the WAV files one after
/// another, by name) and its format,
/// `{"size": N, "sounds": {"tap": {"at": 0, "bytes": 5336, "rate": 44100, "channels": 1, "frames": 2646}}}`.
/// Until the package arrives a sound of the table loads as a pending clip (AudioClip): its
/// length is known, so every timing is the same, but nothing of it is heard. Unpack gives every
/// pending clip its samples, has the Audio system start the looping ones playing now, and writes
/// the sounds no clip was loaded for yet as `sounds/<name>.wav` (later loads read them as any
/// WAV file; a loaded clip is kept for the whole run); Take and FillNext do the same in steps.
class SoundPackage {
public:
    /// One sound of the package.
    struct Entry {
        /// Its WAV file's bytes in the package: from `at`, `bytes` long.
        std::size_t at = 0, bytes = 0;
        /// Samples per second, channels and sample frames, as the WAV file says.
        int rate = 0, channels = 0;
        std::size_t frames = 0;
    };

    /// The table's path for the sounds folder `folder`.
    static std::string TableFile(const std::string& folder) { return folder + "/package.json"; }

    /// Reads the table of the sounds folder `folder`; false when it has none, and false with
    /// `error` set when the table cannot be read. Entries lying outside the package, or with a
    /// rate, channel count or frame count a WAV file cannot have, make the whole table unread.
    bool Read(const std::string& folder, std::string& error);
    /// The entry of the sound `name`, or null.
    const Entry* Find(const std::string& name) const;

    /// Takes a copy of the package's bytes for `world`'s assets (their folder's
    /// `sounds/package.json` says what they hold) and writes the files of the sounds no clip was
    /// loaded for; false and `error` set, with nothing taken or written, when the bytes are not
    /// that package. A sound whose file cannot be written stays silent, said on one warning line.
    bool Take(const std::uint8_t* bytes, std::size_t size, World& world, std::string& error);
    /// Gives the next pending clip its samples from the bytes taken (the browser fills one per
    /// task, so the arrival is no long task in play); false when no clip is left to fill. A
    /// sound that is not a WAV file in the package stays silent, said on one warning line.
    bool FillNext(World& world);
    /// Take, then FillNext until every clip is filled.
    static bool Unpack(const std::uint8_t* bytes, std::size_t size, World& world, std::string& error);

    /// The package's size in bytes.
    std::size_t size = 0;
    /// The sounds, by name ("tap" for sound/tap).
    std::map<std::string, Entry> sounds;

private:
    /// The package's bytes once taken.
    std::vector<std::uint8_t> held;
    /// The clips FillNext has given their turn, filled or not.
    std::set<std::string> tried;
};

}  // namespace Engine
