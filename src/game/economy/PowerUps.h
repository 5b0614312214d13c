#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/economy/PowerUp.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace AdEvent {
class AutoEvent;
}

namespace Lumo::Scripts {

/// The power-up offers of a level: two level-screen buttons open one shared offer panel that
/// names the power-up and sells it for coins or for a rewarded advert, and the passenger sort
/// that one of them applies.
///
/// The panel is the child "Panel" of the root "PowerUps"; the parking slots ignore taps while that
/// path is shown, which lasts until the panel's shrink has finished. Its dimming background takes
/// pointer input, so nothing behind it can be tapped while it is shown; it is hidden at once when
/// the panel closes. Every opening and every press of the close button also asks for an
/// interstitial advert. The purchase buttons get their listeners on every opening and lose them
/// when the panel closes. Buying with too few coins shows a popup for 2 s of real time and
/// charges nothing; further failures meanwhile show and play nothing. Buying with an advert only
/// posts the power-up's reward event: the panel stays open while the advert plays and the
/// power-up is applied, and the panel closed, each time the reward is earned. The two events are
/// held from each activation to the following deactivation.
///
/// The grow tween is kept in `closeTween`, which a close kills, and the shrink in `openTween`,
/// which an opening kills. An opening that kills a running shrink also ends the closing state,
/// since the shrink's completion that would have ended it never runs.
class PowerUps : public Engine::Component {
public:
    /// Title of the vehicle re-deal.
    static const std::string CarShuffleTitle;
    /// Description of the vehicle re-deal.
    static const std::string CarShuffleInfo;
    /// Title of the passenger sort.
    static const std::string PlayerSortTitle;
    /// Description of the passenger sort.
    static const std::string PlayerSortInfo;
    /// The popup text of a purchase without enough coins.
    static const std::string NotEnoughCoins;
    /// Places of the visible passenger queue, which the sort fills at most.
    static constexpr std::int32_t QueuePlaces = 24;

    /// The power-up the panel offers now.
    PowerUp currentPowerUp = PowerUp::None;
    /// Coin price of the vehicle re-deal.
    std::int32_t shuffleCarCost = 0;
    /// Coin price of the passenger sort.
    std::int32_t sortPlayerCost = 0;
    /// Panel title.
    Engine::Ref<Engine::Text> title;
    /// Panel description.
    Engine::Ref<Engine::Text> info;
    /// Panel icon.
    Engine::Ref<Engine::Image> icon;
    /// Icon of the vehicle re-deal.
    std::shared_ptr<Engine::Sprite> carShuffleSprite;
    /// Icon of the passenger sort.
    std::shared_ptr<Engine::Sprite> playerSortSprite;
    /// The offer panel ("PowerUps/Panel").
    Engine::Ref<Engine::GameObject> panel;
    /// The dimming background behind the panel.
    Engine::Ref<Engine::GameObject> background;
    /// Closes the panel.
    Engine::Ref<Engine::Button> panelCloseButton;
    /// Buys the offered power-up with coins.
    Engine::Ref<Engine::Button> useWithCoinsButton;
    /// Gets the offered power-up through a rewarded advert.
    Engine::Ref<Engine::Button> useWithAdsButton;
    /// Level-screen button offering the vehicle re-deal.
    Engine::Ref<Engine::Button> btn_ShuffleVehicles;
    /// Level-screen button offering the passenger sort.
    Engine::Ref<Engine::Button> btn_ShufflePlayers;
    /// The popup of a failed purchase; carries its own label.
    Engine::Ref<Engine::GameObject> notEnoughCoinsPopup;
    /// The coin button's caption, which shows the offered power-up's price (none: left as it is).
    Engine::Ref<Engine::Text> coinsPriceText;

    /// Caption of the coin button after the price.
    static const std::string CoinsPriceSuffix;

    /// Acquires the two reward events.
    void OnEnable() override;
    /// Releases the two reward events.
    void OnDisable() override;
    /// Hides the panel and wires the level-screen buttons and the close button.
    void Start() override;

    /// The vehicle re-deal's reward action: closes the panel, re-deals, plays the button sound.
    void CarShuffle_CallBack();
    /// The passenger sort's reward action: closes the panel, sorts, plays the button sound.
    void PlayerSort_CallBack();

    /// The passenger sort: brings to the front of the queue, vehicle by vehicle, as many
    /// passengers of each vehicle's colour as it has free seats, then prompts a boarding check
    /// unless a boarding chain runs.
    void ShufflePlayersPowerUp();
    /// Exchanges the colours of the passengers at two positions of the passenger list.
    void SwapPlayerColors(std::int32_t playerIndex1, std::int32_t playerIndex2);

    /// Whether the panel's shrink is running.
    bool IsPanelClosed() const { return isPanelClosed; }
    /// Whether the popup is showing.
    bool IsInfoPlaying() const { return isInfoPlaying; }
    /// The vehicle re-deal's reward event while active.
    const std::shared_ptr<AdEvent::AutoEvent>& CarShuffleEvent() const { return carShuffle; }
    /// The passenger sort's reward event while active.
    const std::shared_ptr<AdEvent::AutoEvent>& PlayerSortEvent() const { return playerSort; }

    /// Declares the stored fields.
    static void DeclareFields(Engine::Fields<PowerUps>& f) {
        f.Add("currentPowerUp", &PowerUps::currentPowerUp)
            .Add("shuffleCarCost", &PowerUps::shuffleCarCost)
            .Add("sortPlayerCost", &PowerUps::sortPlayerCost)
            .Add("title", &PowerUps::title)
            .Add("info", &PowerUps::info)
            .Add("icon", &PowerUps::icon)
            .Add("carShuffleSprite", &PowerUps::carShuffleSprite)
            .Add("playerSortSprite", &PowerUps::playerSortSprite)
            .Add("panel", &PowerUps::panel)
            .Add("background", &PowerUps::background)
            .Add("panelCloseButton", &PowerUps::panelCloseButton)
            .Add("useWithCoinsButton", &PowerUps::useWithCoinsButton)
            .Add("useWithAdsButton", &PowerUps::useWithAdsButton)
            .Add("btn_ShuffleVehicles", &PowerUps::btn_ShuffleVehicles)
            .Add("btn_ShufflePlayers", &PowerUps::btn_ShufflePlayers)
            .Add("notEnoughCoinsPopup", &PowerUps::notEnoughCoinsPopup)
            .Add("isPanelClosed", &PowerUps::isPanelClosed)
            .Add("isInfoPlaying", &PowerUps::isInfoPlaying)
            .Add("coinsPriceText", &PowerUps::coinsPriceText);
    }

private:
    void InitializeUI();
    void ShowCarShufflePanel();
    void ShowPlayerSortPanel();
    void ShowPrice(std::int32_t cost);
    void SetPowerUpPanel(PowerUp powerUp, const std::string& titleText, const std::string& infoText,
                         const std::shared_ptr<Engine::Sprite>& iconSprite);
    void OpenPanel();
    void ClosePanel();
    void ResetButtonListeners();
    void UsePowerUpWithCoins(std::int32_t cost, const std::function<void()>& powerUpAction);
    void PlayInfoPopup(const std::string& message);
    void PlayButtonSound();

    bool isPanelClosed = false;
    bool isInfoPlaying = false;
    std::shared_ptr<AdEvent::AutoEvent> carShuffle;
    std::shared_ptr<AdEvent::AutoEvent> playerSort;
    Engine::TweenHandle openTween;
    Engine::TweenHandle closeTween;
};

}  // namespace Lumo::Scripts
