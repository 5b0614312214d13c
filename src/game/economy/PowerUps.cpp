/*
 * Runs one shared offer panel for two power-ups and applies the one that is paid for. An opening
 * fills in the panel and adds listeners to its two purchase buttons; a coin purchase goes through
 * UsePowerUpWithCoins, an advert purchase through a reward event and its callback. Both ways end
 * in ClosePanel followed by the effect. Opening and closing each kill the other's tween, and
 * isPanelClosed marks a running shrink. The passenger sort moves no passengers: it only exchanges
 * their colours within the list.
 */
#include "game/economy/PowerUps.h"

#include "engine/log/Log.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/bridge/AdEventUtils.h"
#include "game/economy/CoinsManager.h"
#include "game/level/EventManager.h"
#include "game/level/VehicleController.h"
#include "game/passengers/Player.h"
#include "game/passengers/PlayerManager.h"
#include "game/presentation/SoundController.h"
#include "game/vehicles/ParkingManager.h"
#include "services/AdEventManager.h"
#include "services/AutoEvent.h"

#include <cstddef>
#include <glm/vec3.hpp>
#include <vector>

namespace Lumo::Scripts {

const std::string PowerUps::CarShuffleTitle = "洗牌";
const std::string PowerUps::CarShuffleInfo = "重新排序车辆的<color=green>颜色</color>";
const std::string PowerUps::PlayerSortTitle = "排序";
const std::string PowerUps::PlayerSortInfo = "根据车辆颜色对<color=green>乘客</color> 进行排序";
const std::string PowerUps::NotEnoughCoins = "没有足够的金币!";
const std::string PowerUps::CoinsPriceSuffix = " 购买";

namespace {

constexpr double kPanelSeconds = 0.3;
constexpr double kPopupSeconds = 0.2;
constexpr double kPopupStay = 2.0;
constexpr float kSoundVolume = 0.5f;

}  // namespace

void PowerUps::OnEnable() {
    carShuffle = AdEvent::AdEventManager::AcquireEvent(*this, [this] { CarShuffle_CallBack(); });
    playerSort = AdEvent::AdEventManager::AcquireEvent(*this, [this] { PlayerSort_CallBack(); });
}

void PowerUps::OnDisable() {
    if (carShuffle) carShuffle->Release();
    if (playerSort) playerSort->Release();
    carShuffle.reset();
    playerSort.reset();
}

void PowerUps::Start() {
    InitializeUI();
    btn_ShuffleVehicles->onClick.AddListener([this] {
        ShowCarShufflePanel();
        AdEventUtils::ShowInterstitialAd(GetWorld());
        PlayButtonSound();
    });
    btn_ShufflePlayers->onClick.AddListener([this] {
        ShowPlayerSortPanel();
        AdEventUtils::ShowInterstitialAd(GetWorld());
        PlayButtonSound();
    });
    panelCloseButton->onClick.AddListener([this] {
        ClosePanel();
        AdEventUtils::ShowInterstitialAd(GetWorld());
        PlayButtonSound();
    });
}

// The effect does not depend on the panel: if a shrink is already running, ClosePanel returns at
// once and the colours are still dealt again.
void PowerUps::CarShuffle_CallBack() {
    ClosePanel();
    VehicleController::instance->RandomVehicleColors();
    PlayButtonSound();
}

void PowerUps::PlayerSort_CallBack() {
    ClosePanel();
    ShufflePlayersPowerUp();
    PlayButtonSound();
}

void PowerUps::InitializeUI() {
    panel->SetActive(false);
    background->SetActive(false);
    // Starting from zero scale lets the first opening grow the panel from nothing.
    panel->transform.localScale = glm::vec3(0.0f);
    // The popup stays shown, shrunk to nothing, so it can grow without being shown again.
    notEnoughCoinsPopup->transform.localScale = glm::vec3(0.0f);
}

void PowerUps::ShowCarShufflePanel() {
    SetPowerUpPanel(PowerUp::ShuffleCar, CarShuffleTitle, CarShuffleInfo, carShuffleSprite);
    ShowPrice(shuffleCarCost);
    // The price is read at the press. The action carries its own copy of the roster handle, so it
    // needs nothing from this listener once ClosePanel has removed it.
    useWithCoinsButton->onClick.AddListener([this] {
        const Engine::Ref<VehicleController> roster = VehicleController::instance;
        UsePowerUpWithCoins(shuffleCarCost, [roster] { roster->RandomVehicleColors(); });
    });
    useWithAdsButton->onClick.AddListener([this] { AdEventUtils::PostEvent(carShuffle); });
}

void PowerUps::ShowPlayerSortPanel() {
    SetPowerUpPanel(PowerUp::SortPlayers, PlayerSortTitle, PlayerSortInfo, playerSortSprite);
    ShowPrice(sortPlayerCost);
    useWithCoinsButton->onClick.AddListener(
        [this] { UsePowerUpWithCoins(sortPlayerCost, [this] { ShufflePlayersPowerUp(); }); });
    useWithAdsButton->onClick.AddListener([this] { AdEventUtils::PostEvent(playerSort); });
}

void PowerUps::ShowPrice(std::int32_t cost) {
    // The caption is optional, hence the check; a cost of 300 shows as the number followed
    // directly by the suffix, which brings its own space.
    if (coinsPriceText.Alive()) coinsPriceText->SetText(std::to_string(cost) + CoinsPriceSuffix);
}

void PowerUps::SetPowerUpPanel(PowerUp powerUp, const std::string& titleText, const std::string& infoText,
                               const std::shared_ptr<Engine::Sprite>& iconSprite) {
    currentPowerUp = powerUp;
    title->SetText(titleText);
    info->SetText(infoText);
    icon->sprite = iconSprite;
    OpenPanel();
}

void PowerUps::OpenPanel() {
    if (openTween.IsActive()) {
        // Left running, the shrink would work against the grow on the same scale and then hide the
        // reopened panel.
        openTween.Kill();
        // The shrink's completion will never run now, so the closing it stood for ends here.
        isPanelClosed = false;
    }
    panel->SetActive(true);
    background->SetActive(true);
    closeTween = Engine::Tweens::Of(*this).Scale(panel->transform, glm::vec3(1.0f), kPanelSeconds).SetOwner(*this);
}

void PowerUps::ClosePanel() {
    // Despite its name the flag is true only while the shrink runs, and false again once the panel
    // is hidden. A second close within those 0.3 s is therefore ignored instead of restarting the
    // shrink.
    if (isPanelClosed) return;
    isPanelClosed = true;
    closeTween.Kill();
    // Removed at once rather than at the end of the shrink, so a press on the shrinking panel buys
    // nothing and the next opening does not stack a second listener on each button.
    ResetButtonListeners();
    background->SetActive(false);
    openTween = Engine::Tweens::Of(*this)
                    .Scale(panel->transform, glm::vec3(0.0f), kPanelSeconds)
                    .SetOwner(*this)
                    .OnComplete([this] {
                        isPanelClosed = false;
                        panel->SetActive(false);
                    });
}

void PowerUps::ResetButtonListeners() {
    useWithCoinsButton->onClick.RemoveAllListeners();
    useWithAdsButton->onClick.RemoveAllListeners();
}

void PowerUps::UsePowerUpWithCoins(std::int32_t cost, const std::function<void()>& powerUpAction) {
    auto& wallet = *Assets::Lumo::Scripts::CoinsManager::Instance();
    // DeductCoins does not test the balance, so this check must come first. A balance equal to the
    // cost is enough: 300 coins buy a 300-coin power-up and leave 0.
    if (wallet.GetTotalCoins() < cost) {
        PlayInfoPopup(NotEnoughCoins);
        return;
    }
    wallet.DeductCoins(cost);
    ClosePanel();
    // ClosePanel has just removed the listener this call came from. The action still works because
    // both callers pass a temporary that holds its own captures.
    powerUpAction();
    PlayButtonSound();
}

void PowerUps::PlayInfoPopup(const std::string& message) {
    // The flag stays set until the popup has shrunk away, so a repeated failure neither restarts
    // the tweens nor replays the sound.
    if (isInfoPlaying) return;
    isInfoPlaying = true;
    if (Engine::Text* label = notEnoughCoinsPopup->GetComponentInChildren<Engine::Text>(true))
        label->SetText(message);
    else
        Engine::Log::Error(Describe() + ": the popup " + notEnoughCoinsPopup->Path() + " has no label for \"" +
                           message + "\"");
    Engine::Tweens& tweens = Engine::Tweens::Of(*this);
    tweens.Scale(notEnoughCoinsPopup->transform, glm::vec3(1.0f), kPopupSeconds).SetOwner(*this);
    // The delay starts together with the grow, not after it: the popup is full size at 0.2 s,
    // starts shrinking at 2.0 s and is gone at about 2.2 s.
    tweens.DelayedCall(
        kPopupStay,
        [this] {
            Engine::Tweens::Of(*this)
                .Scale(notEnoughCoinsPopup->transform, glm::vec3(0.0f), kPopupSeconds)
                .SetOwner(*this)
                .OnComplete([this] { isInfoPlaying = false; });
        },
        this);
    const auto& sound = SoundController::Instance;
    sound->PlayOneShot(sound->nocoinPOP, kSoundVolume);
}

void PowerUps::ShufflePlayersPowerUp() {
    // Parked vehicles first, in arrival order; then, while they leave places of the queue unfilled,
    // the lot vehicles that could drive out now, in roster order.
    std::vector<Engine::Ref<Vehicle>> served = ParkingManager::instance->parkedVehicles;
    // Counts the open seats of the parked vehicles: one with 3 of 4 seats free and an empty one
    // with 6 give 9, which is short of 24, so lot vehicles are considered too.
    std::int32_t freeSeats = 0;
    for (const auto& vehicle : served) freeSeats += vehicle->SeatCount() - vehicle->playersInSeat;
    for (const auto& vehicle : VehicleController::instance->vehicles) {
        if (freeSeats >= QueuePlaces) break;
        if (vehicle->CheckForObstacles()) continue;
        // The list is a copy, so adding lot vehicles here leaves the parking manager's own list
        // unchanged.
        served.push_back(vehicle);
        freeSeats += vehicle->SeatCount() - vehicle->playersInSeat;
    }

    PlayerManager& passengers = *PlayerManager::instance;
    const auto queueLength = static_cast<std::int32_t>(passengers.playersInScene.size());
    // Positions before this one are settled and are not touched again; each match is swapped into
    // it and moves it on by one.
    std::int32_t front = 0;
    for (const auto& vehicle : served) {
        if (front >= QueuePlaces) break;
        std::int32_t seats = vehicle->SeatCount() - vehicle->playersInSeat;
        if (seats < 1 || front >= queueLength) continue;
        // The whole list from the front on is searched, the hidden reserve included.
        for (std::int32_t j = front; j < queueLength; ++j) {
            // With red, blue, green, blue and a blue vehicle with 2 free seats, the match at 1
            // swaps with 0 and the match at 3 swaps with 1, giving blue, blue, green, red. The
            // colour swapped back to j was already passed over as no match, so one forward pass is
            // enough. A match already at the front swaps with itself.
            if (passengers.playersInScene[j]->color == vehicle->vehicleColor) {
                SwapPlayerColors(front, j);
                ++front;
                --seats;
            }
            if (front >= QueuePlaces || seats < 1) break;
        }
    }
    // Raised after the last swap, so that listeners meet the finished order of colours.
    if (!passengers.isColormatched) EventManager::OnNewVehArrived.Raise();
}

void PowerUps::SwapPlayerColors(std::int32_t playerIndex1, std::int32_t playerIndex2) {
    auto& players = PlayerManager::instance->playersInScene;
    const auto count = static_cast<std::int32_t>(players.size());
    // Both positions are checked before either passenger is changed, so a bad index leaves the
    // list as it was.
    if (playerIndex1 < 0 || playerIndex2 < 0 || playerIndex1 >= count || playerIndex2 >= count) {
        Engine::Log::Error(Describe() + ": no passengers at positions " + std::to_string(playerIndex1) + " and " +
                           std::to_string(playerIndex2) + " of " + std::to_string(count));
        return;
    }
    // Remembered first, because this passenger takes on the other colour before the second one is
    // changed.
    const ColorEnum first = players[playerIndex1]->color;
    players[playerIndex1]->ChangeColor(players[playerIndex2]->color);
    players[playerIndex2]->ChangeColor(first);
}

void PowerUps::PlayButtonSound() {
    const auto& sound = SoundController::Instance;
    sound->PlayOneShot(sound->buttonSound, kSoundVolume);
}

}  // namespace Lumo::Scripts
