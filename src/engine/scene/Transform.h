#pragma once

#include "engine/scene/LifeRecord.h"

#include <cstddef>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace Engine {

class GameObject;

/// Position, rotation and scale of a scene object relative to its parent, plus the world values
/// derived from them and the parent/child links.
///
/// Forward is +z, up is +y and right is +x (left-handed, as the level data assumes). Euler
/// angles use the order the level editor uses: a rotation about z, then x, then y, and read back
/// in [0, 360) per axis. The hierarchy itself is owned by the objects; a transform only exposes
/// it. World values are computed on demand, so they never go stale.
class Transform {
public:
    /// Position relative to the parent.
    glm::vec3 localPosition{0.0f};
    /// Rotation relative to the parent.
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Scale relative to the parent.
    glm::vec3 localScale{1.0f};

    /// The object this transform belongs to.
    GameObject* gameObject = nullptr;

    /// Life record of the owning object (transforms live and die with it).
    const LifeRecordPtr& Life() const;
    /// Name of the owning object.
    const std::string& Name() const;

    /// The parent transform, or null for a root.
    Transform* Parent() const;
    /// Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    /// Number of children.
    std::size_t ChildCount() const;
    /// Child at `index` in sibling order.
    Transform* GetChild(std::size_t index) const;
    /// Direct child with the given name, or a descendant for a "/"-separated path; hidden ones too.
    Transform* Find(const std::string& path) const;
    /// Index among the parent's children (or among the roots).
    std::size_t GetSiblingIndex() const;

    /// Matrix from local space to world space.
    glm::mat4 LocalToWorldMatrix() const;
    /// Matrix from world space to local space.
    glm::mat4 WorldToLocalMatrix() const;

    /// World position.
    glm::vec3 Position() const;
    /// Moves the object so that its world position is `p`.
    void SetPosition(const glm::vec3& p);
    /// World rotation.
    glm::quat Rotation() const;
    /// Turns the object so that its world rotation is `q`.
    void SetRotation(const glm::quat& q);
    /// World rotation as Euler degrees in [0, 360).
    glm::vec3 EulerAngles() const;
    /// Sets the world rotation from Euler degrees.
    void SetEulerAngles(const glm::vec3& degrees);
    /// Local rotation as Euler degrees in [0, 360).
    glm::vec3 LocalEulerAngles() const;
    /// Sets the local rotation from Euler degrees.
    void SetLocalEulerAngles(const glm::vec3& degrees);
    /// World scale, ignoring any shear the hierarchy may introduce.
    glm::vec3 LossyScale() const;

    /// World direction of local +z.
    glm::vec3 Forward() const;
    /// World direction of local +x.
    glm::vec3 Right() const;
    /// World direction of local +y.
    glm::vec3 Up() const;

    /// Local point to world point.
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    /// World point to local point.
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    /// Local direction to world direction (rotation only).
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    /// World direction to local direction (rotation only).
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

    /// Turns the object so that its forward axis points at a world point (world up).
    void LookAt(const glm::vec3& worldPoint);

    /// Quaternion from Euler degrees in the editor's z-x-y order.
    static glm::quat FromEuler(const glm::vec3& degrees);
    /// Euler degrees in [0, 360) of a quaternion, in the editor's z-x-y order.
    static glm::vec3 ToEuler(const glm::quat& q);
    /// Rotation whose forward is `forward` and whose up is as close to `up` as possible; the zero
    /// vector gives the identity.
    static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0.0f, 1.0f, 0.0f});
};

}  // namespace Engine
