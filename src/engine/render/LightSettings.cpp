#include "engine/render/LightSettings.h"

#include "engine/scene/ComponentRegistry.h"

LUMO_REGISTER_COMPONENT(Engine::LightSettings, "LightSettings");
