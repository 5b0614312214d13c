// What the worlds of this test program contain.

#include "TestSetup.h"
#include "engine/setup/EngineSetup.h"

void SetUpTestProgram() {
    Engine::RegisterEngineComponents();
    Engine::InstallEngineSystems();
}
