/*
 * Drives the settings panel without holding a copy of either switch. A press reads the saved
 * value, writes its opposite, then passes the result to the audio system or the colour symbols and
 * to the button's look. Awake touches only the audio, while Start prepares the objects and the
 * button listeners. Opening and closing share one tween handle, so each cancels a pop that is
 * still running before it sets the scale.
 */
#include "game/flow/SettingsPanel.h"

#include "engine/audio/Audio.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/Tweens.h"
#include "game/flow/PlayerPrefsManager.h"
#include "game/presentation/SoundController.h"

namespace Lumo::Scripts {

const std::string SettingsPanel::OnText = "开";
const std::string SettingsPanel::OffText = "关";

namespace {

constexpr double kPopSeconds = 0.15;
constexpr float kPopFrom = 0.85f;
constexpr float kSoundVolume = 0.5f;

bool SavedSound(Engine::World& world) {
    return PlayerPrefsManager::GetSwitch(world.Prefs(), PlayerPrefsManager::SoundOn, true);
}

bool SavedAid(Engine::World& world) {
    return PlayerPrefsManager::GetSwitch(world.Prefs(), PlayerPrefsManager::ColorAid, false);
}

}  // namespace

void SettingsPanel::Awake() { GetWorld().System<Engine::Audio>().SetMuted(!SavedSound(GetWorld())); }

void SettingsPanel::Start() {
    background->SetActive(false);
    panel->SetActive(false);
    ShowSwitch(*soundButton, *soundState, SavedSound(GetWorld()));
    ShowSwitch(*aidButton, *aidState, SavedAid(GetWorld()));
    openButton->onClick.AddListener([this] {
        Open();
        PlayButtonSound();
    });
    closeButton->onClick.AddListener([this] {
        Close();
        PlayButtonSound();
    });
    // With sound saved as off, SavedSound gives false, so SetSound(true) unmutes first and the
    // click that follows can be heard. Swapping the two calls would reverse which press is
    // audible.
    soundButton->onClick.AddListener([this] {
        SetSound(!SavedSound(GetWorld()));
        PlayButtonSound();
    });
    aidButton->onClick.AddListener([this] {
        SetColorAid(!SavedAid(GetWorld()));
        PlayButtonSound();
    });
}

void SettingsPanel::Open() {
    // A pop left over from an earlier opening would go on writing the same scale as the new one.
    pop.Kill();
    background->SetActive(true);
    panel->SetActive(true);
    // Set before the tween starts, so each opening grows from 0.85 to 1 in 0.15 s, although Close
    // leaves the scale at 1.
    panel->transform.localScale = glm::vec3(kPopFrom);
    pop = Engine::Tweens::Of(*this).Scale(panel->transform, glm::vec3(1.0f), kPopSeconds).SetOwner(*this);
}

void SettingsPanel::Close() {
    pop.Kill();
    // A close in mid-pop would otherwise leave the card at a partial size such as 0.9.
    panel->transform.localScale = glm::vec3(1.0f);
    panel->SetActive(false);
    background->SetActive(false);
}

bool SettingsPanel::IsOpen() const { return panel->ActiveSelf(); }

void SettingsPanel::SetSound(bool on) {
    PlayerPrefsManager::SetSwitch(GetWorld().Prefs(), PlayerPrefsManager::SoundOn, on);
    GetWorld().System<Engine::Audio>().SetMuted(!on);
    ShowSwitch(*soundButton, *soundState, on);
}

void SettingsPanel::SetColorAid(bool on) {
    PlayerPrefsManager::SetSwitch(GetWorld().Prefs(), PlayerPrefsManager::ColorAid, on);
    // The symbols are optional here: without them the choice is still saved and the button still
    // updated.
    if (colorSymbols.Alive()) colorSymbols->SetShown(on);
    ShowSwitch(*aidButton, *aidState, on);
}

void SettingsPanel::ShowSwitch(Engine::Button& button, Engine::Text& state, bool on) const {
    state.SetText(on ? OnText : OffText);
    // A button without a living graphic still gets its caption; only the tint is skipped.
    if (button.targetGraphic.Alive()) button.targetGraphic->color = on ? onColor : offColor;
}

void SettingsPanel::PlayButtonSound() {
    const auto& sound = SoundController::Instance;
    if (sound.Alive()) sound->PlayOneShot(sound->buttonSound, kSoundVolume);
}

}  // namespace Lumo::Scripts
