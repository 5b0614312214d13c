#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/AssetKind.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

/// A sound: its name, length and samples.
///
/// Clips are assets of kind "sound", read from `sounds/<name>.wav` (PCM WAV, 8/16/24/32-bit
/// integer or 32-bit float, any channel count; see WavReader). A scene's own "assets" section
/// may instead describe a silent clip by its length, {"length": 1.0}, for levels and tests that
/// need a clip's timing but no sound. Samples are kept as interleaved 16-bit values for the
/// audio backend.
///
/// A build that ships its sounds after its start (the browser build, SoundPackage) has no WAV
/// files at first: a sound its package lists is then a pending clip, with its rate, channels and
/// length but no samples yet. The Audio system plays nothing of a pending clip (its timing runs
/// as usual) and hears it once the package has filled it in.
class AudioClip : public Asset {
public:
    /// The clip's name ("tap" for sound/tap).
    std::string name;
    /// Samples per second per channel.
    int sampleRate = 44100;
    /// Number of channels (1 mono, 2 stereo, ...).
    int channels = 1;
    /// Interleaved samples, `channels` per frame.
    std::vector<std::int16_t> samples;
    /// Length in seconds.
    float length = 0.0f;
    /// The WAV file the clip was read from; empty for clips described inline.
    std::string sourceFile;
    /// True while the samples have not arrived (see above).
    bool pending = false;

    /// Number of sample frames (samples per channel).
    std::size_t FrameCount() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    /// The asset kind "sound" (folder `sounds`, `.wav` files), for AssetStore::RegisterKind.
    static AssetKind Kind();
};

}  // namespace Engine
