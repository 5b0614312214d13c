#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/vehicles/ParkingSlots.h"
#include "game/vehicles/Vehicle.h"

#include <vector>

namespace Lumo::Scripts {

/// The row of parking slots: the usable slots in the order they are handed out, the vehicles
/// that have parked in order of arrival, and the exit point departing vehicles drive to.
///
/// One stands in each level scene and registers in `instance` when created. A tapped vehicle
/// asks `CheckForFreeSlot` for the first usable slot nobody has claimed and claims it itself;
/// an unlocked slot joins `slots` at the end, so it is handed out only when every earlier slot
/// is taken. `parkedVehicles` keeps arrival order, which the boarding search follows.
class ParkingManager : public Engine::Component {
public:
    /// The scene's parking row.
    static Engine::Ref<ParkingManager> instance;

    /// The usable slots, in the order they are handed out.
    std::vector<Engine::Ref<ParkingSlots>> slots;
    /// The vehicles standing in a slot, in order of arrival.
    std::vector<Engine::Ref<Vehicle>> parkedVehicles;
    /// Where departing vehicles drive to; its rotation is their heading while backing out.
    Engine::Ref<Engine::Transform> exitPoint;

    /// Registers this object in `instance`.
    void Awake() override;

    /// The first usable slot that nobody has claimed, or null when every one is taken.
    ParkingSlots* CheckForFreeSlot() const;

    /// Declares the stored fields.
    static void DeclareFields(Engine::Fields<ParkingManager>& f) {
        f.Add("slots", &ParkingManager::slots)
            .Add("parkedVehicles", &ParkingManager::parkedVehicles)
            .Add("exitPoint", &ParkingManager::exitPoint);
    }
};

}  // namespace Lumo::Scripts
