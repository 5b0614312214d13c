/*
 * Converts between local and world space for scene nodes and moves nodes within the tree. Only
 * local position, rotation and scale are stored; world values are recomputed through the parents,
 * so nothing needs refreshing when an ancestor moves. World setters work backwards through the
 * parent to a local value. Hierarchy calls go through the owning game object, so gameObject must
 * be set first.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>
#include <stdexcept>

namespace Engine {

namespace {

// Brings an angle into the range from 0 up to 360: -90 becomes 270 and 725 becomes 5.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // Values a hair below 360 after rounding read back as 0, as the editor shows them.
    // -0 reads back as 0 too.
    if (d >= 359.9999f || d == 0.0f) d = 0.0f;
    return d;
}

}  // namespace

const LifeRecordPtr& Transform::Life() const { return gameObject->Life(); }

const std::string& Transform::Name() const { return gameObject->name; }

Transform* Transform::Parent() const { return gameObject->parent ? &gameObject->parent->transform : nullptr; }

std::size_t Transform::ChildCount() const { return gameObject->children.size(); }

Transform* Transform::GetChild(std::size_t index) const { return &gameObject->children.at(index)->transform; }

// Each part is matched against direct children only, hidden ones included, and the first of equal
// names is taken without trying the others. An empty part, as after a trailing slash, is looked up
// as a name too.
Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (const auto& child : current->gameObject->children)
            if (child->name == part) {
                next = &child->transform;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(current);
}

std::size_t Transform::GetSiblingIndex() const {
    GameObject* p = gameObject->parent;
    if (!p) return gameObject->world->RootIndex(gameObject);
    for (std::size_t i = 0; i < p->children.size(); ++i)
        if (p->children[i].get() == gameObject) return i;
    return 0;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* self = gameObject;
    GameObject* target = newParent ? newParent->gameObject : nullptr;
    if (target == self->parent) return;
    // Starts at the target itself, so parenting a node to itself is refused as well. A cycle would
    // make the walks up the parents endless.
    for (GameObject* a = target; a; a = a->parent)
        if (a == self) throw std::logic_error("cannot parent \"" + self->name + "\" under its own descendant");

    // The world pose is read before the move, since afterwards the same local values are measured
    // from the new parent.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();
    const bool wasShown = self->ActiveInHierarchy();

    std::unique_ptr<GameObject> owned;
    if (GameObject* old = self->parent) {
        for (auto it = old->children.begin(); it != old->children.end(); ++it)
            if (it->get() == self) {
                // Ownership is taken out before the erase, which would otherwise destroy the node
                // and its subtree.
                owned = std::move(*it);
                old->children.erase(it);
                break;
            }
    } else {
        owned = self->world->DetachRoot(self);
    }
    if (!owned) throw std::logic_error("cannot re-parent \"" + self->name + "\": it is not part of the scene");
    self->parent = target;
    if (target)
        target->children.push_back(std::move(owned));
    else
        self->world->AttachRoot(std::move(owned));

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 parentScale = newParent ? newParent->LossyScale() : glm::vec3(1.0f);
        // Divides the new parent's scale out: world scale 2 under a parent of scale 4 gives 0.5. A
        // zero parent axis gives 0 in place of a division by zero.
        for (int i = 0; i < 3; ++i) localScale[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : 0.0f;
    }
    // Compared only once the node is in its new place, so a move between two shown parents
    // triggers no shown-state change.
    const bool isShown = self->ActiveInHierarchy();
    if (wasShown != isShown) self->world->OnShownChanged(*self, isShown);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    // A point is scaled, rotated, then translated, and then goes through each ancestor: local (1,
    // 0, 0) under an unrotated parent at (5, 0, 0) with scale 2 lands at (7, 0, 0).
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                      glm::scale(glm::mat4(1.0f), localScale);
    if (const Transform* p = Parent()) return p->LocalToWorldMatrix() * local;
    return local;
}

glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::Position() const {
    if (const Transform* p = Parent()) return p->TransformPoint(localPosition);
    return localPosition;
}

void Transform::SetPosition(const glm::vec3& p) {
    if (const Transform* parent = Parent())
        localPosition = parent->InverseTransformPoint(p);
    else
        localPosition = p;
}

glm::quat Transform::Rotation() const {
    if (const Transform* p = Parent()) return glm::normalize(p->Rotation() * localRotation);
    return localRotation;
}

void Transform::SetRotation(const glm::quat& q) {
    if (const Transform* p = Parent())
        localRotation = glm::normalize(glm::inverse(p->Rotation()) * q);
    else
        localRotation = glm::normalize(q);
}

glm::vec3 Transform::EulerAngles() const { return ToEuler(Rotation()); }

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }

glm::vec3 Transform::LocalEulerAngles() const { return ToEuler(localRotation); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { localRotation = FromEuler(degrees); }

// Multiplies axis by axis and ignores rotation, so below a rotated node with unequal ancestor
// scales the result only approximates the real stretch.
glm::vec3 Transform::LossyScale() const {
    if (const Transform* p = Parent()) return p->LossyScale() * localScale;
    return localScale;
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }

void Transform::LookAt(const glm::vec3& worldPoint) { SetRotation(LookRotation(worldPoint - Position())); }

glm::quat Transform::FromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first: z, then x, then y. ToEuler takes the product apart by this
    // same order, so the two must change together.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
    // Rotation matrix R = Ry * Rx * Rz; glm stores columns, so m[c][r].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float m12 = m[2][1];
    float x, y, z;
    if (std::abs(m12) < 0.99999f) {
        x = std::asin(-m12);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = 90 or -90 degrees, y and z turn about the same axis, so z is fixed at 0 and y
        // carries both: (90, 30, 10) reads back as (90, 20, 0).
        x = m12 < 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::quat Transform::LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    // A target at the node's own position gives no direction; returning identity avoids
    // normalising a zero vector.
    if (glm::length(forward) < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight up or down: any right axis perpendicular to f will do.
        r = glm::cross(glm::vec3(0, 0, 1), f);
        // Reached when f runs along z and so does up, which leaves both cross products near zero.
        if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
    }
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace Engine
