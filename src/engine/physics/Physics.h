#pragma once

#include "engine/physics/OrientedBox.h"
#include "engine/physics/Ray.h"
#include "engine/scene/FrameSystem.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace Engine {

class Collider;
class Transform;
class World;

/// One collider met by a ray.
struct RaycastHit {
    /// The collider hit.
    Collider* collider = nullptr;
    /// Distance from the ray's origin to the hit point.
    float distance = 0.0f;
    /// Where the ray enters the collider.
    glm::vec3 point{0.0f};
    /// Transform of the collider's object.
    Transform* transform = nullptr;
};

/// Trigger contacts and ray casts over the world's box colliders.
///
/// Runs in the Contacts phase, after everything of the frame has moved. A contact starts when two
/// live colliders (switched on, on shown objects, at least one of the two objects carrying a
/// Rigidbody) overlap in this frame's step but did not in the previous one; each start calls
/// `OnTriggerEnter(other)` once on every component of both objects. Contacts that started in one
/// step are reported in a stable order: pairs sorted by the order in which their colliders first
/// joined (scene load joins them in hierarchy pre-order), and within a pair first the components
/// of the earlier collider's object (receiving the later collider), then those of the later one's,
/// each in component order. A pair is skipped when an earlier call of the same step switched off,
/// hid or destroyed one of its colliders, and a side is skipped when its own object was hidden.
/// Every call runs through World::Guard. Switching a collider off or hiding its object ends its
/// contacts silently, so a later overlap starts a new contact (a switch off and on again within
/// one frame is not seen). Overlap is the separating-axis test on the oriented boxes, after a
/// sweep over the boxes' world bounds sorted along the world axis on which the boxes spread
/// widest; steady-state steps allocate nothing.
///
/// Ray casts look at the colliders' current places (not the last step's), so they see moves made
/// earlier in the same frame.
class Physics : public FrameSystem {
public:
    /// Creates the system for `world`.
    explicit Physics(World& world);

    /// Finds the contacts that start in this frame and reports them.
    void Process(double dt) override;
    /// Forever: contacts start only after something moved, in a frame of its own.
    double QuietFor() const override { return kForever; }
    /// Drops the contacts of colliders on an object that stopped being shown.
    void OnHidden(GameObject& object) override;
    /// Drops the colliders of an object that is destroyed.
    void OnDestroyed(GameObject& object) override;

    /// The nearest live collider hit by the ray from `origin` along `direction` within
    /// `maxDistance`; colliders containing the origin are not hit. False (and `hit` untouched)
    /// when nothing is hit or the direction is zero.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity()) const;
    /// Same for a Ray.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity()) const;
    /// Every live collider hit by the ray, nearest first (ties in joining order).
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance = std::numeric_limits<float>::infinity()) const;

    /// Number of pairs in contact after the last step.
    std::size_t ContactCount() const { return contacts.size(); }
    /// True when the two colliders were in contact after the last step (and still are live).
    bool InContact(const Collider& a, const Collider& b) const;

    /// Adds a collider whose object became shown (called by Collider).
    void Join(Collider& collider);
    /// Removes a collider and its contacts (called by Collider).
    void Leave(Collider& collider);
    /// Notes that `object` gained a Rigidbody (called by Rigidbody).
    void RigidbodyAdded(GameObject& object);

private:
    /// One live collider of the current step.
    struct Proxy {
        Ref<Collider> collider;
        OrientedBox box;
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
        std::uint32_t order = 0;
        bool moving = false;
    };

    /// One joined collider.
    struct Member {
        Ref<Collider> collider;
        std::uint32_t order = 0;
        /// The collider's object carries a Rigidbody.
        bool moving = false;
    };

    static std::uint64_t PairKey(std::uint32_t a, std::uint32_t b);
    void DropContactsOf(std::uint32_t order);
    void Report(std::uint64_t key);
    void Deliver(Collider& receiver, Collider& other);
    const Proxy* FindProxy(std::uint32_t order) const;
    /// `direction` scaled to length 1; false for a zero or non-finite direction or a negative reach.
    static bool UnitDirection(const glm::vec3& direction, float maxDistance, glm::vec3& unit);
    /// Calls `visit(collider, distance)` for each live collider, in joining order, that the ray
    /// enters within `maxDistance`; colliders containing the origin are passed over.
    template <typename Visit>
    void ForEachRayEntry(const glm::vec3& origin, const glm::vec3& unitDirection, float maxDistance, Visit visit) const;

    World& world;
    /// Joined colliders, in joining order.
    std::vector<Member> members;
    /// Pairs in contact, as sorted keys (earlier order in the high half).
    std::vector<std::uint64_t> contacts;
    std::uint32_t nextOrder = 1;
    // Scratch buffers kept between steps so that steady-state steps allocate nothing.
    std::vector<Proxy> proxies;
    std::vector<std::uint32_t> sweep;
    std::vector<std::uint64_t> current;
    std::vector<std::uint64_t> started;
};

}  // namespace Engine
