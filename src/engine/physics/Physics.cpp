/*
 * Keeps joined colliders in a vector sorted by join order and turns new overlaps into
 * OnTriggerEnter calls. Each step rebuilds proxies of the live members, sweeps them into a sorted
 * list of pair keys, and subtracts the previous step's list to find what to report. Hooks may call
 * Join or Leave while reporting runs, so that phase reads the step's own buffers and checks each
 * Ref again. Ray casts bypass the proxies and ask each member for its present box.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Engine {

Physics::Physics(World& world) : world(world) {}

// Gives a pair one key whichever way round it is passed: orders 7 and 3 both ways become 3 in the
// high half and 7 in the low half. Sorting keys therefore sorts by the earlier collider, then the
// later.
std::uint64_t Physics::PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

void Physics::Join(Collider& collider) {
    // The number survives Leave, so a collider that is hidden and shown again returns to its old
    // place instead of the end.
    if (collider.joinOrder == 0) collider.joinOrder = nextOrder++;
    const std::uint32_t order = collider.joinOrder;
    auto pos = std::lower_bound(members.begin(), members.end(), order,
                                [](const Member& m, std::uint32_t o) { return m.order < o; });
    // A second Join of a present member changes nothing, which keeps orders unique in the vector.
    if (pos != members.end() && pos->order == order) return;
    const bool moving = collider.gameObject->GetComponent<Rigidbody>() != nullptr;
    members.insert(pos, Member{Ref<Collider>(&collider), order, moving});
}

// The moving flag is cached at join time, so members already present must be updated here.
void Physics::RigidbodyAdded(GameObject& object) {
    for (Member& m : members)
        if (m.collider.Alive() && m.collider.Raw()->gameObject == &object) m.moving = true;
}

void Physics::Leave(Collider& collider) {
    const std::uint32_t order = collider.joinOrder;
    // Order 0 was never handed out, so there is neither a member nor a contact to remove.
    if (order == 0) return;
    auto pos = std::lower_bound(members.begin(), members.end(), order,
                                [](const Member& m, std::uint32_t o) { return m.order < o; });
    if (pos != members.end() && pos->order == order) members.erase(pos);
    DropContactsOf(order);
}

void Physics::DropContactsOf(std::uint32_t order) {
    // Erasing keeps the remaining keys in order, which the binary search and the set difference
    // rely on.
    std::erase_if(contacts, [order](std::uint64_t key) {
        return static_cast<std::uint32_t>(key >> 32) == order || static_cast<std::uint32_t>(key) == order;
    });
}

void Physics::OnHidden(GameObject& object) {
    for (const auto& c : object.Components())
        if (auto* collider = dynamic_cast<Collider*>(c.get())) Leave(*collider);
}

void Physics::OnDestroyed(GameObject& object) { OnHidden(object); }

void Physics::Process(double) {
    // Dead references go first, because the loop below dereferences every remaining member
    // unchecked.
    std::erase_if(members, [](const Member& m) { return !m.collider.Alive(); });

    proxies.clear();
    glm::vec3 sum(0.0f), sumSquares(0.0f);
    for (const Member& m : members) {
        Collider* c = m.collider.Raw();
        if (!c->IsLive()) continue;
        Proxy& p = proxies.emplace_back();
        p.collider = m.collider;
        p.box = c->WorldBox();
        p.box.Bounds(p.min, p.max);
        p.order = m.order;
        p.moving = m.moving;
        sum += p.box.center;
        sumSquares += p.box.center * p.box.center;
    }
    // Sweep along the axis on which the boxes spread widest: after sorting by the lower bound on
    // that axis, a box can only overlap the boxes that follow it until one starts beyond its
    // upper bound.
    const float n = static_cast<float>(std::max<std::size_t>(proxies.size(), 1));
    // Variance of the centres per axis, as mean of squares minus square of the mean: centres at 0
    // and 4 give 16 / 2 - 2 * 2 = 4.
    const glm::vec3 spread = sumSquares / n - (sum / n) * (sum / n);
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.z >= spread.y ? 2 : 1);
    sweep.resize(proxies.size());
    std::iota(sweep.begin(), sweep.end(), 0u);
    std::sort(sweep.begin(), sweep.end(),
              [this, axis](std::uint32_t a, std::uint32_t b) { return proxies[a].min[axis] < proxies[b].min[axis]; });
    current.clear();
    for (std::size_t ii = 0; ii < sweep.size(); ++ii) {
        const Proxy& a = proxies[sweep[ii]];
        for (std::size_t jj = ii + 1; jj < sweep.size(); ++jj) {
            const Proxy& b = proxies[sweep[jj]];
            // Lower bounds only grow along the sweep, so no later box can reach `a` either.
            // Equality also stops it, in line with touching boxes not overlapping.
            if (b.min[axis] >= a.max[axis]) break;
            if (!a.moving && !b.moving) continue;
            // Cheap rejection on the world bounds of all three axes before the costlier oriented
            // test.
            if (b.min.x >= a.max.x || a.min.x >= b.max.x || b.min.y >= a.max.y || a.min.y >= b.max.y ||
                b.min.z >= a.max.z || a.min.z >= b.max.z)
                continue;
            if (a.box.Overlaps(b.box)) current.push_back(PairKey(a.order, b.order));
        }
    }
    // The sweep finds pairs in spatial order; set_difference needs both lists sorted by key, and
    // this order is also the reporting order.
    std::sort(current.begin(), current.end());

    started.clear();
    std::set_difference(current.begin(), current.end(), contacts.begin(), contacts.end(), std::back_inserter(started));
    // The new contacts are in place before any hook runs, so a Leave from a hook removes its pairs
    // from the list that the next step compares against. The loop walks `started`, which Leave
    // does not touch.
    contacts.swap(current);
    for (std::uint64_t key : started) Report(key);
}

const Physics::Proxy* Physics::FindProxy(std::uint32_t order) const {
    // Proxies were appended while walking the sorted members, so they are sorted by order as well.
    auto pos = std::lower_bound(proxies.begin(), proxies.end(), order,
                                [](const Proxy& p, std::uint32_t o) { return p.order < o; });
    return pos != proxies.end() && pos->order == order ? &*pos : nullptr;
}

void Physics::Report(std::uint64_t key) {
    const Proxy* first = FindProxy(static_cast<std::uint32_t>(key >> 32));
    const Proxy* second = FindProxy(static_cast<std::uint32_t>(key));
    if (!first || !second) return;
    // An earlier call of this step may have switched off, hidden or destroyed one of the two.
    if (!first->collider.Alive() || !second->collider.Alive()) return;
    Collider& a = *first->collider.Raw();
    Collider& b = *second->collider.Raw();
    if (!a.IsLive() || !b.IsLive()) return;
    Deliver(a, b);
    // The first delivery may have destroyed either collider, which would leave `a` or `b`
    // dangling.
    if (!first->collider.Alive() || !second->collider.Alive()) return;
    Deliver(b, a);
}

void Physics::Deliver(Collider& receiver, Collider& other) {
    GameObject* object = receiver.gameObject;
    // Tracks the object through its own hooks: one that destroys or hides it ends the loop before
    // the next component is read.
    Ref<GameObject> alive(object);
    // Index loop: a hook may add components to its object.
    for (std::size_t i = 0; i < object->Components().size(); ++i) {
        if (!alive.Alive() || !object->ActiveInHierarchy()) return;
        Component* c = object->Components()[i].get();
        world.Guard(c, "OnTriggerEnter", [c, &other] { c->OnTriggerEnter(other); });
    }
}

bool Physics::InContact(const Collider& a, const Collider& b) const {
    // Liveness is checked now because `enabled` can change after the step without the stored pair
    // being removed.
    if (a.joinOrder == 0 || b.joinOrder == 0 || !a.IsLive() || !b.IsLive()) return false;
    return std::binary_search(contacts.begin(), contacts.end(), PairKey(a.joinOrder, b.joinOrder));
}

bool Physics::UnitDirection(const glm::vec3& direction, float maxDistance, glm::vec3& unit) {
    const float length = glm::length(direction);
    // The comparisons are negated so that NaN fails them too and is rejected along with zero
    // lengths and negative reaches.
    if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance >= 0.0f)) return false;
    unit = direction / length;
    return true;
}

template <typename Visit>
void Physics::ForEachRayEntry(const glm::vec3& origin, const glm::vec3& unitDirection, float maxDistance,
                              Visit visit) const {
    for (const Member& m : members) {
        if (!m.collider.Alive()) continue;
        Collider* c = m.collider.Raw();
        if (!c->IsLive()) continue;
        const OrientedBox box = c->WorldBox();
        if (box.Contains(origin)) continue;
        float d = 0.0f;
        if (box.RayEntry(origin, unitDirection, maxDistance, d)) visit(*c, d);
    }
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance) const {
    glm::vec3 dir;
    if (!UnitDirection(direction, maxDistance, dir)) return false;
    Collider* best = nullptr;
    float bestDistance = maxDistance;
    ForEachRayEntry(origin, dir, maxDistance, [&](Collider& c, float d) {
        // The strict comparison keeps the earlier joined collider on a tie, and the `!best` test
        // lets a first hit at exactly `maxDistance` count.
        if (!best || d < bestDistance) {
            best = &c;
            bestDistance = d;
        }
    });
    if (!best) return false;
    hit.collider = best;
    hit.distance = bestDistance;
    hit.point = origin + dir * bestDistance;
    hit.transform = best->transform;
    return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    return Raycast(ray.origin, ray.direction, hit, maxDistance);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance) const {
    std::vector<RaycastHit> hits;
    glm::vec3 dir;
    if (!UnitDirection(direction, maxDistance, dir)) return hits;
    ForEachRayEntry(origin, dir, maxDistance, [&](Collider& c, float d) {
        hits.push_back(RaycastHit{&c, d, origin + dir * d, c.transform});
    });
    // Hits arrive in joining order, and the stable sort preserves it between equal distances.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace Engine
