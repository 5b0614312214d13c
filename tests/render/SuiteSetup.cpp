// What the worlds of this test program contain.

#include "TestSetup.h"
#include "engine/setup/EngineSetup.h"
#include "render/RenderSetup.h"

void SetUpTestProgram() {
    Engine::RegisterEngineComponents();
    Engine::InstallEngineSystems();
    Engine::InstallRenderSystems();
}
