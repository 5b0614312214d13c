#pragma once

#include "engine/audio/AudioOutput.h"

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Engine {

class SimDriver;

/// What the recording output was asked to do.
enum class AudioEventKind { OneShot, VoiceStart, VoiceStop };

/// One recorded request.
struct AudioEvent {
    /// One-shot, voice start or voice stop.
    AudioEventKind kind = AudioEventKind::OneShot;
    /// Name of the clip ("" for a voice stop).
    std::string clip;
    /// Game time of the request.
    double time = 0.0;
    /// Volume asked for (0 for a voice stop).
    float volume = 0.0f;
    /// Voice id (0 for a one-shot).
    int voice = 0;
    /// Whether a started voice loops.
    bool loop = false;
};

/// An output that writes down every request: which clip, when and at what volume.
///
/// Tests read `Events()`; the headless driver reports the one-shots since its previous reply
/// through `TakeUnreportedOneShots()`. It can pass every request on to another output, so a
/// window build can hear and record at once. Memory stays bounded: only the newest events are
/// kept, while `Count()` keeps counting.
class RecordingAudioOutput : public AudioOutput {
public:
    /// Most events kept at once.
    static constexpr std::size_t kMaxKept = 100000;

    /// Records, and forwards to `next` when given.
    explicit RecordingAudioOutput(std::unique_ptr<AudioOutput> next = nullptr);

    /// Records a one-shot.
    void PlayOneShot(const AudioClip& clip, float volume, double time) override;
    /// Records a voice start.
    void StartVoice(int id, const AudioClip& clip, float volume, bool loop, double time) override;
    /// Records a voice stop.
    void StopVoice(int id, double time) override;

    /// The kept events, oldest first.
    const std::vector<AudioEvent>& Events() const { return events; }
    /// Number of events recorded since creation or the last Clear().
    std::size_t Count() const { return total; }
    /// The one-shots kept, oldest first.
    std::vector<AudioEvent> OneShots() const;
    /// The one-shots recorded since the previous call (the driver's "sounds").
    std::vector<AudioEvent> TakeUnreportedOneShots();
    /// Forgets every event.
    void Clear();
    /// The driver's "sounds" reply field: the one-shots since the previous reply, when the driven
    /// world records its sounds (lumopark-sim attaches a recording output), else an empty list.
    static nlohmann::json SoundsReply(SimDriver& driver);

private:
    void Add(AudioEvent event);

    std::unique_ptr<AudioOutput> next;
    std::vector<AudioEvent> events;
    std::size_t total = 0;
    std::size_t reported = 0;
};

}  // namespace Engine
