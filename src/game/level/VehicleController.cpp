/*
 * Turns the scene's vehicles into a coloured roster and keeps its counts. Creation follows a fixed
 * order: material lookups, collection, first colour deal, then the seat total and the hand-over to
 * the passenger manager; the first frame turns that total into the running counter. Later calls
 * lower the counter, take vehicles out, or re-deal colours inside groups of equal seat count. They
 * share the one `vehicles` list, so a vehicle taken out no longer takes part in a re-deal.
 */
#include "game/level/VehicleController.h"

#include "engine/log/Log.h"
#include "engine/random/SystemRandom.h"
#include "engine/scene/GameObject.h"
#include "game/level/KeyShuffle.h"
#include "game/vehicles/ParkingManager.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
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
        // Inserting may reallocate the vector and invalidate `group`, so the iterator is taken
        // again from the result. Seat counts 4, 6, 4 give two groups: the first and third vehicle,
        // then the second. A group is created only when a vehicle is about to join it, so none is
        // empty.
        if (group == groups.end()) group = groups.insert(groups.end(), {seats, {}});
        group->second.push_back(vehicle);
    }
    std::vector<VehicleGroup> result;
    result.reserve(groups.size());
    for (auto& group : groups) result.push_back(std::move(group.second));
    return result;
}

}  // namespace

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
        // Repeats are recognised by object identity: two different vehicles with equal seats and
        // colour both stay.
        std::set<const Vehicle*> seen;
        for (std::size_t i = 0; i < vehicles.size(); ++i) {
            const std::string entry = "VehicleController.vehicles[" + std::to_string(i) + "]";
            // This test has to come first, because the repeat branch dereferences the entry to
            // report its path.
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
    // Stored before the two calls below, since both work on the member and not on the local list.
    vehicles = std::move(collected);
    RandomVehColor();
    CalculatePlayersCount();
}

void VehicleController::Start() {
    // Relies on Awake having added up the seats. From here the total stays as it is and only
    // `playerCount` goes down.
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
        // Erasing invalidates the iterator, so the loop must end at the first match.
        if (it->Raw() == vehicleToRemove.Raw()) {
            remaining.erase(it);
            break;
        }
    }
    vehicles = std::move(remaining);
}

void VehicleController::CalculatePlayersCount() {
    // The sum is not reset first: seats 4, 6, 4 on a stored 0 give 14, and a second call would
    // make it 28 and hand the vehicles over again.
    for (const auto& vehicle : vehicles) totalPlayersCount += vehicle->SeatCount();
    playerManager->InstantiatePlayers(vehicles);
}

void VehicleController::RandomVehColor() {
    Engine::SystemRandom random;
    std::vector<ColorEnum> order(AllColorEnums.begin(), AllColorEnums.end());
    KeyShuffle::Shuffle(order, random);
    std::size_t k = 0;
    for (const auto& vehicle : vehicles) {
        // Wraps round after the last colour, so with seven colours the ninth vehicle takes
        // `order[1]`, and no colour is dealt more than one time more often than another.
        if (k == order.size()) k = 0;
        vehicle->ChangeColor(order[k]);
        ++k;
    }
}

// The colour re-deals keep, for every colour, the seats of that colour among the roster's
// vehicles, so the passengers still waiting keep matching the free seats.
void VehicleController::RandomVehicleColors() {
    for (const VehicleGroup& group : GroupBySeatCount(vehicles)) {
        Engine::SystemRandom random;
        std::vector<ColorEnum> colours;
        colours.reserve(group.size());
        // The colours are copied out before the first ChangeColor, so no colour is overwritten
        // before it is handed on. A group of one keeps its colour.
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
        const bool isParked =
            std::any_of(parked.begin(), parked.end(), [&vehicle](const auto& p) { return p.Raw() == vehicle.Raw(); });
        if (!isParked) unparked.push_back(vehicle);
    }
    Engine::SystemRandom random;
    for (VehicleGroup group : GroupBySeatCount(unparked)) {
        // Shuffles a copy of the group, so the order of `vehicles` is unaffected.
        KeyShuffle::Shuffle(group, random);
        const ColorEnum first = group.front()->vehicleColor;
        // For a shuffled group A, B, C, A takes B's colour, B takes C's and C takes the saved one
        // of A. Each colour is read before its vehicle is repainted. Writing `j + 1 < size` keeps
        // the index in range, and a group of one gets its own colour back.
        for (std::size_t j = 0; j + 1 < group.size(); ++j) group[j]->ChangeColor(group[j + 1]->vehicleColor);
        group.back()->ChangeColor(first);
    }
}

}  // namespace Lumo::Scripts
