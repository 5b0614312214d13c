/*
 * Answers questions about straight moves without changing the scene or keeping state between
 * calls. FootprintOf captures a collider's shape under a chosen rotation, At places that shape at
 * a pivot, and OverlapSpan slides the resulting box past a fixed one.
 */
#include "bot/ExitGeometry.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Lumo::Bot {

Engine::OrientedBox Footprint::At(const glm::vec3& pivot) const {
    Engine::OrientedBox box;
    box.center = pivot + offset;
    for (int i = 0; i < 3; ++i) box.axes[i] = axes[i];
    box.halfExtents = halfExtents;
    return box;
}

glm::quat ExitGeometry::HeadingOnly(const glm::quat& rotation) {
    const glm::vec3 euler = Engine::Transform::ToEuler(rotation);
    return Engine::Transform::FromEuler({0.0f, euler.y, 0.0f});
}

Footprint ExitGeometry::FootprintOf(const Engine::BoxCollider& collider, const glm::quat& rotation) {
    // The same construction as BoxCollider::WorldBox, with the rotation the vehicle will have.
    const glm::vec3 scale = glm::abs(collider.transform->LossyScale());
    Footprint f;
    // The centre is in the object's own units, so it is scaled before it is rotated; the other
    // order would go wrong under uneven scale.
    f.offset = rotation * (collider.center * scale);
    f.axes[0] = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    f.axes[1] = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    f.axes[2] = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    f.halfExtents = glm::abs(collider.size) * scale * 0.5f;
    return f;
}

glm::vec3 ExitGeometry::ExitEnd(const Engine::Transform* parent, const glm::vec3& position, const glm::quat& rotation,
                                float distance) {
    if (!parent) return position + rotation * glm::vec3(0.0f, 0.0f, distance);
    // The heading is taken into the parent's frame so that the parent's scale applies to the
    // distance: under a parent scaled by 2, a distance of 5 covers 10 world units.
    const glm::quat local = glm::inverse(parent->Rotation()) * rotation;
    return parent->TransformPoint(parent->InverseTransformPoint(position) + local * glm::vec3(0.0f, 0.0f, distance));
}

namespace {

// Half the length of the box's shadow on the unit `axis`; a unit cube gives 0.5 along a face axis.
float Radius(const Engine::OrientedBox& box, const glm::vec3& axis) {
    float r = 0.0f;
    for (int i = 0; i < 3; ++i) r += box.halfExtents[i] * std::abs(glm::dot(box.axes[i], axis));
    return r;
}

}  // namespace

bool ExitGeometry::OverlapSpan(const Engine::OrientedBox& moving, const glm::vec3& direction,
                               const Engine::OrientedBox& fixed, float& from, float& to) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    float lo = -inf;
    float hi = inf;
    glm::vec3 axes[15];
    int count = 0;
    for (int i = 0; i < 3; ++i) axes[count++] = moving.axes[i];
    for (int i = 0; i < 3; ++i) axes[count++] = fixed.axes[i];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const glm::vec3 c = glm::cross(moving.axes[i], fixed.axes[j]);
            // Parallel edges give no axis of their own; the face axes cover them.
            if (glm::dot(c, c) > 1e-8f) axes[count++] = glm::normalize(c);
        }
    const glm::vec3 gap = moving.center - fixed.center;
    for (int k = 0; k < count; ++k) {
        const glm::vec3& n = axes[k];
        const float reach = Radius(moving, n) + Radius(fixed, n);
        const float c = glm::dot(gap, n);
        const float v = glm::dot(direction, n);
        // The move does not change the gap on this axis, so it either separates the boxes for good
        // or sets no limit. Skipping it also avoids dividing by almost zero.
        if (std::abs(v) < 1e-7f) {
            if (std::abs(c) >= reach) return false;
            continue;
        }
        // The projections overlap while |c + v * t| < reach. With reach 2, c = -10 and v = 1 that
        // is t from 8 to 12; a negative v gives the ends reversed, hence the swap.
        float a = (-reach - c) / v;
        float b = (reach - c) / v;
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
        // The boxes overlap only while all axes do, so spans of 8 to 12 and 13 to 15 leave
        // nothing.
        if (lo >= hi) return false;
    }
    // Neither end is clipped at zero: a negative `from` with a positive `to` means the boxes
    // overlap before the move starts.
    from = lo;
    to = hi;
    return true;
}

bool ExitGeometry::RayEntry(const glm::vec3& origin, const glm::vec3& direction, const Engine::OrientedBox& box,
                            float& distance) {
    if (box.Contains(origin)) return false;
    return box.RayEntry(origin, direction, std::numeric_limits<float>::infinity(), distance);
}

}  // namespace Lumo::Bot
