#pragma once

#include "engine/physics/OrientedBox.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string>

namespace Engine {

/// Base of the shapes that take part in contacts, ray casts and taps.
///
/// A collider counts only while it is switched on (`enabled`) and its object is shown. It joins
/// the world's Physics system when its object is shown and leaves it when the object is hidden
/// or destroyed; switching it off or hiding it ends its contacts without any call. This is the
/// type `OnTriggerEnter` receives: `other.gameObject`, `other.transform` and `other.CompareTag`.
class Collider : public Component {
public:
    /// Whether the collider takes part; may be switched at any time.
    bool enabled = true;
    /// Marks the collider as a trigger; contacts are reported for every collider alike, so this
    /// is kept for the level data and the dumps.
    bool isTrigger = false;

    /// True when the collider's object carries `tag`.
    bool CompareTag(const std::string& tag) const;
    /// The world-space box the collider occupies now.
    virtual OrientedBox WorldBox() const = 0;
    /// The point of the collider nearest to `worldPoint` (the point itself when inside).
    glm::vec3 ClosestPoint(const glm::vec3& worldPoint) const;
    /// True while switched on and on a shown object.
    bool IsLive() const;

    /// Joins the world's contacts and ray casts.
    void OnEnable() override;
    /// Leaves them; its contacts end without any call.
    void OnDisable() override;

private:
    friend class Physics;
    /// Position in the order colliders first joined Physics (0: never joined).
    std::uint32_t joinOrder = 0;
};

}  // namespace Engine
