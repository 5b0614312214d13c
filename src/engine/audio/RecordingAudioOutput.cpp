/*
 * Logs each request as an event and then forwards it to the next output, if there is one. Events
 * are numbered by a running total that goes on when old ones are dropped, and `reported` marks how
 * far the one-shots have been handed out. SoundsReply finds the recorder behind a driver's world
 * and turns the new one-shots into JSON.
 */
#include "engine/audio/RecordingAudioOutput.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/driver/SimDriver.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace Engine {

RecordingAudioOutput::RecordingAudioOutput(std::unique_ptr<AudioOutput> next) : next(std::move(next)) {}

void RecordingAudioOutput::Add(AudioEvent event) {
    // At 100000 events the oldest 50000 go at once, which keeps the costly shift of the vector
    // rare. `total` is left alone, since the numbering depends on it.
    if (events.size() >= kMaxKept) events.erase(events.begin(), events.begin() + kMaxKept / 2);
    events.push_back(std::move(event));
    ++total;
}

void RecordingAudioOutput::PlayOneShot(const AudioClip& clip, float volume, double time) {
    Add({AudioEventKind::OneShot, clip.name, time, volume, 0, false});
    if (next) next->PlayOneShot(clip, volume, time);
}

void RecordingAudioOutput::StartVoice(int id, const AudioClip& clip, float volume, bool loop, double time) {
    Add({AudioEventKind::VoiceStart, clip.name, time, volume, id, loop});
    if (next) next->StartVoice(id, clip, volume, loop, time);
}

void RecordingAudioOutput::StopVoice(int id, double time) {
    Add({AudioEventKind::VoiceStop, "", time, 0.0f, id, false});
    if (next) next->StopVoice(id, time);
}

std::vector<AudioEvent> RecordingAudioOutput::OneShots() const {
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : events)
        if (e.kind == AudioEventKind::OneShot) out.push_back(e);
    return out;
}

std::vector<AudioEvent> RecordingAudioOutput::TakeUnreportedOneShots() {
    std::vector<AudioEvent> out;
    // Running number of the oldest kept event: with 100001 recorded and 50001 kept it is 50000.
    // Starting at the larger of this and `reported` skips events that were dropped before being
    // reported and keeps the index from going below zero.
    const std::size_t firstKept = total - events.size();
    for (std::size_t i = std::max(reported, firstKept); i < total; ++i) {
        const AudioEvent& e = events[i - firstKept];
        if (e.kind == AudioEventKind::OneShot) out.push_back(e);
    }
    // Voice events are passed over for good as well, so the next call starts after everything
    // recorded so far.
    reported = total;
    return out;
}

// The counters must be reset together with the list, or the subtraction in TakeUnreportedOneShots
// would no longer match the indices.
void RecordingAudioOutput::Clear() {
    events.clear();
    total = 0;
    reported = 0;
}

nlohmann::json RecordingAudioOutput::SoundsReply(SimDriver& driver) {
    nlohmann::json list = nlohmann::json::array();
    Audio* audio = driver.GetWorld().GetSystem<Audio>();
    // The cast gives null for another kind of output, which leads to the empty list.
    auto* recording = audio ? dynamic_cast<RecordingAudioOutput*>(&audio->Output()) : nullptr;
    if (!recording) return list;
    // Taking the events marks them as reported, so a second reply without new sounds is empty.
    for (const AudioEvent& e : recording->TakeUnreportedOneShots())
        list.push_back({{"clip", e.clip}, {"volume", e.volume}});
    return list;
}

}  // namespace Engine
