#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

namespace Engine {

/// Marks an object as one that moves, so that its colliders' overlaps are reported.
///
/// Objects are moved by tweens and code, never by simulated forces: two colliders start a
/// contact only when at least one of their objects carries a Rigidbody. Stored fields:
/// `isKinematic` (default true) and `useGravity` (default false), kept for the level data.
class Rigidbody : public Component {
public:
    /// Moved by code rather than by forces (always so here).
    bool isKinematic = true;
    /// Pulled down by gravity (never simulated here).
    bool useGravity = false;

    /// Tells the world's Physics that the object's colliders now move.
    void OnEnable() override;

    /// Declares the stored fields.
    static void DeclareFields(Fields<Rigidbody>& f) {
        f.Add("isKinematic", &Rigidbody::isKinematic).Add("useGravity", &Rigidbody::useGravity);
    }
};

}  // namespace Engine
