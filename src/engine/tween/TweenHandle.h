#pragma once

#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace Engine {

class Component;
class Transform;
class Tween;

/// A small value naming one tween or delayed call, with fluent setters.
///
/// Returned by the Tweens factories: `tweens.Move(*transform, end, 0.2).SetEase(Ease::InQuad)
/// .OnComplete([this] { Park(); })`. The handle notices when its tween has ended (completed,
/// killed, or its target destroyed) even after the pooled record was reused: every call on such a
/// handle does nothing and the queries report false. A default-constructed handle is empty.
/// Handles must not outlive the world whose Tweens made them.
class TweenHandle {
public:
    TweenHandle() = default;
    /// Names the pooled `tween` in its current use.
    explicit TweenHandle(Tween* tween);

    /// Sets the ease curve (default OutQuad).
    TweenHandle& SetEase(Ease ease);
    /// Makes the duration argument a speed (units or degrees per second, or path units per
    /// second): the duration becomes distance / speed, measured when the tween starts.
    TweenHandle& SetSpeedBased(bool speedBased = true);
    /// Waits `seconds` before starting; the start value is read after the delay.
    TweenHandle& SetDelay(double seconds);
    /// Runs `callback` once when the tween reaches its end (not when killed).
    TweenHandle& OnComplete(std::function<void()> callback);
    /// Runs `callback` with each waypoint index of a path tween once it has been passed.
    TweenHandle& OnWaypointChange(std::function<void(int)> callback);
    /// Names the component the callbacks belong to; the tween also ends silently with it.
    TweenHandle& SetOwner(Component& owner);
    /// Binds a value tween to a transform: it ends with it and `Tweens::KillAll` reaches it.
    TweenHandle& SetTarget(Transform& target);

    /// Freezes the tween where it is.
    TweenHandle& Pause();
    /// Lets a paused tween go on.
    TweenHandle& Play();
    /// Ends the tween; with `complete` it first jumps to its end and runs its completion.
    void Kill(bool complete = false);

    /// True while the tween has not ended (it may be paused or still in its delay).
    bool IsActive() const;
    /// True while the tween is active and not paused.
    bool IsPlaying() const;
    /// True when the handle names a tween at all (alive or not).
    bool IsSet() const { return tween != nullptr; }
    /// Forgets the tween (the tween goes on).
    void Reset() { tween = nullptr; }

    /// The pooled record while the tween is active, otherwise null.
    Tween* Get() const;

    friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
        return a.tween == b.tween && a.generation == b.generation;
    }

private:
    Tween* tween = nullptr;
    std::uint32_t generation = 0;
};

}  // namespace Engine
