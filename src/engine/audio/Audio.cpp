/*
 * Keeps a list of sources and turns their requests into calls on one output. A source's own clip
 * is tracked by a voice id, a loop flag and an end time, and this bookkeeping runs on even while
 * muting or a pending clip keeps the sound from the output. Process, QuietFor, SetOutput, SetMuted
 * and Arrived walk the list and skip or drop dead references before using them.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace Engine {

namespace {

// The comparison is false for NaN, which therefore becomes 0; 1.7 becomes 1.
float Clamp01(float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }

}  // namespace

// A null clip counts as heard unless muted, so a voice whose source has lost its clip can still be
// stopped on the output.
bool Audio::Heard(const AudioClip* clip) const { return !muted && !(clip && clip->pending); }

Audio::Audio(World& world) : world(world), output(std::make_unique<NullAudioOutput>()) {}

Audio::~Audio() = default;

void Audio::Process(double) {
    std::erase_if(sources, [](const Ref<AudioSource>& s) { return !s.Alive(); });
    const double now = world.Time();
    for (const Ref<AudioSource>& ref : sources) {
        AudioSource& s = *ref.Raw();
        // Comparing with the last seen value acts once per change; a flag switched off and on
        // again between two runs goes unnoticed.
        if (s.enabled != s.seenEnabled) {
            s.seenEnabled = s.enabled;
            if (!s.enabled)
                StopOwnClip(s);
            else if (s.playOnAwake)
                s.Play();
        }
        // A clip that is not looping has ended by itself.
        if (s.voice != 0 && !s.voiceLoops && now >= s.voiceEnd) s.voice = 0;
    }
}

// With a clip ending at 12.5 and the time at 12.0 the answer is 0.5. An unseen switch gives 0 at
// once because Process still has to act on it, and an end already passed is raised from a negative
// number to 0.
double Audio::QuietFor() const {
    double quiet = kForever;
    for (const Ref<AudioSource>& ref : sources) {
        if (!ref.Alive()) continue;
        const AudioSource& s = *ref.Raw();
        if (s.enabled != s.seenEnabled) return 0.0;
        if (s.voice != 0 && !s.voiceLoops) quiet = std::min(quiet, s.voiceEnd - world.Time());
    }
    return std::max(quiet, 0.0);
}

void Audio::SetOutput(std::unique_ptr<AudioOutput> replacement) {
    if (!replacement) replacement = std::make_unique<NullAudioOutput>();
    const double now = world.Time();
    for (const Ref<AudioSource>& ref : sources) {
        if (!ref.Alive()) continue;
        AudioSource& s = *ref.Raw();
        if (!s.IsPlaying()) continue;
        // The old output must be told to stop while it still exists; the assignment after the loop
        // destroys it.
        if (Heard(s.clip.get())) output->StopVoice(s.voice, now);
        if (s.voiceLoops && s.clip) {
            // A looping voice keeps its id on the new output. If it is muted or pending it is not
            // started here, but it stays marked as playing so that SetMuted or Arrived can start
            // it later.
            if (Heard(s.clip.get())) replacement->StartVoice(s.voice, *s.clip, Clamp01(s.volume), true, now);
        } else {
            s.voice = 0;
        }
    }
    output = std::move(replacement);
}

// Pending is tested directly here instead of through Heard, because `muted` holds the old value
// until the loop is done and Heard would refuse every voice during unmuting.
void Audio::SetMuted(bool value) {
    if (value == muted) return;
    const double now = world.Time();
    for (const Ref<AudioSource>& ref : sources) {
        if (!ref.Alive()) continue;
        AudioSource& s = *ref.Raw();
        if (!s.IsPlaying()) continue;
        if (value) {
            if (!(s.clip && s.clip->pending)) output->StopVoice(s.voice, now);
        } else if (s.voiceLoops && s.clip && !s.clip->pending) {
            output->StartVoice(s.voice, *s.clip, Clamp01(s.volume), true, now);
        }
    }
    muted = value;
}

void Audio::PlayOneShot(AudioSource&, const AudioClip& clip, float volume) {
    if (!Heard(&clip)) return;
    output->PlayOneShot(clip, Clamp01(volume), world.Time());
}

void Audio::StartOwnClip(AudioSource& source) {
    if (!source.clip) return;
    // Stopping first ends an earlier voice under its old id, before that id is overwritten.
    StopOwnClip(source);
    const double now = world.Time();
    source.voice = nextVoice++;
    // The loop flag is copied, so changing `loop` later does not affect a voice already running.
    // The end time is fixed here too: a clip of 1.5 seconds started at 10 ends at 11.5.
    source.voiceLoops = source.loop;
    source.voiceEnd = now + source.clip->length;
    if (Heard(source.clip.get()))
        output->StartVoice(source.voice, *source.clip, Clamp01(source.volume), source.loop, now);
}

void Audio::StopOwnClip(AudioSource& source) {
    if (source.voice == 0) return;
    // A non-looping voice past its end may still hold its id until Process clears it; IsPlaying is
    // then false and the output gets no needless stop.
    if (source.IsPlaying() && Heard(source.clip.get())) output->StopVoice(source.voice, world.Time());
    source.voice = 0;
}

// The caller must clear `pending` before calling, or Heard turns the call away. Sources are
// matched by the clip's address, so the samples have to be filled into the same object the sources
// hold.
void Audio::Arrived(const AudioClip& clip) {
    if (!Heard(&clip)) return;
    const double now = world.Time();
    for (const Ref<AudioSource>& ref : sources) {
        if (!ref.Alive()) continue;
        AudioSource& s = *ref.Raw();
        if (s.clip.get() == &clip && s.voiceLoops && s.IsPlaying())
            output->StartVoice(s.voice, clip, Clamp01(s.volume), true, now);
    }
}

void Audio::Join(AudioSource& source) {
    for (const Ref<AudioSource>& s : sources)
        if (s.Raw() == &source) return;
    sources.emplace_back(&source);
}

void Audio::Leave(AudioSource& source) {
    std::erase_if(sources, [&source](const Ref<AudioSource>& s) { return s.Raw() == &source; });
}

}  // namespace Engine
