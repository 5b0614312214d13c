#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/ColorSymbols.h"

#include <string>

namespace Lumo::Scripts {

/// The settings panel of the level screen and the map: a gear button opens it over the screen,
/// and it holds two switches, sound and the colour-blind aid, and a close button.
///
/// Like the power-up panel, the panel's dimming background covers the whole screen and takes
/// every press, so nothing behind it can be tapped while it is open. The sound switch silences
/// everything the world plays (effects, engine loops, the gift box) the moment it is turned off;
/// the aid switch shows or hides the colour symbols of `colorSymbols`. Both are saved at once
/// under "SoundOn" and "ColorAid" and read back when the scene starts, so a relaunch keeps them;
/// a missing or damaged value reads as sound on and aid off. The saved sound switch is applied
/// when the panel is created, before anything of the scene plays. Opening, switching and closing
/// play the button sound at half volume (after the switch, so turning sound on is heard and
/// turning it off is not) and ask for no advert.
class SettingsPanel : public Engine::Component {
public:
    /// The switch caption of an "on" switch.
    static const std::string OnText;
    /// The switch caption of an "off" switch.
    static const std::string OffText;

    /// The gear button that opens the panel.
    Engine::Ref<Engine::Button> openButton;
    /// The panel card.
    Engine::Ref<Engine::GameObject> panel;
    /// The full-screen dimming background that takes the pointer while the panel is open.
    Engine::Ref<Engine::GameObject> background;
    /// Closes the panel.
    Engine::Ref<Engine::Button> closeButton;
    /// The sound switch.
    Engine::Ref<Engine::Button> soundButton;
    /// The sound switch's caption.
    Engine::Ref<Engine::Text> soundState;
    /// The colour-blind aid switch.
    Engine::Ref<Engine::Button> aidButton;
    /// The aid switch's caption.
    Engine::Ref<Engine::Text> aidState;
    /// The colour symbols the aid switch shows and hides.
    Engine::Ref<ColorSymbols> colorSymbols;
    /// Colour of a switch that is on.
    glm::vec4 onColor{0.18f, 0.68f, 0.36f, 1.0f};
    /// Colour of a switch that is off.
    glm::vec4 offColor{0.54f, 0.59f, 0.64f, 1.0f};

    /// Applies the saved sound switch to the world's audio.
    void Awake() override;
    /// Hides the panel, shows both switches as saved and wires the buttons.
    void Start() override;

    /// Opens the panel.
    void Open();
    /// Closes the panel.
    void Close();
    /// Whether the panel is open.
    bool IsOpen() const;
    /// Turns sound on or off, saves the switch and applies it at once.
    void SetSound(bool on);
    /// Turns the colour-blind aid on or off, saves the switch and applies it at once.
    void SetColorAid(bool on);

    /// Declares the stored fields.
    static void DeclareFields(Engine::Fields<SettingsPanel>& f) {
        f.Add("openButton", &SettingsPanel::openButton)
            .Add("panel", &SettingsPanel::panel)
            .Add("background", &SettingsPanel::background)
            .Add("closeButton", &SettingsPanel::closeButton)
            .Add("soundButton", &SettingsPanel::soundButton)
            .Add("soundState", &SettingsPanel::soundState)
            .Add("aidButton", &SettingsPanel::aidButton)
            .Add("aidState", &SettingsPanel::aidState)
            .Add("colorSymbols", &SettingsPanel::colorSymbols)
            .Add("onColor", &SettingsPanel::onColor)
            .Add("offColor", &SettingsPanel::offColor);
    }

private:
    void ShowSwitch(Engine::Button& button, Engine::Text& state, bool on) const;
    void PlayButtonSound();

    Engine::TweenHandle pop;
};

}  // namespace Lumo::Scripts
