#include "game/level/VehicleController.h"

#include "engine/log/Log.h"
#include "engine/random/SystemRandom.h"
#include "engine/scene/GameObject.h"
#include "game/level/KeyShuffle.h"

#include <set>
#include <string>

namespace Lumo::Scripts {

Engine::Ref<VehicleController> VehicleController::instance;

void VehicleController::Awake() {
    instance = this;
    // A missing holder would leave every colour without a look; say so once instead of crashing.
    for (auto [holder, field] : {std::pair{&VehiclesMaterialHolder, "VehiclesMaterialHolder"},
                                 std::pair{&stickmanMaterialHolder, "stickmanMaterialHolder"}}) {
        if (*holder)
            (*holder)->InitializeMaterialDictionary();
        else
            Engine::Log::Error(Describe() + ": " + field + " is not set; its colours keep their look");
    }
    std::vector<Engine::Ref<Vehicle>> collected;
    if (shuffle) {
        for (Vehicle* v : gameObject->GetComponentsInChildren<Vehicle>(true)) collected.emplace_back(v);
    } else {
        rosterProblems.clear();
        std::set<const Vehicle*> seen;
        for (std::size_t i = 0; i < vehicles.size(); ++i) {
            const std::string entry = "VehicleController.vehicles[" + std::to_string(i) + "]";
            if (!vehicles[i].Alive()) {
                rosterProblems.push_back(entry + " is empty; it is left out");
            } else if (!seen.insert(vehicles[i].Raw()).second) {
                rosterProblems.push_back(entry + " lists " + vehicles[i]->gameObject->Path() +
                                         " a second time; the repeat is left out");
            } else {
                collected.push_back(vehicles[i]);
            }
        }
        for (const std::string& problem : rosterProblems) Engine::Log::Error(Describe() + ": " + problem);
    }
    vehicles = std::move(collected);
    RandomVehColor();
    CalculatePlayersCount();
}

void VehicleController::Start() {
    playerCount = totalPlayersCount;
    totalPlayerDisplay->SetText(std::to_string(playerCount));
    totalVehicles = static_cast<std::int32_t>(vehicles.size());
}

void VehicleController::UpdatePlayerCount() {
    playerCount = playerCount - 1;
    totalPlayerDisplay->SetText(std::to_string(playerCount));
}

void VehicleController::RemoveVehicle(const Engine::Ref<Vehicle>& vehicleToRemove) {
    std::vector<Engine::Ref<Vehicle>> remaining = vehicles;
    for (auto it = remaining.begin(); it != remaining.end(); ++it) {
        if (it->Raw() == vehicleToRemove.Raw()) {
            remaining.erase(it);
            break;
        }
    }
    vehicles = std::move(remaining);
}

void VehicleController::CalculatePlayersCount() {
    for (const auto& vehicle : vehicles) totalPlayersCount += vehicle->SeatCount();
    playerManager->InstantiatePlayers(vehicles);
}

void VehicleController::RandomVehColor() {
    Engine::SystemRandom random;
    std::vector<ColorEnum> order(AllColorEnums.begin(), AllColorEnums.end());
    KeyShuffle::Shuffle(order, random);
    std::size_t k = 0;
    for (const auto& vehicle : vehicles) {
        if (k == order.size()) k = 0;
        vehicle->ChangeColor(order[k]);
        ++k;
    }
}

}  // namespace Lumo::Scripts
