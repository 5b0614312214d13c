/*
 * Runs the garage as a chain: a release can start on the first frame or when the last obstacle
 * goes, and its end adds the released vehicle to the obstacles, so the next release here waits for
 * that vehicle's removal.
 */
#include "game/vehicles/Garage.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/vehicles/Vehicle.h"

#include <algorithm>
#include <string>

namespace Lumo::Scripts {

const int Garage::Open = Engine::Animator::StringToHash("Open");

void Garage::Awake() {
    vehicles.clear();
    for (Vehicle* v : gameObject->GetComponentsInChildren<Vehicle>(true)) vehicles.emplace_back(v);
    for (auto& v : vehicles) v->garage = this;
    for (auto& v : obstacle) v->garage = this;
}

void Garage::Start() {
    text->SetText(std::to_string(vehicles.size()));
    if (obstacle.empty() && !vehicles.empty()) EnableNextVehicle();
}

void Garage::EnableNextVehicle() {
    // An empty garage has nothing to let out: opening it anyway would never end the release.
    if (!canMoveNext || vehicles.empty()) return;
    canMoveNext = false;
    animator->SetTrigger(Open);
    Engine::Tweens::Of(*this).DelayedCall(
        0.2, [this] { ReleaseFrontVehicle(); }, this);
    // The front vehicle stays in the list until its drive ends, hence the minus one: with 3
    // listed, the label reads 2.
    text->SetText(std::to_string(vehicles.size() - 1));
}

void Garage::ReleaseFrontVehicle() {
    Vehicle& front = *vehicles.front();
    auto& tweens = Engine::Tweens::Of(*this);
    tweens.ShakeScale(*front.transform->GetChild(0), 0.3, {0.0f, 0.0f, 0.2f}, 1, 1.0f, true).SetOwner(*this);
    front.gameObject->SetActive(true);
    Engine::Ref<Vehicle> released = &front;
    // The flag is raised last, so the front entry erased here is still the vehicle that was driven
    // out.
    tweens.Move(*front.transform, endPoint->Position(), 0.3).SetOwner(*this).OnComplete([this, released] {
        released->SetInitialPosition();
        obstacle.push_back(released);
        vehicles.erase(vehicles.begin());
        canMoveNext = true;
    });
}

// A vehicle that is not listed erases nothing, but the door check still runs.
void Garage::RemoveObstacle(Vehicle* veh) {
    auto it = std::find(obstacle.begin(), obstacle.end(), Engine::Ref<Vehicle>(veh));
    if (it != obstacle.end()) obstacle.erase(it);
    if (obstacle.empty() && !vehicles.empty()) EnableNextVehicle();
}

}  // namespace Lumo::Scripts
