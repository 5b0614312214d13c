/*
 * Turns a box collider's local centre and size into an oriented world box, reading the transform
 * afresh on each call.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/scene/Transform.h"

#include <cmath>

namespace Engine {

OrientedBox BoxCollider::WorldBox() const {
    OrientedBox box;
    const glm::quat rotation = transform->Rotation();
    const glm::vec3 scale = glm::abs(transform->LossyScale());
    box.center = center == glm::vec3(0.0f) ? transform->Position() : transform->TransformPoint(center);
    box.axes[0] = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    box.axes[1] = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    box.axes[2] = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    // Both factors are made non-negative, so mirrored scales still give valid extents: size 2
    // under scale -3 gives 3.
    box.halfExtents = glm::abs(size) * scale * 0.5f;
    return box;
}

}  // namespace Engine
