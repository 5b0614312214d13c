#include "engine/render/RoundedCorners.h"

#include "engine/scene/ComponentRegistry.h"

LUMO_REGISTER_COMPONENT(Engine::RoundedCorners, "RoundedCorners");
