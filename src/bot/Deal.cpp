/*
 * Takes a snapshot of a dealt level from the live PlayerManager and VehicleController instances.
 * FromWorld reads vehicle colours through StartRoster and passenger colours from the manager's two
 * queue lists, and Describe prints both.
 */
#include "bot/Deal.h"

#include "game/level/VehicleController.h"
#include "game/passengers/Player.h"
#include "game/passengers/PlayerManager.h"
#include "game/vehicles/Vehicle.h"

namespace Lumo::Bot {

std::vector<Engine::Ref<Scripts::Vehicle>> Deal::StartRoster() {
    std::vector<Engine::Ref<Scripts::Vehicle>> roster;
    if (Scripts::PlayerManager::instance.Alive()) roster = Scripts::PlayerManager::instance->vehiclesToFill;
    // The controller's list stands in when the manager is not alive or its list is empty. Dead
    // references are dropped afterwards, so a position in the result counts living vehicles only.
    if (roster.empty() && Scripts::VehicleController::instance.Alive())
        roster = Scripts::VehicleController::instance->vehicles;
    std::vector<Engine::Ref<Scripts::Vehicle>> alive;
    for (const auto& v : roster)
        if (v.Alive()) alive.push_back(v);
    return alive;
}

bool Deal::FromWorld(Deal& deal, std::string& error) {
    if (!Scripts::PlayerManager::instance.Alive()) {
        error = "the scene has no woken PlayerManager";
        return false;
    }
    const auto& manager = *Scripts::PlayerManager::instance;
    deal.colours.clear();
    deal.passengers.clear();
    int seats = 0;
    for (const auto& v : StartRoster()) {
        deal.colours.push_back(v->vehicleColor);
        seats += v->SeatCount();
    }
    for (const auto* list : {&manager.activePlayerList, &manager.totalPlayerList})
        for (const auto& figure : *list)
            if (figure.Alive()) deal.passengers.push_back(figure->color);
    // One passenger per seat is the test for a filled queue: two vehicles of 4 seats need 8, so 6
    // fails. On failure `deal` keeps what was read so far.
    if (static_cast<int>(deal.passengers.size()) != seats) {
        error = "the queue holds " + std::to_string(deal.passengers.size()) + " passengers for " +
                std::to_string(seats) + " seats";
        return false;
    }
    return true;
}

std::string Deal::Describe() const {
    std::string line;
    for (ColorEnum c : colours) line += (line.empty() ? "" : " ") + ColorName(c);
    line += " |";
    for (ColorEnum c : passengers) line += " " + ColorName(c);
    return line;
}

}  // namespace Lumo::Bot
