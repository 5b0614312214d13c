#include "engine/physics/Rigidbody.h"

#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

namespace Engine {

void Rigidbody::OnEnable() {
    // Colliders that joined before this component was added learn about it here; those joining
    // later find it themselves.
    if (Physics* physics = GetWorld().GetSystem<Physics>()) physics->RigidbodyAdded(*gameObject);
}

}  // namespace Engine
