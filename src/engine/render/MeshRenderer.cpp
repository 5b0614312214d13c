#include "engine/render/MeshRenderer.h"

#include "engine/scene/ComponentRegistry.h"

LUMO_REGISTER_COMPONENT(Engine::MeshRenderer, "MeshRenderer");
