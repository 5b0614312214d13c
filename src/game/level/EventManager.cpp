/*
 * Defines the shared event with its name for error lines.
 */
#include "game/level/EventManager.h"

ComponentEvent EventManager::OnNewVehArrived("OnNewVehArrived");
