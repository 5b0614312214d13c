/*
 * Takes one queue figure from its colour to its seat. The walking routines only wait and start
 * tweens; what follows an arrival, such as clearing the walk flag or sitting down, hangs on the
 * tween's completion callback. Boarding also drives the queue: after a short wait it calls
 * RepositionPlayers on the manager, which tests the new head and may start the next boarding.
 */
#include "game/passengers/Player.h"

#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "game/level/VehicleController.h"
#include "game/passengers/PlayerManager.h"
#include "game/presentation/SoundController.h"
#include "game/vehicles/Vehicle.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace Lumo::Scripts {

const int Player::Walk = Engine::Animator::StringToHash("Walk");
const int Player::Sit = Engine::Animator::StringToHash("Sit");

void Player::Awake() {
    Engine::Animator* controller = animGo ? animGo->GetComponent<Engine::Animator>() : nullptr;
    if (!controller) Engine::Log::Error(Describe() + ": animGo carries no Animator; the figure walks unanimated");
    anim = controller;
}

void Player::SetFlag(int id, bool value) {
    if (anim) anim->SetBool(id, value);
}

void Player::ChangeColor(ColorEnum colorEnum) {
    const auto& holder = VehicleController::instance->stickmanMaterialHolder;
    // Without a holder the roster has already said so, and a holder without the colour says so
    // itself; either way the figure keeps its look.
    if (holder)
        if (std::shared_ptr<Engine::Material> material = holder->FindMaterialByName(colorEnum))
            meshRenderer->material = std::move(material);
    // Name and `color` change even when no material was found, so boarding goes by `color` and not
    // by the look.
    gameObject->name += ColorName(colorEnum);
    color = colorEnum;
}

Engine::Routine Player::MoveToSlot1(glm::vec3 mid, Engine::Ref<Engine::Transform> pickpoint, glm::vec3 point,
                                    float delay) {
    co_await Engine::WaitForSeconds(delay);
    // The second leg starts from the first one's completion, so the turn happens at the corner.
    // Place 4 gets a delay of 0.6 s, turns at about 0.9 s and is reached at about 1.2 s.
    Engine::Tweens::Of(*this).Move(*transform, mid, 0.3).SetOwner(*this).OnComplete([this, pickpoint, point] {
        transform->SetRotation(pickpoint->Rotation());
        Engine::Tweens::Of(*this).Move(*transform, point, 0.3).SetOwner(*this).OnComplete([this] {
            SetFlag(Walk, false);
        });
    });
}

Engine::Routine Player::MoveToSlot2(glm::vec3 point, float delay) {
    co_await Engine::WaitForSeconds(delay);
    Engine::Tweens::Of(*this).Move(*transform, point, 0.3).SetOwner(*this).OnComplete([this] { SetFlag(Walk, false); });
}

Engine::Routine Player::MoveToTruck(Engine::Ref<Vehicle> vehicle) {
    PlayerManager& manager = *PlayerManager::instance;
    Engine::Transform* seat = vehicle->GetFreeSeat();
    if (!seat) {
        // Only a seat that came with a child of its own can cause this: the figure stays at the head.
        Engine::Log::Error(Describe() + ": " + vehicle->gameObject->name +
                           " has no seat without a child; the passenger stays in the queue");
        manager.isColormatched = false;
        co_return;
    }
    auto& waiting = manager.playersInScene;
    if (auto it = std::find(waiting.begin(), waiting.end(), Engine::Ref<Player>(this)); it != waiting.end())
        waiting.erase(it);
    // Having a child marks a seat as taken, so this comes before the wait: the next boarding must
    // find the seat occupied while this figure still walks.
    transform->SetParent(seat, true);
    SetFlag(Walk, true);

    const glm::vec3 here = transform->Position();
    std::vector<glm::vec3> path = {here, here - glm::vec3(0.0f, 0.0f, 1.0f), vehicle->transform->Position(),
                                   seat->Position()};
    Engine::Tweens::Of(*this)
        .Path(*transform, std::move(path), 0.8, Engine::PathType::CatmullRom)
        .SetOwner(*this)
        .OnComplete([this] { SitDown(); });
    // The walk takes 0.8 s, so several figures can be under way at once. RepositionPlayers drops
    // the first entry of `activePlayerList`, which must still be this figure.
    co_await Engine::WaitForSeconds(0.1);

    VehicleController::instance->UpdatePlayerCount();
    PlayerManager::instance->RepositionPlayers();
    const auto& sound = SoundController::Instance;
    sound->PlayOneShot(sound->sort, 1.0f);
}

void Player::SitDown() {
    SetFlag(Walk, true);
    SetFlag(Sit, true);
    // As a child of the seat, the figure takes on the seat's facing through the identity rotation,
    // and the offset below runs along the seat's axes.
    transform->localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    transform->localPosition += glm::vec3(0.0f, -0.34f, 0.2f);
    transform->localScale = glm::vec3(0.8f);
}

}  // namespace Lumo::Scripts
