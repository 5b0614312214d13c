/*
 * Registers the procedural animation as a frame system under its own name.
 */
#include "render/RenderSetup.h"

#include "engine/scene/SystemRegistry.h"
#include "render/ProceduralAnimation.h"

namespace Engine {

void InstallRenderSystems() { SystemRegistry::Install<ProceduralAnimation>("ProceduralAnimation"); }

}  // namespace Engine
