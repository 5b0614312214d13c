/*
 * Judges the level from state that other managers hold: the loss test compares the parked vehicles
 * with the slots and with the colour at the head of the passenger queue, and the win test compares
 * counted departures with the vehicle total. The loss test is a routine that waits before it
 * looks, while the win test acts within the call and leaves only the sound, the panel and the
 * adverts to delayed calls. Awake has to run before other code can reach the rules through
 * `instance`.
 */
#include "game/flow/GameManager.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/bridge/AdEventUtils.h"
#include "game/flow/LevelManager.h"
#include "game/flow/UIManager.h"
#include "game/level/VehicleController.h"
#include "game/passengers/PlayerManager.h"
#include "game/presentation/SoundController.h"
#include "game/vehicles/ParkingManager.h"

namespace Lumo::Scripts {

Engine::Ref<GameManager> GameManager::instance;

void GameManager::Awake() { instance = this; }

void GameManager::Start() { GetWorld().targetFrameRate = LevelFrameRate; }

bool GameManager::ChekIfSlotFull() {
    const auto& parking = *ParkingManager::instance;
    const std::size_t parked = parking.parkedVehicles.size();
    const std::size_t usable = parking.slots.size();
    if (parked + 1 == usable) Engine::Log::Write("<color=yellow>Warning: Only One Slot Left</color>");
    return parked == usable;
}

bool GameManager::IfSameColorVehicleParked() {
    const auto& parked = ParkingManager::instance->parkedVehicles;
    const auto& queue = PlayerManager::instance->activePlayerList;
    // With nothing to compare the answer is true, which rules out a loss; the test also keeps
    // `front()` off an empty queue.
    if (parked.empty() || queue.empty()) return true;
    const ColorEnum wanted = queue.front()->color;
    for (const auto& vehicle : parked)
        if (vehicle->vehicleColor == wanted) return true;
    return false;
}

Engine::Routine GameManager::CheckIfGameOver() {
    co_await Engine::WaitForSeconds(3.0);
    // Both conditions are read after the wait, so a slot freed or a matching vehicle parked in the
    // meantime averts the loss.
    if (ChekIfSlotFull() && !IfSameColorVehicleParked()) {
        gameOver = true;
        const auto& sound = SoundController::Instance;
        sound->PlayOneShot(sound->fail);
        UIManager::instance->gameOverPanle->SetActive(true);
        AdEventUtils::ShowInterstitialAd(GetWorld());
        AdEventUtils::BaoXiang(GetWorld());
    }
}

void GameManager::CheckGameWin() {
    if (alreaduCalled) return;
    ++winCount;
    // The count has to match exactly: with 12 vehicles and a count starting at 0, calls 1 to 11
    // return here and call 12 wins.
    if (winCount != VehicleController::instance->totalVehicles) return;
    Engine::Log::Write("Activating win panel");
    alreaduCalled = true;
    auto& tweens = Engine::Tweens::Of(*this);
    tweens.DelayedCall(
        1.5,
        [] {
            const auto& sound = SoundController::Instance;
            sound->PlayOneShot(sound->win);
        },
        this);
    tweens.DelayedCall(
        2.0,
        [this] {
            UIManager::instance->winPanel->SetActive(true);
            AdEventUtils::ShowInterstitialAd(GetWorld());
            AdEventUtils::BaoXiang(GetWorld());
        },
        this);
    LevelManager::LevelProgressed(GetWorld());
}

}  // namespace Lumo::Scripts
