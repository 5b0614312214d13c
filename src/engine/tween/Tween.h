#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {

class Component;
class GameObject;
class Tweens;

/// How a path tween connects its waypoints.
enum class PathType { Linear, CatmullRom };

/// What a tween animates.
enum class TweenKind {
    Move,
    LocalMove,
    LocalMoveX,
    Rotate,
    LocalRotate,
    RotateQuaternion,
    LookAt,
    Scale,
    ShakeRotation,
    ShakeScale,
    Path,
    Float,
    DelayedCall
};

/// One pooled tween or delayed call, owned and updated by the Tweens system.
///
/// Game code never holds a Tween directly but a TweenHandle, which notices when the tween ended
/// and its record was reused. A record keeps its buffers (callbacks, path tables, shake
/// offsets) across reuse, so that steady-state frames allocate nothing. The start value is read
/// on the first update after the delay; everything measured from it (speed-based duration, path
/// length, shake offsets) is computed then.
class Tween {
public:
    /// Where a tween is in its life.
    enum class State { Free, Waiting, Running, Dead };

    /// What is animated.
    TweenKind kind = TweenKind::Float;
    /// Life state; Dead tweens are returned to the pool at the end of the frame.
    State state = State::Free;
    /// Bumped each time the record is reused, so that old handles see the tween as gone.
    std::uint32_t generation = 0;
    /// Frame of creation; a tween is first updated on a later frame.
    std::int64_t createdFrame = 0;
    /// The system that owns the record.
    Tweens* system = nullptr;

    /// The animated transform (unset for value tweens and delayed calls without a target).
    Ref<Transform> target;
    /// The component whose callbacks these are (unset: callbacks are named after the target).
    Ref<Component> owner;
    /// True when bound to `owner`: the tween ends silently once the owner is gone.
    bool hasOwner = false;
    /// True when bound to `target`: the tween ends silently once the target is gone.
    bool hasTarget = false;

    /// Ease curve.
    Ease ease = Ease::Unset;
    /// True when `duration` holds a speed in units (or degrees) per second.
    bool speedBased = false;
    /// Seconds to wait before starting.
    double delay = 0.0;
    /// Length in seconds (or speed, see speedBased); after start always seconds.
    double duration = 0.0;
    /// Delay seconds already waited.
    double delayElapsed = 0.0;
    /// Seconds run since start.
    double elapsed = 0.0;
    /// True while paused.
    bool paused = false;

    /// Start value (vectors, Euler angles) read when the tween starts.
    glm::vec3 startVec{0.0f};
    /// End value as asked for.
    glm::vec3 endVec{0.0f};
    /// End minus start (for rotations: per-axis deltas wrapped into [-180, 180]).
    glm::vec3 deltaVec{0.0f};
    /// Start rotation read when the tween starts.
    glm::quat startQuat{1.0f, 0.0f, 0.0f, 0.0f};
    /// End rotation of rotate-to-quaternion tweens.
    glm::quat endQuat{1.0f, 0.0f, 0.0f, 0.0f};
    /// Start and end of single values.
    float startFloat = 0.0f, endFloat = 0.0f;

    /// Called once when the tween reaches its end (or the delayed call's callback).
    std::function<void()> onComplete;
    /// Called with each waypoint index passed by a path tween.
    std::function<void(int)> onWaypointChange;
    /// Reads the animated value of a Float tween.
    std::function<float()> getter;
    /// Writes the animated value of a Float tween.
    std::function<void(float)> setter;

    /// Shake: strength per axis, vibrato, randomness (degrees) and fade-out as asked for.
    glm::vec3 shakeStrength{0.0f};
    int shakeVibrato = 10;
    float shakeRandomness = 90.0f;
    bool shakeFadeOut = true;
    /// Shake: offset at the end of each segment (the last is zero) and each segment's end time.
    std::vector<glm::vec3> shakeOffsets;
    std::vector<float> shakeEnds;

    /// Path: connection type, the waypoints as given, and the points actually travelled (the
    /// start position first when it differs from the first waypoint).
    PathType pathType = PathType::Linear;
    std::vector<glm::vec3> waypoints;
    std::vector<glm::vec3> pathPoints;
    /// Path: cumulative arc length at each of the 10 samples per segment (index 0 is 0).
    std::vector<float> pathLengths;
    /// Path: index of the next waypoint to report.
    int nextWaypoint = 0;
};

}  // namespace Engine
