#include "game/flow/GameManager.h"

#include "engine/scene/ComponentRegistry.h"

namespace Lumo::Scripts {

Engine::Ref<GameManager> GameManager::instance;

void GameManager::Awake() { instance = this; }

LUMO_REGISTER_COMPONENT(Lumo::Scripts::GameManager, "GameManager");

}  // namespace Lumo::Scripts
