#include "engine/ui/Image.h"

#include "engine/scene/ComponentRegistry.h"

LUMO_REGISTER_COMPONENT(Engine::Image, "Image");
