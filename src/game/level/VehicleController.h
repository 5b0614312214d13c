#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/level/MaterialHolder.h"
#include "game/passengers/PlayerManager.h"
#include "game/vehicles/Vehicle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumo::Scripts {

/// The level roster: the one object of a level scene that knows which vehicles the level has,
/// how many passengers they will carry and how many are still waiting.
///
/// When the scene is created it registers in `instance`, rebuilds the colour lookups of both
/// material holders, collects its vehicles (with `shuffle`, every Vehicle on its object and below,
/// hidden garage vehicles included, in hierarchy order), deals their colours, adds up their seats
/// and hands the vehicles to the passenger manager, which creates one passenger per seat in the
/// vehicle's colour; so the colours must be dealt before that hand-over. A stored array (without
/// `shuffle`) loses its empty entries and repeats of a vehicle before the deal, each reported on
/// one error line and kept in `rosterProblems`, so every vehicle carries one set of passengers.
/// On its first frame it
/// fixes the vehicle count the win rule compares against and shows the waiting passengers on its
/// label. The array only shrinks afterwards, and every change stores a new array.
class VehicleController : public Engine::Component {
public:
    /// The scene's roster.
    static Engine::Ref<VehicleController> instance;

    /// The vehicles still standing in the lot or waiting hidden in a garage.
    std::vector<Engine::Ref<Vehicle>> vehicles;
    /// Passengers of the level: the sum of all seat counts (added to the stored value).
    std::int32_t totalPlayersCount = 0;
    /// Passengers not yet seated, shown on `totalPlayerDisplay`.
    std::int32_t playerCount = 0;
    /// World-space label showing `playerCount`.
    Engine::Ref<Engine::Text> totalPlayerDisplay;
    /// The road's reference point: vehicles line up with its z and look at it on their way.
    Engine::Ref<Engine::Transform> Road;
    /// The scene's passenger manager.
    Engine::Ref<PlayerManager> playerManager;
    /// Materials of vehicle bodies, by colour.
    std::shared_ptr<MaterialHolder> VehiclesMaterialHolder;
    /// Materials of passenger figures, by colour.
    std::shared_ptr<MaterialHolder> stickmanMaterialHolder;
    /// The left border of the lot.
    Engine::Ref<Engine::Transform> leftCollider;
    /// Number of vehicles in the roster on its first frame.
    std::int32_t totalVehicles = 0;
    /// True: the roster is collected from the scene at creation; false: the stored array is used.
    bool shuffle = true;
    /// The stored array's empty and repeated entries dropped at creation, one line each.
    std::vector<std::string> rosterProblems;

    /// Registers, rebuilds the colour lookups, collects the vehicles, deals their colours and has
    /// the passengers created.
    void Awake() override;
    /// Fixes the vehicle count and shows the waiting passengers.
    void Start() override;

    /// One passenger has sat down: the count drops by one and the label follows.
    void UpdatePlayerCount();
    /// Takes the first entry that is `vehicleToRemove` out of the roster (none: unchanged).
    void RemoveVehicle(const Engine::Ref<Vehicle>& vehicleToRemove);
    /// Adds up the seats and hands the vehicles to the passenger manager.
    void CalculatePlayersCount();
    /// The first deal: the seven colours in a fresh random order, vehicle i taking colour i mod 7.
    void RandomVehColor();
    /// The vehicle-shuffle power-up: the colours on the board are shuffled among the vehicles with
    /// the same number of seats, with a fresh generator per seat count.
    void RandomVehicleColors();
    /// The rotation re-deal: every vehicle not parked takes the colour of the next vehicle of its
    /// seat count in one random cycle per seat count.
    void ChangeParkingCarsColor();

    /// Declares the stored fields.
    static void DeclareFields(Engine::Fields<VehicleController>& f) {
        f.Add("vehicles", &VehicleController::vehicles)
            .Add("totalPlayersCount", &VehicleController::totalPlayersCount)
            .Add("playerCount", &VehicleController::playerCount)
            .Add("totalPlayerDisplay", &VehicleController::totalPlayerDisplay)
            .Add("Road", &VehicleController::Road)
            .Add("playerManager", &VehicleController::playerManager)
            .Add("VehiclesMaterialHolder", &VehicleController::VehiclesMaterialHolder)
            .Add("stickmanMaterialHolder", &VehicleController::stickmanMaterialHolder)
            .Add("leftCollider", &VehicleController::leftCollider)
            .Add("totalVehicles", &VehicleController::totalVehicles)
            .Add("shuffle", &VehicleController::shuffle);
    }
};

}  // namespace Lumo::Scripts
