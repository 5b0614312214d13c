// What the worlds of this test program contain.

#include "TestSetup.h"
#include "engine/setup/EngineSetup.h"
#include "game/setup/GameSetup.h"

void SetUpTestProgram() {
    Engine::RegisterEngineComponents();
    Lumo::RegisterGameComponents();
    Engine::InstallEngineSystems();
    Lumo::InstallGameSystems();
}
