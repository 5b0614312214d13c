/*
 * Plays clips through OpenAL on sources that fall into two groups: a fixed pool reused by
 * one-shots, and one source per running voice. Both get their sound from BufferFor, which uploads
 * a clip on first use and then returns the cached buffer. Listeners installed by Open resume and
 * suspend the browser's audio context, and their state, read through lumo_audio_state, decides
 * whether a one-shot is started at all. Sources refer to buffers, so replacing a buffer or
 * shutting down must deal with the sources first.
 */
#include "platform/web/OpenAlAudioOutput.h"

#include "engine/audio/AudioClip.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <algorithm>
#include <emscripten/emscripten.h>

namespace Engine {

namespace {

// Resumes the context on the player's first touch, click or key (what browsers wait for) and
// when the page comes back from the background; suspends it while the page is hidden. Touch
// start is no gesture to Chrome, so the end of the touch resumes. A resume before the page was
// ever touched would be refused with a console warning, so it waits for the first gesture.
// clang-format off
EM_JS(void, lumo_audio_watch, (), {
    var context = AL.currentCtx ? AL.currentCtx.audioCtx : null;
    if (!context) return;
    var audio = Module.lumoAudio = {context : context, resuming : false};
    var touched = function() { return !navigator.userActivation || navigator.userActivation.hasBeenActive; };
    var resume = function() {
        // Browsers without navigator.userActivation count as touched, so there the resume is
        // simply tried.
        if (document.hidden || context.state == "running" || context.state == "closed" || !touched()) return;
        audio.resuming = true;
        var done = function() { audio.resuming = false; };
        // The same handler serves success and refusal, so `resuming` cannot stay set after a
        // refused resume and let one-shots through into a suspended context.
        context.resume().then(done, done);
    };
    [ "touchend", "mousedown", "pointerup", "keydown" ].forEach(
        function(name) { document.addEventListener(name, resume, true); });
    document.addEventListener(
        "visibilitychange", function() {
            if (!document.hidden) return resume();
            if (context.state == "running") context.suspend();
        });
});
// clang-format on

// clang-format off
EM_JS(int, lumo_audio_state, (), {
    var audio = Module.lumoAudio;
    if (!audio) return 0;
    if (audio.context.state == "running") return 2;
    return audio.resuming ? 3 : 1;
});
// clang-format on

ALCdevice* Device(void* d) { return static_cast<ALCdevice*>(d); }
ALCcontext* Context(void* c) { return static_cast<ALCcontext*>(c); }

}  // namespace

std::unique_ptr<OpenAlAudioOutput> OpenAlAudioOutput::Open(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no sound device (the browser offers no Web Audio)";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // The error code is read while the device is still open, and a context that was created but
    // could not be made current is destroyed before its device.
    if (!context || !alcMakeContextCurrent(context)) {
        error = "no sound device (OpenAL refused a context: error " + std::to_string(alcGetError(device)) + ")";
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    // Must follow alcMakeContextCurrent: the script takes the context from AL.currentCtx and
    // installs no listeners when it finds none.
    lumo_audio_watch();
    return std::unique_ptr<OpenAlAudioOutput>(new OpenAlAudioOutput(device, context));
}

std::string OpenAlAudioOutput::PageState() {
    switch (lumo_audio_state()) {
        case 2:
            return "running";
        case 3:
            return "resuming";
        case 1:
            return "suspended";
        default:
            return "none";
    }
}

// Only state 1, suspended with no resume under way, counts as unheard. State 0 means that no
// context is being watched, so nothing is known to hold the sound back and it is played.
bool OpenAlAudioOutput::Heard() {
    const int state = lumo_audio_state();
    return state == 0 || state >= 2;
}

OpenAlAudioOutput::OpenAlAudioOutput(void* device, void* context) : device(device), context(context) {
    oneShots.resize(kOneShotSources);
    alGenSources(kOneShotSources, oneShots.data());
}

// Sources are deleted before the buffers they may still hold, since OpenAL refuses to delete a
// buffer in use. The context is released last because the calls before it need a current one.
OpenAlAudioOutput::~OpenAlAudioOutput() {
    for (auto& [id, source] : voices) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    for (unsigned source : oneShots) alSourceStop(source);
    alDeleteSources(static_cast<ALsizei>(oneShots.size()), oneShots.data());
    for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.name);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Context(context));
    alcCloseDevice(Device(device));
}

bool OpenAlAudioOutput::Playing(unsigned source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// Finished one-shots matter here too, because a stopped source keeps its buffer attached. A voice
// using the buffer falls silent, but its source stays in `voices` until StopVoice.
void OpenAlAudioOutput::Forget(unsigned buffer) {
    // A buffer still attached to a source cannot be deleted.
    auto detach = [buffer](unsigned source) {
        ALint attached = 0;
        alGetSourcei(source, AL_BUFFER, &attached);
        if (static_cast<unsigned>(attached) != buffer) return;
        // OpenAL does not let the buffer of a playing source be changed, so the source stops
        // first.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    };
    for (unsigned source : oneShots) detach(source);
    for (auto& [id, source] : voices) detach(source);
    alDeleteBuffers(1, &buffer);
}

// Returns the clip's OpenAL buffer, or 0 when the clip has no usable samples or the upload fails;
// callers then start nothing. A failed upload is not cached, so the next play tries again.
unsigned OpenAlAudioOutput::BufferFor(const AudioClip& clip) {
    if (clip.samples.empty() || clip.channels <= 0 || clip.sampleRate <= 0) return 0;
    auto it = buffers.find(&clip);
    // A clip at the same address with other samples is a new clip: upload it again.
    if (it != buffers.end() && it->second.samples == clip.samples.data() && it->second.count == clip.samples.size())
        return it->second.name;
    if (it != buffers.end()) {
        Forget(it->second.name);
        buffers.erase(it);
    }
    std::vector<std::int16_t> mixed;
    const std::int16_t* data = clip.samples.data();
    std::size_t count = clip.samples.size();
    ALenum format = clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    if (clip.channels > 2) {
        const std::size_t frames = clip.FrameCount();
        mixed.resize(frames);
        for (std::size_t f = 0; f < frames; ++f) {
            // The sum is an int because several 16-bit samples can exceed 16 bits. Four channels
            // of 10000, 20000, 30000 and 20000 add up to 80000 and average to 20000, which fits
            // again.
            int sum = 0;
            for (int c = 0; c < clip.channels; ++c)
                sum += clip.samples[f * static_cast<std::size_t>(clip.channels) + c];
            mixed[f] = static_cast<std::int16_t>(sum / clip.channels);
        }
        data = mixed.data();
        count = mixed.size();
        format = AL_FORMAT_MONO16;
    }
    Buffer b;
    // Records the clip's own samples, not the mixed copy, which ends with this call; the lookup
    // above compares against the clip.
    b.samples = clip.samples.data();
    b.count = clip.samples.size();
    // Clears any older error, so the check below judges only these two calls.
    alGetError();
    alGenBuffers(1, &b.name);
    alBufferData(b.name, format, data, static_cast<ALsizei>(count * sizeof(std::int16_t)), clip.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &b.name);
        return 0;
    }
    buffers[&clip] = b;
    return b.name;
}

void OpenAlAudioOutput::PlayOneShot(const AudioClip& clip, float volume, double) {
    // A suspended context holds its clock: one-shots played into it would all start together
    // when it resumes, long after their moment.
    if (!Heard()) return;
    const unsigned buffer = BufferFor(clip);
    if (!buffer) return;
    // A source counts as free once it no longer plays, so finished one-shots return to the pool
    // without any bookkeeping.
    const auto free = std::find_if(oneShots.begin(), oneShots.end(), [](unsigned s) { return !Playing(s); });
    if (free == oneShots.end()) return;
    alSourcei(*free, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(*free, AL_LOOPING, AL_FALSE);
    alSourcef(*free, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    alSourcePlay(*free);
    ++started;
}

void OpenAlAudioOutput::StartVoice(int id, const AudioClip& clip, float volume, bool loop, double time) {
    // The old voice stops even if the new clip turns out to be unplayable, so an id has at most
    // one source and a failed start leaves it silent.
    StopVoice(id, time);
    const unsigned buffer = BufferFor(clip);
    if (!buffer) return;
    unsigned source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    alSourcePlay(source);
    voices[id] = source;
    ++started;
}

// An unknown id is ignored, which lets StartVoice call this without checking.
void OpenAlAudioOutput::StopVoice(int id, double) {
    auto it = voices.find(id);
    if (it == voices.end()) return;
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    voices.erase(it);
}

}  // namespace Engine
