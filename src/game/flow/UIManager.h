#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

namespace Lumo::Scripts {

/// The level scene's screen layer: the loss and win panels, the level caption, and the four
/// buttons that restart the level, go on after a win, or skip the level.
///
/// One UIManager stands in every level scene and registers in `instance` when created. On its
/// first frame it wires the buttons and writes the caption "关卡 " followed by the saved level
/// number; the caption is not rewritten during the level. Every button plays the button sound at
/// once and acts 0.3 s of real time later, so the sound is heard before the scene is replaced;
/// skip advances the saved counter at the press. The buttons take one press: once one of them
/// has been pressed, every further press of any of them is ignored until the scene is replaced,
/// so a double press of skip advances the counter once. The panels are hidden in the scene file and
/// shown by the win and loss rules; nothing hides them again within a level.
class UIManager : public Engine::Component {
public:
    /// Start of the level caption, followed by the level number.
    static const std::string CaptionPrefix;

    /// The current level's screen layer.
    static Engine::Ref<UIManager> instance;

    /// The loss panel.
    Engine::Ref<Engine::GameObject> gameOverPanle;
    /// The win panel.
    Engine::Ref<Engine::GameObject> winPanel;

    /// Registers this object in `instance`.
    void Awake() override;
    /// Wires the four buttons and writes the level caption.
    void Start() override;

    /// Shows `panel` when `value` is true, hides it otherwise (for button bindings of the level).
    void TogglePanel(const Engine::Ref<Engine::GameObject>& panel, bool value);

    /// Declares the stored fields.
    static void DeclareFields(Engine::Fields<UIManager>& f) {
        f.Add("gameOverPanle", &UIManager::gameOverPanle)
            .Add("winPanel", &UIManager::winPanel)
            .Add("restartButtonForTest", &UIManager::restartButtonForTest)
            .Add("btnRestart", &UIManager::btnRestart)
            .Add("btnNext", &UIManager::btnNext)
            .Add("skipButton", &UIManager::skipButton)
            .Add("levelText", &UIManager::levelText);
    }

private:
    void Restart();
    void Next();
    void Skip();
    void PlayButtonSound();
    bool TakePress();

    Engine::Ref<Engine::Button> restartButtonForTest;
    Engine::Ref<Engine::Button> btnRestart;
    Engine::Ref<Engine::Button> btnNext;
    Engine::Ref<Engine::Button> skipButton;
    Engine::Ref<Engine::Text> levelText;
    bool pressed = false;
};

}  // namespace Lumo::Scripts
