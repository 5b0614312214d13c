/*
 * Finds the first unclaimed slot in list order.
 */
#include "game/vehicles/ParkingManager.h"

namespace Lumo::Scripts {

Engine::Ref<ParkingManager> ParkingManager::instance;

void ParkingManager::Awake() { instance = this; }

// Claims nothing: until a caller sets `isOccupied`, repeated calls return the same slot.
ParkingSlots* ParkingManager::CheckForFreeSlot() const {
    for (const auto& slot : slots)
        if (!slot->isOccupied) return slot.Get();
    return nullptr;
}

}  // namespace Lumo::Scripts
