#include "engine/physics/Rigidbody.h"

#include "engine/scene/ComponentRegistry.h"

LUMO_REGISTER_COMPONENT(Engine::Rigidbody, "Rigidbody");
