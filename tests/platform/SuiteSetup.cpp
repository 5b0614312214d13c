// What the worlds of this test program contain.

#include "TestSetup.h"
#include "engine/setup/EngineSetup.h"
#include "game/setup/GameSetup.h"
#include "render/RenderSetup.h"

void SetUpTestProgram() {
    Engine::RegisterEngineComponents();
    Lumo::RegisterGameComponents();
    Engine::InstallEngineSystems();
    Lumo::InstallGameSystems();
    Engine::InstallRenderSystems();
}
