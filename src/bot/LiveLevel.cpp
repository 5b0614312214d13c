/*
 * Reads the running game through the class-wide manager instances, so that a plan can start from
 * the middle of a level. Settled tells when no move is half done, and Read then turns the
 * vehicles, slots and passengers into a Deal and a PlayState. Read does not check the managers
 * itself, so InLevel must hold before it is called, and its roster must follow the model's vehicle
 * order.
 */
#include "bot/LiveLevel.h"

#include "game/flow/GameManager.h"
#include "game/level/VehicleController.h"
#include "game/passengers/Player.h"
#include "game/passengers/PlayerManager.h"
#include "game/vehicles/Garage.h"
#include "game/vehicles/ParkingManager.h"
#include "game/vehicles/Vehicle.h"

#include <algorithm>

namespace Lumo::Bot {

namespace {

using Scripts::Vehicle;

// Compares addresses only, so a reference is matched without reading the vehicle behind it.
bool Contains(const std::vector<Engine::Ref<Vehicle>>& list, const Vehicle* v) {
    return std::any_of(list.begin(), list.end(), [v](const auto& r) { return r.Raw() == v; });
}

}  // namespace

bool LiveLevel::InLevel() {
    return Scripts::VehicleController::instance.Alive() && Scripts::ParkingManager::instance.Alive() &&
           Scripts::PlayerManager::instance.Alive() && Scripts::GameManager::instance.Alive();
}

// InLevel comes first because it guards the access to the manager; outside a level the answer is
// false.
bool LiveLevel::WinDeclared() { return InLevel() && Scripts::GameManager::instance->AlreaduCalled(); }

bool LiveLevel::Lost() { return InLevel() && Scripts::GameManager::instance->gameOver; }

bool LiveLevel::Settled(const std::vector<Engine::Ref<Vehicle>>& roster) {
    if (!InLevel() || Vehicle::isMovingStraight) return false;
    const auto& passengers = *Scripts::PlayerManager::instance;
    if (passengers.isColormatched) return false;
    // Figures remain but none is in the active list yet, so the queue is still filling.
    if (passengers.activePlayerList.empty() && !passengers.playersInScene.empty()) return false;
    const auto& inLot = Scripts::VehicleController::instance->vehicles;
    const auto& parked = Scripts::ParkingManager::instance->parkedVehicles;
    for (const auto& ref : roster) {
        if (!ref.Alive()) continue;
        const Vehicle* v = ref.Raw();
        if (v->garage.Alive() && !v->garage->canMoveNext) return false;
        // A garage's release clears the class-wide flag while a tapped vehicle may still be
        // driving out, so each vehicle's own forward move is waited for too.
        if (Contains(inLot, v)) {
            if (v->isMovingForward) return false;
            continue;
        }
        const bool isParked = Contains(parked, v);
        // Left the lot: either parked with room, or full and out of its slot.
        if (isParked == v->isFull) return false;
    }
    return true;
}

void LiveLevel::Read(const LevelModel& model, const std::vector<Engine::Ref<Vehicle>>& roster, Deal& deal,
                     PlayState& state) {
    const auto& inLot = Scripts::VehicleController::instance->vehicles;
    const auto& parked = Scripts::ParkingManager::instance->parkedVehicles;
    const auto& passengers = *Scripts::PlayerManager::instance;
    // Red is just a filler; a roster entry that is no longer alive keeps it and is not marked as
    // gone.
    deal.colours.assign(model.vehicles.size(), ColorEnum::Red);
    deal.passengers.clear();
    state = PlayState::Start(model);
    for (std::size_t i = 0; i < roster.size() && i < model.vehicles.size(); ++i) {
        if (!roster[i].Alive()) continue;
        deal.colours[i] = roster[i]->vehicleColor;
        if (!Contains(inLot, roster[i].Raw())) state.gone.Insert(i);
    }
    for (const auto& p : parked) {
        if (!p.Alive() || p->isFull) continue;
        for (std::size_t i = 0; i < roster.size(); ++i)
            if (roster[i].Raw() == p.Raw())
                state.parked.push_back(
                    {static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(p->SeatCount() - p->playersInSeat)});
    }
    for (std::size_t g = 0; g < model.garages.size(); ++g) {
        std::uint16_t out = 0;
        // Counts the queue members that have left the lot or are active. For a queue 4, 7, 9 with
        // 4 gone, 7 active and 9 inactive the result is 2. It relies on `gone` being filled above.
        for (int q : model.garages[g].queue) {
            const auto& v = roster[static_cast<std::size_t>(q)];
            if (state.gone.Contains(static_cast<std::size_t>(q)) || (v.Alive() && v->gameObject->ActiveSelf())) ++out;
        }
        state.released[g] = out;
    }
    // The active list goes first, so the passengers keep their boarding order.
    for (const auto* list : {&passengers.activePlayerList, &passengers.totalPlayerList})
        for (const auto& figure : *list)
            if (figure.Alive()) deal.passengers.push_back(figure->color);
    // The list was rebuilt from the present front, so the next passenger is at index 0 however
    // many have boarded.
    state.head = 0;
}

}  // namespace Lumo::Bot
