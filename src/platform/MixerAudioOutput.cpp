/*
 * Plays clips through SDL2_mixer. Open starts SDL audio and the device and records the format the
 * device really has. One-shots and voices both go through Play, which gets a converted chunk from
 * ChunkFor and puts it on a free channel. Chunks are cached by clip address, and voices remember
 * their channel and chunk so that StopVoice can tell whether the channel is still theirs.
 */
#include "platform/MixerAudioOutput.h"

#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cstring>

namespace Engine {

namespace {

// The most sounds that can play at once; ChunkFor scans the same range.
constexpr int kChannels = 32;

}  // namespace

// Each failure after SDL_InitSubSystem undoes it before returning null. Only a device count of
// exactly 0 gives up early: SDL returns -1 when it cannot list devices, and opening is still tried
// then.
std::unique_ptr<MixerAudioOutput> MixerAudioOutput::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound (") + SDL_GetError() + ")";
        return nullptr;
    }
    // Opening a device that is not there makes some sound libraries print pages of errors;
    // a driver that lists no output device at all is taken at its word.
    if (SDL_GetNumAudioDevices(0) == 0) {
        error = std::string("no sound device (") + SDL_GetCurrentAudioDriver() + " lists none)";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("no sound device (") + Mix_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The device may have opened with other values than those asked for, and clips must be
    // converted to the real ones.
    Mix_QuerySpec(&rate, &format, &channels);
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<MixerAudioOutput>(new MixerAudioOutput(rate, format, channels));
}

MixerAudioOutput::MixerAudioOutput(int rate, std::uint16_t format, int channels)
    : deviceRate(rate), deviceFormat(format), deviceChannels(channels) {}

MixerAudioOutput::~MixerAudioOutput() {
    // Playback stops before the chunks are freed, as the mixer would otherwise read freed memory.
    // The sample buffers go later, with the map.
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : chunks) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioOutput::ChunkFor(const AudioClip& clip) {
    if (clip.samples.empty() || clip.channels <= 0 || clip.sampleRate <= 0) return nullptr;
    auto it = chunks.find(&clip);
    // A clip at the same address with other samples is a new clip: convert it again.
    if (it != chunks.end() && it->second.samples == clip.samples.data() && it->second.count == clip.samples.size())
        return it->second.chunk;
    if (it != chunks.end()) {
        // Channels still playing the old chunk are halted before it and its buffer are freed.
        for (int ch = 0; ch < kChannels; ++ch)
            if (Mix_GetChunk(ch) == it->second.chunk) Mix_HaltChannel(ch);
        Mix_FreeChunk(it->second.chunk);
        chunks.erase(it);
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(std::min(clip.channels, 8)), clip.sampleRate,
                          deviceFormat, static_cast<Uint8>(deviceChannels), deviceRate) < 0)
        return nullptr;
    const std::size_t bytes = clip.samples.size() * sizeof(std::int16_t);
    Converted c;
    c.samples = clip.samples.data();
    c.count = clip.samples.size();
    // SDL converts in place, so the buffer needs room for the largest stage: 2000 bytes with a
    // len_mult of 4 take 8000.
    c.bytes.reset(new std::uint8_t[bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1))]);
    std::memcpy(c.bytes.get(), clip.samples.data(), bytes);
    cvt.buf = c.bytes.get();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    const int length = cvt.needed ? cvt.len_cvt : cvt.len;
    // The chunk points into `bytes` without copying or owning it. Moving the unique_ptr into the
    // map keeps that address valid.
    c.chunk = Mix_QuickLoad_RAW(c.bytes.get(), static_cast<Uint32>(length));
    if (!c.chunk) return nullptr;
    Mix_Chunk* chunk = c.chunk;
    chunks.emplace(&clip, std::move(c));
    return chunk;
}

// Returns the channel used, or -1 when the clip cannot be converted or no channel is free.
int MixerAudioOutput::Play(const AudioClip& clip, float volume, int loops) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return -1;
    // Set the volume on a free channel before the sound starts on it.
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) return -1;
    // Adding 0.5 rounds to the nearest step: 0.7 of 128 is 89.6, which becomes 90.
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
    return Mix_PlayChannel(channel, chunk, loops);
}

void MixerAudioOutput::PlayOneShot(const AudioClip& clip, float volume, double) { Play(clip, volume, 0); }

// Stops any sound already under this id first. To the mixer, -1 loops means endless and 0 means
// once. If Play fails, no voice is stored and a later StopVoice does nothing.
void MixerAudioOutput::StartVoice(int id, const AudioClip& clip, float volume, bool loop, double time) {
    StopVoice(id, time);
    int channel = Play(clip, volume, loop ? -1 : 0);
    if (channel >= 0) voices[id] = Voice{channel, Mix_GetChunk(channel)};
}

void MixerAudioOutput::StopVoice(int id, double) {
    auto it = voices.find(id);
    if (it == voices.end()) return;
    // The channel may have finished and been taken by another sound since.
    if (Mix_Playing(it->second.channel) && Mix_GetChunk(it->second.channel) == it->second.chunk)
        Mix_HaltChannel(it->second.channel);
    voices.erase(it);
}

}  // namespace Engine
