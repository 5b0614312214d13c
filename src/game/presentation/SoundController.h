#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace Lumo::Scripts {

/// The scene's sound player: one audio source and the game's nine one-shot clips, played by
/// everyone else through it.
///
/// One stands in each level scene and in the map scene and registers in `Instance` when created.
/// `PlayFullSound` drops further requests for the `full` clip until the clip's length of real
/// time has passed, so vehicles filling up close together are heard once per clip length.
class SoundController : public Engine::Component {
public:
    /// The scene's sound player.
    static Engine::Ref<SoundController> Instance;

    /// The one source that plays every clip.
    Engine::Ref<Engine::AudioSource> audioSource;
    /// A tapped vehicle starts its straight exit (volume 0.5).
    std::shared_ptr<Engine::AudioClip> tapSound;
    /// Button presses.
    std::shared_ptr<Engine::AudioClip> buttonSound;
    /// A tapped vehicle bumps into the vehicle in front.
    std::shared_ptr<Engine::AudioClip> hitSound;
    /// A passenger has started its walk into a seat.
    std::shared_ptr<Engine::AudioClip> sort;
    /// A full vehicle starts to leave (through PlayFullSound).
    std::shared_ptr<Engine::AudioClip> full;
    /// The level is won.
    std::shared_ptr<Engine::AudioClip> win;
    /// The level is lost.
    std::shared_ptr<Engine::AudioClip> fail;
    /// The power-up panel's information pop-up is shown (volume 0.5).
    std::shared_ptr<Engine::AudioClip> nocoinPOP;
    /// A full vehicle starts to leave, right after the full sound.
    std::shared_ptr<Engine::AudioClip> moving;

    /// Registers this object in `Instance`.
    void Awake() override;

    /// Plays `clip` once at full volume, on top of whatever is playing.
    void PlayOneShot(const std::shared_ptr<Engine::AudioClip>& clip);
    /// Plays `clip` once at `volume`.
    void PlayOneShot(const std::shared_ptr<Engine::AudioClip>& clip, float volume);
    /// Plays `full` unless it is already playing.
    void PlayFullSound();
    /// Whether a `full` sound is still counted as playing.
    bool IsFullSoundPlaying() const { return isFullSoundPlaying; }

    /// Declares the stored fields.
    static void DeclareFields(Engine::Fields<SoundController>& f) {
        f.Add("audioSource", &SoundController::audioSource)
            .Add("tapSound", &SoundController::tapSound)
            .Add("buttonSound", &SoundController::buttonSound)
            .Add("hitSound", &SoundController::hitSound)
            .Add("sort", &SoundController::sort)
            .Add("full", &SoundController::full)
            .Add("win", &SoundController::win)
            .Add("fail", &SoundController::fail)
            .Add("nocoinPOP", &SoundController::nocoinPOP)
            .Add("moving", &SoundController::moving);
    }

private:
    bool isFullSoundPlaying = false;
};

}  // namespace Lumo::Scripts
