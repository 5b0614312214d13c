#include "engine/render/SpriteRenderer.h"

#include "engine/scene/ComponentRegistry.h"

LUMO_REGISTER_COMPONENT(Engine::SpriteRenderer, "SpriteRenderer");
