#pragma once

#include "engine/scene/FrameSystem.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class Component;
class Transform;
class World;

/// The tweens and delayed calls of a world, all updated here (phase Tweens).
///
/// Each frame, tweens update in creation order. A tween created during frame N is first updated
/// in frame N+1, and that update both reads its start value and advances it by the frame's time
/// step (after its delay, if any). Tweens run on game time, delayed calls on real time. A tween
/// whose target (or owner) is destroyed ends silently; a delayed call with an owner is dropped
/// when the owner's object is destroyed, so a scene change never runs the old scene's pending
/// calls. Completion callbacks run once, at the end, inside World::Guard naming the owner (or
/// the target). Records are pooled and keep their buffers, so steady-state frames allocate
/// nothing.
class Tweens : public FrameSystem {
public:
    /// Creates the tween system of `world`.
    explicit Tweens(World& world);
    ~Tweens() override;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    /// The tween system of `component`'s world.
    static Tweens& Of(const Component& component);

    /// Moves the world position to `end`.
    TweenHandle Move(Transform& target, const glm::vec3& end, double duration);
    /// Moves the local position to `end`.
    TweenHandle LocalMove(Transform& target, const glm::vec3& end, double duration);
    /// Moves the local x coordinate to `end`; y and z stay.
    TweenHandle LocalMoveX(Transform& target, float end, double duration);
    /// Turns to world Euler angles `end` (degrees), each axis the shorter way.
    TweenHandle Rotate(Transform& target, const glm::vec3& end, double duration);
    /// Turns to local Euler angles `end` (degrees), each axis the shorter way.
    TweenHandle LocalRotate(Transform& target, const glm::vec3& end, double duration);
    /// Turns to world rotation `end` by spherical interpolation.
    TweenHandle RotateQuaternion(Transform& target, const glm::quat& end, double duration);
    /// Turns to face the world point `point` (world up), the look rotation taken at start.
    TweenHandle LookAt(Transform& target, const glm::vec3& point, double duration);
    /// Scales the local scale to `end`.
    TweenHandle Scale(Transform& target, const glm::vec3& end, double duration);
    /// Shakes the local rotation by up to `strength` degrees per axis and returns to the start.
    TweenHandle ShakeRotation(Transform& target, double duration, const glm::vec3& strength, int vibrato = 10,
                              float randomness = 90.0f, bool fadeOut = true);
    /// Shakes the local scale by up to `strength` per axis and returns to the start.
    TweenHandle ShakeScale(Transform& target, double duration, const glm::vec3& strength, int vibrato = 10,
                           float randomness = 90.0f, bool fadeOut = true);
    /// Moves the world position along `waypoints` (from the current position).
    TweenHandle Path(Transform& target, std::vector<glm::vec3> waypoints, double duration,
                     PathType type = PathType::Linear);
    /// Animates any single value through `getter` and `setter` to `end`.
    TweenHandle Float(std::function<float()> getter, std::function<void(float)> setter, float end, double duration);

    /// Runs `callback` once after `seconds` of real time; with an owner, the call is bound to the
    /// owner's object and dropped when that object is destroyed.
    TweenHandle DelayedCall(double seconds, std::function<void()> callback, Component* owner = nullptr);

    /// Ends the named tween; with `complete` it first jumps to its end and runs its completion.
    void Kill(const TweenHandle& handle, bool complete = false);
    /// Kills every tween whose target is `target` (completions do not run).
    void KillAll(const Transform& target);
    /// Number of tweens and delayed calls not yet ended.
    std::size_t ActiveCount() const;

    /// Updates every tween and delayed call by one frame.
    void Process(double dt) override;
    /// 0 while a tween runs; otherwise until the earliest delayed call is due or delayed tween
    /// begins (paused tweens wait for nothing).
    double QuietFor() const override;

private:
    Tween& Create(TweenKind kind, Transform* target, double duration);
    TweenHandle ToVector(TweenKind kind, Transform& target, const glm::vec3& end, double duration);
    TweenHandle Shake(TweenKind kind, Transform& target, double duration, const glm::vec3& strength, int vibrato,
                      float randomness, bool fadeOut);
    void Update(Tween& tween, double dt, double realDt);
    void Begin(Tween& tween);
    void Apply(Tween& tween, float progress);
    void ReportWaypoints(Tween& tween, float reached);
    void Finish(Tween& tween);
    bool Run(Tween& tween, const char* what, const std::function<void()>& fn);
    bool Bound(const Tween& tween) const;
    void Release(Tween& tween);
    void Compact();

    World& world;
    std::vector<std::unique_ptr<Tween>> pool;
    std::vector<Tween*> freeList;
    std::vector<Tween*> active;
    double lastRealTime = 0.0;
};

}  // namespace Engine
