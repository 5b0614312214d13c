// The colour re-deals of the level roster. Both keep, for every colour, the seats of that colour
// among the roster's vehicles, so the passengers still waiting keep matching the free seats.

#include "engine/random/SystemRandom.h"
#include "game/level/KeyShuffle.h"
#include "game/level/VehicleController.h"
#include "game/vehicles/ParkingManager.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace Lumo::Scripts {

namespace {

using VehicleGroup = std::vector<Engine::Ref<Vehicle>>;

// Groups by seat count, groups in the order their seat count first occurs, members in list order.
std::vector<VehicleGroup> GroupBySeatCount(const std::vector<Engine::Ref<Vehicle>>& vehicles) {
    std::vector<std::pair<std::int32_t, VehicleGroup>> groups;
    for (const auto& vehicle : vehicles) {
        const std::int32_t seats = vehicle->SeatCount();
        auto group = std::find_if(groups.begin(), groups.end(), [seats](const auto& g) { return g.first == seats; });
        if (group == groups.end()) group = groups.insert(groups.end(), {seats, {}});
        group->second.push_back(vehicle);
    }
    std::vector<VehicleGroup> result;
    result.reserve(groups.size());
    for (auto& group : groups) result.push_back(std::move(group.second));
    return result;
}

}  // namespace

void VehicleController::RandomVehicleColors() {
    for (const VehicleGroup& group : GroupBySeatCount(vehicles)) {
        Engine::SystemRandom random;
        std::vector<ColorEnum> colours;
        colours.reserve(group.size());
        for (const auto& vehicle : group) colours.push_back(vehicle->vehicleColor);
        KeyShuffle::Shuffle(colours, random);
        for (std::size_t i = 0; i < group.size(); ++i) group[i]->ChangeColor(colours[i]);
    }
}

void VehicleController::ChangeParkingCarsColor() {
    // A scene without a parking row (a level still being built) has nothing parked.
    std::vector<Engine::Ref<Vehicle>> parked;
    if (ParkingManager::instance.Alive()) parked = ParkingManager::instance->parkedVehicles;
    std::vector<Engine::Ref<Vehicle>> unparked;
    for (const auto& vehicle : vehicles) {
        const bool isParked = std::any_of(parked.begin(), parked.end(),
                                          [&vehicle](const auto& p) { return p.Raw() == vehicle.Raw(); });
        if (!isParked) unparked.push_back(vehicle);
    }
    Engine::SystemRandom random;
    for (VehicleGroup group : GroupBySeatCount(unparked)) {
        KeyShuffle::Shuffle(group, random);
        const ColorEnum first = group.front()->vehicleColor;
        for (std::size_t j = 0; j + 1 < group.size(); ++j) group[j]->ChangeColor(group[j + 1]->vehicleColor);
        group.back()->ChangeColor(first);
    }
}

}  // namespace Lumo::Scripts
