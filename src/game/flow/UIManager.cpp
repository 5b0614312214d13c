/*
 * Turns the four buttons into level changes, with `pressed` as the latch they share. A handler
 * first claims the press, then plays the click and schedules the scene call 0.3 s later. Nothing
 * here clears the latch, so one object carries out one action at most.
 */
#include "game/flow/UIManager.h"

#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/flow/LevelManager.h"
#include "game/presentation/SoundController.h"

namespace Lumo::Scripts {

const std::string UIManager::CaptionPrefix = "关卡 ";

Engine::Ref<UIManager> UIManager::instance;

// Assigned without a check, so the UIManager created last is the one others reach.
void UIManager::Awake() { instance = this; }

void UIManager::Start() {
    restartButtonForTest->onClick.AddListener([this] { Restart(); });
    btnRestart->onClick.AddListener([this] { Restart(); });
    btnNext->onClick.AddListener([this] { Next(); });
    skipButton->onClick.AddListener([this] { Skip(); });
    levelText->SetText(CaptionPrefix + std::to_string(LevelManager::GetCurrentLeveLNumber(GetWorld())));
}

void UIManager::TogglePanel(const Engine::Ref<Engine::GameObject>& panel, bool value) { panel->SetActive(value); }

void UIManager::PlayButtonSound() {
    const auto& sound = SoundController::Instance;
    sound->PlayOneShot(sound->buttonSound, 1.0f);
}

// True for the first caller only. If Next is pressed 0.1 s after Restart, it gets false and
// returns before any sound or scheduling.
bool UIManager::TakePress() {
    if (pressed) return false;
    pressed = true;
    return true;
}

void UIManager::Restart() {
    if (!TakePress()) return;
    PlayButtonSound();
    Engine::Tweens::Of(*this).DelayedCall(
        0.3, [this] { LevelManager::ReloadLevel(GetWorld()); }, this);
}

void UIManager::Next() {
    if (!TakePress()) return;
    PlayButtonSound();
    Engine::Tweens::Of(*this).DelayedCall(
        0.3, [this] { LevelManager::LoadScene(GetWorld()); }, this);
}

void UIManager::Skip() {
    if (!TakePress()) return;
    // Runs at the press, not in the delayed call, so LoadScene later finds the progress already
    // advanced. Next leaves the progress alone.
    LevelManager::LevelProgressed(GetWorld());
    PlayButtonSound();
    Engine::Tweens::Of(*this).DelayedCall(
        0.3, [this] { LevelManager::LoadScene(GetWorld()); }, this);
}

}  // namespace Lumo::Scripts
