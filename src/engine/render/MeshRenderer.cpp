/*
 * Lists the mesh renderer's stored fields by name; a clone shares or copies only what is declared
 * here.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/scene/Fields.h"

namespace Engine {

void MeshRenderer::DeclareFields(Fields<MeshRenderer>& f) {
    f.Add("mesh", &MeshRenderer::mesh)
        .Add("material", &MeshRenderer::material)
        .Add("castShadow", &MeshRenderer::castShadow)
        .Add("enabled", &MeshRenderer::enabled);
}

}  // namespace Engine
