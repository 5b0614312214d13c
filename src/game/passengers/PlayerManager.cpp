#include "game/passengers/PlayerManager.h"

#include "engine/scene/ComponentRegistry.h"

namespace Lumo::Scripts {

Engine::Ref<PlayerManager> PlayerManager::instance;

void PlayerManager::Awake() { instance = this; }

void PlayerManager::InstantiatePlayers(std::vector<Engine::Ref<Vehicle>> vehicles) {
    vehiclesToFill = std::move(vehicles);
}

LUMO_REGISTER_COMPONENT(Lumo::Scripts::PlayerManager, "PlayerManager");

}  // namespace Lumo::Scripts
