/*
 * Holds the state shared by all vehicles and recolours one through the roster's material holder,
 * which requires a registered VehicleController.
 */
#include "game/level/Vehicle.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/level/VehicleController.h"

namespace Lumo::Scripts {

bool Vehicle::isMovingStraight = false;
std::int32_t Vehicle::counter = 0;

void Vehicle::ChangeColor(ColorEnum colorEnum) {
    // Stored before the early returns, so the vehicle counts as the new colour even when no
    // material is found and its look stays the same.
    vehicleColor = colorEnum;
    // A roster without a vehicle holder has reported that once already.
    const auto& holder = VehicleController::instance->VehiclesMaterialHolder;
    if (!holder) return;
    std::shared_ptr<Engine::Material> material = holder->FindMaterialByName(colorEnum);
    if (!material) return;
    for (const auto& renderer : vehMesh) renderer->material = material;
}

LUMO_REGISTER_COMPONENT(Lumo::Scripts::Vehicle, "Vehicle");

}  // namespace Lumo::Scripts
