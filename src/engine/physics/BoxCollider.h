#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/Fields.h"

#include <glm/glm.hpp>

namespace Engine {

/// A box-shaped collider: a centre and a size in the object's local space, turned and scaled
/// with the object's transform.
///
/// Stored fields: `center`, `size` (default 1, 1, 1), `enabled`, `isTrigger`.
class BoxCollider : public Collider {
public:
    /// Centre of the box in the object's local space.
    glm::vec3 center{0.0f};
    /// Size of the box in the object's local space.
    glm::vec3 size{1.0f};

    /// The world-space box: the local box carried through the object's transform.
    OrientedBox WorldBox() const override;

    /// Declares the stored fields.
    static void DeclareFields(Fields<BoxCollider>& f) {
        f.Add("center", &BoxCollider::center)
            .Add("size", &BoxCollider::size)
            .Add("enabled", &BoxCollider::enabled)
            .Add("isTrigger", &BoxCollider::isTrigger);
    }
};

}  // namespace Engine
