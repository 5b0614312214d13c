/*
 * Connects a collider to its world's Physics, if there is one, and answers tag, nearest-point and
 * liveness queries on its current state.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine {

bool Collider::CompareTag(const std::string& tag) const { return gameObject && gameObject->tag == tag; }

glm::vec3 Collider::ClosestPoint(const glm::vec3& worldPoint) const { return WorldBox().ClosestPoint(worldPoint); }

bool Collider::IsLive() const { return enabled && gameObject && gameObject->ActiveInHierarchy(); }

// A switched-off collider joins too; Physics asks IsLive at each use, so flipping `enabled` needs
// no call here.
void Collider::OnEnable() {
    if (Physics* physics = GetWorld().GetSystem<Physics>()) physics->Join(*this);
}

void Collider::OnDisable() {
    if (Physics* physics = GetWorld().GetSystem<Physics>()) physics->Leave(*this);
}

}  // namespace Engine
