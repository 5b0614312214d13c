#include "game/level/EventManager.h"

#include "engine/scene/ComponentRegistry.h"

ComponentEvent EventManager::OnNewVehArrived("OnNewVehArrived");

LUMO_REGISTER_COMPONENT(EventManager, "EventManager");
