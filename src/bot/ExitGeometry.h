#pragma once

#include "engine/physics/OrientedBox.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {
class BoxCollider;
class Transform;
}  // namespace Engine

namespace Lumo::Bot {

/// A box collider's shape carried to a pose of its object: the box's offset from the object's
/// pivot, its axes and half extents. `At(pivot)` is the world box with the object at `pivot`.
struct Footprint {
    /// Box centre minus the pivot, in world space.
    glm::vec3 offset{0.0f};
    /// World axes of the box.
    glm::vec3 axes[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    /// Half the box's size along each axis.
    glm::vec3 halfExtents{0.5f};

    /// The world box with the object's pivot at `pivot`.
    Engine::OrientedBox At(const glm::vec3& pivot) const;
};

/// The straight-line geometry of the car park that the game leaves to its level data: where a
/// vehicle's box goes on a straight move, which boxes it meets on the way and where a ray from
/// its pivot lands.
///
/// Everything is exact for boxes that keep their orientation while they move: the overlap of
/// two boxes is a separating-axis test, and along a straight move each of the fifteen axes
/// bounds the travel over which the projections overlap, so the travel range of an overlap is
/// the intersection of fifteen intervals. Touching faces do not overlap, as in the engine.
class ExitGeometry {
public:
    /// Heading-only rotation of `rotation`: what a vehicle keeps on its first frame.
    static glm::quat HeadingOnly(const glm::quat& rotation);
    /// The shape of `collider` on its object posed with world `rotation`, keeping its scale.
    static Footprint FootprintOf(const Engine::BoxCollider& collider, const glm::quat& rotation);
    /// The end point of the straight exit of a vehicle standing at world `position` with world
    /// `rotation` under `parent` (may be null): its local heading times `distance`, in the
    /// parent's local units.
    static glm::vec3 ExitEnd(const Engine::Transform* parent, const glm::vec3& position, const glm::quat& rotation,
                             float distance);
    /// The travel range [from, to) along the unit `direction` over which `moving`, shifted by
    /// travel × direction, overlaps `fixed`; false when it never does.
    static bool OverlapSpan(const Engine::OrientedBox& moving, const glm::vec3& direction,
                            const Engine::OrientedBox& fixed, float& from, float& to);
    /// Distance from `origin` along the unit `direction` to where the ray enters `box`; false when
    /// it misses or starts inside.
    static bool RayEntry(const glm::vec3& origin, const glm::vec3& direction, const Engine::OrientedBox& box,
                         float& distance);
};

}  // namespace Lumo::Bot
