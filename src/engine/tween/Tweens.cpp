/*
 * Runs pooled tweens and delayed calls, one step per frame. A factory takes a record through
 * Create, which puts it on the active list in the Waiting state; Process then walks that list and
 * Update carries each record through its delay, Begin (reads the start value), Apply (writes the
 * current value) and Finish (runs the completion). Ending a tween only marks it Dead. Compact, run
 * after the walk, returns Dead records to the free list, so no record is reused while the walk is
 * still going on.
 */
#include "engine/tween/Tweens.h"

#include "engine/log/Log.h"
#include "engine/random/GlobalRandom.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Clocks are running sums of frame steps and speed-based durations come from float distances; a
// 0.2 s tween at 120 frames per second must end on its 24th update even when the sums come out a
// hair short. A microsecond is far below any frame step.
constexpr double TimeSlack = 1e-6;
// Samples per path segment in the arc-length table.
constexpr int PathResolution = 10;
// Upper bound on shake segments, so that a huge vibrato cannot exhaust memory.
constexpr int MaxShakeSegments = 10000;

// The remainder rounds to the nearest whole turn, so each axis takes its short way round: a
// difference of -340 degrees becomes 20, and 350 becomes -10.
glm::vec3 WrapDegrees(const glm::vec3& d) {
    return {std::remainder(d.x, 360.0f), std::remainder(d.y, 360.0f), std::remainder(d.z, 360.0f)};
}

// A quaternion and its negation are the same rotation, so the absolute dot product gives the
// shorter angle. The cap at 1 keeps rounding from pushing acos out of its domain and yielding NaN.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    const float dot = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(dot));
}

// The curve runs from b at u = 0 to c at u = 1; a and d only shape the tangents there, (c - a) / 2
// and (d - b) / 2.
glm::vec3 CatmullRom(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, float u) {
    const float u2 = u * u;
    const float u3 = u2 * u;
    return 0.5f *
           ((-a + 3.0f * b - 3.0f * c + d) * u3 + (2.0f * a - 5.0f * b + 4.0f * c - d) * u2 + (-a + c) * u + 2.0f * b);
}

// Point at parameter u in [0, 1] of segment `seg` of the travelled path.
glm::vec3 SegmentPoint(const Tween& t, std::size_t seg, float u) {
    const std::vector<glm::vec3>& p = t.pathPoints;
    const glm::vec3& b = p[seg];
    const glm::vec3& c = p[seg + 1];
    if (t.pathType == PathType::Linear) return b + (c - b) * u;
    // Open path: before the first point stands the second one, after the last one its mirror
    // image of the previous point.
    const glm::vec3 a = seg == 0 ? p[1] : p[seg - 1];
    const glm::vec3 d = seg + 2 < p.size() ? p[seg + 2] : c + (c - b);
    return CatmullRom(a, b, c, d, u);
}

// Needs at least two travelled points, which Begin checks first; with fewer, the segment count
// would be zero or wrap around. Three points make 2 segments and 21 entries, and point i always
// sits at entry i * PathResolution, which ReportWaypoints relies on.
void BuildPathTable(Tween& t) {
    const std::size_t segments = t.pathPoints.size() - 1;
    t.pathLengths.resize(segments * PathResolution + 1);
    t.pathLengths[0] = 0.0f;
    float length = 0.0f;
    if (t.pathType == PathType::Linear) {
        // Straight segments: the samples split the exact segment length evenly.
        for (std::size_t seg = 0; seg < segments; ++seg) {
            const float segmentLength = glm::length(t.pathPoints[seg + 1] - t.pathPoints[seg]);
            for (int k = 1; k < PathResolution; ++k)
                t.pathLengths[seg * PathResolution + k] = length + segmentLength * k / PathResolution;
            length += segmentLength;
            t.pathLengths[(seg + 1) * PathResolution] = length;
        }
        return;
    }
    // Curved segments are measured by adding up the chords between samples, so the length is a
    // close approximation from below.
    glm::vec3 previous = t.pathPoints[0];
    for (std::size_t seg = 0; seg < segments; ++seg) {
        for (int k = 1; k <= PathResolution; ++k) {
            const glm::vec3 q = k == PathResolution ? t.pathPoints[seg + 1]
                                                    : SegmentPoint(t, seg, static_cast<float>(k) / PathResolution);
            length += glm::length(q - previous);
            t.pathLengths[seg * PathResolution + k] = length;
            previous = q;
        }
    }
}

// Point at arc length `s` along the travelled path.
glm::vec3 PathPointAt(const Tween& t, float s) {
    const std::vector<float>& len = t.pathLengths;
    if (t.pathPoints.size() < 2 || s <= 0.0f) return t.pathPoints.front();
    if (s >= len.back()) return t.pathPoints.back();
    // The two early returns guarantee 0 < s < len.back(), so the first entry above s exists and is
    // never entry 0. For straight segments of length 4 and 6 and s = 5, the entry is 12 (5.2),
    // after 4.6: f is 0.667, seg is 1 and u is 0.167, which lands 1 unit into the second segment.
    const std::size_t idx = static_cast<std::size_t>(std::upper_bound(len.begin(), len.end(), s) - len.begin());
    const float lo = len[idx - 1];
    const float hi = len[idx];
    const float f = hi > lo ? (s - lo) / (hi - lo) : 0.0f;
    const std::size_t seg = (idx - 1) / PathResolution;
    const float u = (static_cast<float>((idx - 1) % PathResolution) + f) / PathResolution;
    return SegmentPoint(t, seg, u);
}

// Splits the shake into swings whose number follows from vibrato times seconds, at least 2. With
// vibrato 10, 0.5 seconds and fade-out there are 5 swings with weights 1 to 5 of 15, ending at
// 1/15, 3/15, 6/15, 10/15 and 1, while the strength factors go 1, 0.8, 0.6, 0.4 and finally zero.
// The swings thus get both longer and weaker.
void BuildShake(Tween& t) {
    const double wanted = std::floor(static_cast<double>(t.shakeVibrato) * t.duration);
    const int n = static_cast<int>(std::clamp(wanted, 2.0, static_cast<double>(MaxShakeSegments)));
    t.shakeOffsets.resize(static_cast<std::size_t>(n));
    t.shakeEnds.resize(static_cast<std::size_t>(n));
    double totalWeight = 0.0;
    for (int i = 0; i < n; ++i) totalWeight += t.shakeFadeOut ? i + 1 : 1;
    float angle = GlobalRandom::Range(0.0f, 360.0f);
    double weight = 0.0;
    for (int i = 0; i < n; ++i) {
        if (i == n - 1) {
            // The last swing returns to no offset, so the target comes to rest where it started.
            t.shakeOffsets[i] = glm::vec3(0.0f);
        } else {
            // Each swing points roughly opposite the previous one.
            if (i > 0) angle = angle - 180.0f + GlobalRandom::Range(-t.shakeRandomness, t.shakeRandomness);
            const float r = glm::radians(angle);
            const float fade = t.shakeFadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n) : 1.0f;
            // X and z share the cosine and therefore swing in step; y follows the sine.
            t.shakeOffsets[i] = t.shakeStrength * glm::vec3(std::cos(r), std::sin(r), std::cos(r)) * fade;
        }
        weight += t.shakeFadeOut ? i + 1 : 1;
        t.shakeEnds[i] = static_cast<float>(weight / totalWeight);
    }
    // Pinning the last end to exactly 1 ensures that ShakeOffsetAt finds a segment for every
    // progress below 1.
    t.shakeEnds[n - 1] = 1.0f;
}

// Moves in a straight line from the previous swing's offset to the current one; the first swing
// starts from zero. Progress must not be negative, so callers clamp the eased value first.
glm::vec3 ShakeOffsetAt(const Tween& t, float p) {
    if (p >= 1.0f) return glm::vec3(0.0f);
    const auto it = std::upper_bound(t.shakeEnds.begin(), t.shakeEnds.end(), p);
    const std::size_t k = static_cast<std::size_t>(it - t.shakeEnds.begin());
    const float from = k == 0 ? 0.0f : t.shakeEnds[k - 1];
    const glm::vec3 fromOffset = k == 0 ? glm::vec3(0.0f) : t.shakeOffsets[k - 1];
    const float span = t.shakeEnds[k] - from;
    const float u = span > 0.0f ? (p - from) / span : 1.0f;
    return fromOffset + (t.shakeOffsets[k] - fromOffset) * u;
}

}  // namespace

// Starting from the present real time keeps the first Process from charging delayed calls with
// time that passed before this system existed.
Tweens::Tweens(World& w) : world(w), lastRealTime(w.RealTime()) {}

Tweens::~Tweens() = default;

Tweens& Tweens::Of(const Component& component) { return component.GetWorld().System<Tweens>(); }

// Takes a free record or grows the pool, then resets it and makes it active. Callbacks are not
// reset here because Release has already dropped them, and shake settings because Shake fills them
// in. The pool holds pointers to separately allocated records, so growing it never moves a record
// that handles or a running Update refer to.
Tween& Tweens::Create(TweenKind kind, Transform* target, double duration) {
    Tween* t;
    if (!freeList.empty()) {
        t = freeList.back();
        freeList.pop_back();
    } else {
        pool.push_back(std::make_unique<Tween>());
        t = pool.back().get();
        // Released records go back here during frames; room for all of them is made now.
        freeList.reserve(pool.size());
    }
    t->kind = kind;
    t->state = Tween::State::Waiting;
    t->createdFrame = world.FrameCount();
    t->system = this;
    t->target = Ref<Transform>(target);
    t->hasTarget = target != nullptr;
    t->owner = Ref<Component>();
    t->hasOwner = false;
    t->ease = Ease::Unset;
    t->speedBased = false;
    t->delay = 0.0;
    // A negative or NaN length becomes 0, which ends the tween on its first update after any
    // delay.
    t->duration = duration > 0.0 ? duration : 0.0;
    t->delayElapsed = 0.0;
    t->elapsed = 0.0;
    t->paused = false;
    t->startVec = t->endVec = t->deltaVec = glm::vec3(0.0f);
    t->startQuat = t->endQuat = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    t->startFloat = t->endFloat = 0.0f;
    t->pathType = PathType::Linear;
    t->waypoints.clear();
    t->pathPoints.clear();
    t->pathLengths.clear();
    t->shakeOffsets.clear();
    t->shakeEnds.clear();
    t->nextWaypoint = 0;
    active.push_back(t);
    return *t;
}

TweenHandle Tweens::ToVector(TweenKind kind, Transform& target, const glm::vec3& end, double duration) {
    Tween& t = Create(kind, &target, duration);
    // For LookAt this is a point in space, not yet an angle; Begin converts it.
    t.endVec = end;
    return TweenHandle(&t);
}

TweenHandle Tweens::Shake(TweenKind kind, Transform& target, double duration, const glm::vec3& strength, int vibrato,
                          float randomness, bool fadeOut) {
    Tween& t = Create(kind, &target, duration);
    t.shakeStrength = strength;
    t.shakeVibrato = vibrato;
    t.shakeRandomness = randomness;
    t.shakeFadeOut = fadeOut;
    return TweenHandle(&t);
}

TweenHandle Tweens::Move(Transform& target, const glm::vec3& end, double duration) {
    return ToVector(TweenKind::Move, target, end, duration);
}

TweenHandle Tweens::LocalMove(Transform& target, const glm::vec3& end, double duration) {
    return ToVector(TweenKind::LocalMove, target, end, duration);
}

TweenHandle Tweens::LocalMoveX(Transform& target, float end, double duration) {
    Tween& t = Create(TweenKind::LocalMoveX, &target, duration);
    t.endFloat = end;
    return TweenHandle(&t);
}

TweenHandle Tweens::Rotate(Transform& target, const glm::vec3& end, double duration) {
    return ToVector(TweenKind::Rotate, target, end, duration);
}

TweenHandle Tweens::LocalRotate(Transform& target, const glm::vec3& end, double duration) {
    return ToVector(TweenKind::LocalRotate, target, end, duration);
}

TweenHandle Tweens::RotateQuaternion(Transform& target, const glm::quat& end, double duration) {
    Tween& t = Create(TweenKind::RotateQuaternion, &target, duration);
    // AngleBetween and the slerp in Apply both work on unit quaternions.
    t.endQuat = glm::normalize(end);
    return TweenHandle(&t);
}

TweenHandle Tweens::LookAt(Transform& target, const glm::vec3& point, double duration) {
    return ToVector(TweenKind::LookAt, target, point, duration);
}

TweenHandle Tweens::Scale(Transform& target, const glm::vec3& end, double duration) {
    return ToVector(TweenKind::Scale, target, end, duration);
}

TweenHandle Tweens::ShakeRotation(Transform& target, double duration, const glm::vec3& strength, int vibrato,
                                  float randomness, bool fadeOut) {
    return Shake(TweenKind::ShakeRotation, target, duration, strength, vibrato, randomness, fadeOut);
}

TweenHandle Tweens::ShakeScale(Transform& target, double duration, const glm::vec3& strength, int vibrato,
                               float randomness, bool fadeOut) {
    return Shake(TweenKind::ShakeScale, target, duration, strength, vibrato, randomness, fadeOut);
}

TweenHandle Tweens::Path(Transform& target, std::vector<glm::vec3> waypoints, double duration, PathType type) {
    Tween& t = Create(TweenKind::Path, &target, duration);
    // Copying into the record's own vector, rather than moving the argument in, keeps the buffer
    // it has already grown.
    t.waypoints.assign(waypoints.begin(), waypoints.end());
    t.pathType = type;
    return TweenHandle(&t);
}

TweenHandle Tweens::Float(std::function<float()> getter, std::function<void(float)> setter, float end,
                          double duration) {
    // Begin and Apply call these without testing them, so an incomplete pair is turned down here
    // and the caller gets an empty handle.
    if (!getter || !setter) {
        Log::Error("A value tween needs both a getter and a setter");
        return {};
    }
    Tween& t = Create(TweenKind::Float, nullptr, duration);
    t.getter = std::move(getter);
    t.setter = std::move(setter);
    t.endFloat = end;
    return TweenHandle(&t);
}

TweenHandle Tweens::DelayedCall(double seconds, std::function<void()> callback, Component* owner) {
    // The wait is stored as the duration, not as the delay, and Update never calls Begin for this
    // kind. The record therefore stays Waiting until Finish, and a delay set through its handle
    // has no effect.
    Tween& t = Create(TweenKind::DelayedCall, nullptr, seconds);
    t.onComplete = std::move(callback);
    if (owner) {
        t.owner = Ref<Component>(owner);
        t.hasOwner = true;
    }
    return TweenHandle(&t);
}

// Without completion, or when the target or owner is gone, the record is just marked Dead and no
// callback runs. Otherwise the rest of its life is played at once: a waiting tween skips its delay
// and starts, the end value is written, and Finish runs the completion. A delayed call has no
// value to write and goes straight to its callback.
void Tweens::Kill(const TweenHandle& handle, bool complete) {
    Tween* t = handle.Get();
    if (!t) return;
    if (!complete || !Bound(*t)) {
        t->state = Tween::State::Dead;
        return;
    }
    if (t->kind != TweenKind::DelayedCall) {
        if (t->state == Tween::State::Waiting) Begin(*t);
        if (t->state != Tween::State::Running) return;
        Apply(*t, 1.0f);
        // Callbacks run by Apply may have ended this very tween, or its setter may have failed;
        // completion must not run then.
        if (t->state != Tween::State::Running) return;
    }
    Finish(*t);
}

// Matches tweens by target, whether waiting, running or paused, and runs no completion. Records
// stay in the list until Compact, so a callback may call this in the middle of Process.
void Tweens::KillAll(const Transform& target) {
    for (Tween* t : active)
        if (t->target.Raw() == &target) t->state = Tween::State::Dead;
}

std::size_t Tweens::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(active.begin(), active.end(), [](const Tween* t) {
        return t->state == Tween::State::Waiting || t->state == Tween::State::Running;
    }));
}

void Tweens::Process(double dt) {
    const double now = world.RealTime();
    // Delayed calls advance by real time and other tweens by dt. The lower bound of 0 keeps a
    // clock that steps back from lengthening a wait.
    const double realDt = std::max(0.0, now - lastRealTime);
    lastRealTime = now;
    const std::int64_t frame = world.FrameCount();
    // Callbacks may create tweens, which join the end of the list and wait for the next frame.
    for (std::size_t i = 0; i < active.size(); ++i) {
        Tween& t = *active[i];
        if (t.state == Tween::State::Dead || t.createdFrame >= frame) continue;
        Update(t, dt, realDt);
    }
    Compact();
}

// Gives the seconds until a tween or delayed call next has work, or kForever when none is waiting.
// A delayed call with 1.5 s left and a tween with 0.8 s of delay left give 0.8, while one running
// tween gives 0 at once. Paused entries don't count, since time doesn't advance them.
double Tweens::QuietFor() const {
    double quiet = kForever;
    for (const Tween* t : active) {
        if (t->state == Tween::State::Dead || t->paused) continue;
        if (t->kind == TweenKind::DelayedCall)
            quiet = std::min(quiet, t->duration - t->elapsed);
        else if (t->state == Tween::State::Waiting)
            quiet = std::min(quiet, t->delay - t->delayElapsed);
        else
            return 0.0;
    }
    return std::max(quiet, 0.0);
}

// Begin and Apply use the target pointer without a test, so this must hold before either is
// called; Update and Kill both check it first.
bool Tweens::Bound(const Tween& t) const {
    return (!t.hasTarget || t.target.Alive()) && (!t.hasOwner || t.owner.Alive());
}

void Tweens::Update(Tween& t, double dt, double realDt) {
    if (!Bound(t)) {
        t.state = Tween::State::Dead;
        return;
    }
    if (t.paused) return;
    if (t.kind == TweenKind::DelayedCall) {
        t.elapsed += realDt;
        if (t.elapsed + TimeSlack >= t.duration) Finish(t);
        return;
    }
    double step = dt;
    if (t.state == Tween::State::Waiting) {
        if (t.delayElapsed + step + TimeSlack < t.delay) {
            t.delayElapsed += step;
            return;
        }
        // What is left of the frame after the delay already counts for the tween.
        step = std::max(0.0, step - (t.delay - t.delayElapsed));
        t.delayElapsed = t.delay;
        Begin(t);
        // Begin marks the tween Dead when its getter fails.
        if (t.state != Tween::State::Running) return;
    }
    t.elapsed += step;
    // Tested after Begin, which may have turned a speed into a duration; the zero test also keeps
    // the division below from dividing by zero.
    const bool atEnd = t.duration <= 0.0 || t.elapsed + TimeSlack >= t.duration;
    const float x = atEnd ? 1.0f : static_cast<float>(t.elapsed / t.duration);
    Apply(t, x);
    // The state is checked again because a callback inside Apply can kill the tween, and a killed
    // tween must not report completion.
    if (atEnd && t.state == Tween::State::Running) Finish(t);
}

// Reads the start value and works out the distance to travel, which matters only for speed-based
// tweens. Reading it this late means a tween queued behind a delay starts from wherever its target
// has got to by then.
void Tweens::Begin(Tween& t) {
    t.state = Tween::State::Running;
    float distance = 0.0f;
    Transform* tr = t.target.Raw();
    switch (t.kind) {
        case TweenKind::Move:
            t.startVec = tr->Position();
            t.deltaVec = t.endVec - t.startVec;
            distance = glm::length(t.deltaVec);
            break;
        case TweenKind::LocalMove:
            t.startVec = tr->localPosition;
            t.deltaVec = t.endVec - t.startVec;
            distance = glm::length(t.deltaVec);
            break;
        case TweenKind::LocalMoveX:
            t.startFloat = tr->localPosition.x;
            distance = std::abs(t.endFloat - t.startFloat);
            break;
        case TweenKind::Rotate:
            t.startVec = tr->EulerAngles();
            // From 350 to 10 degrees the delta is 20 rather than -340, so the turn passes through
            // 360 instead of going back the long way.
            t.deltaVec = WrapDegrees(t.endVec - t.startVec);
            distance = glm::length(t.deltaVec);
            break;
        case TweenKind::LocalRotate:
            t.startVec = tr->LocalEulerAngles();
            t.deltaVec = WrapDegrees(t.endVec - t.startVec);
            distance = glm::length(t.deltaVec);
            break;
        case TweenKind::LookAt:
            // endVec held the point to face; from here on it holds the Euler angles facing it.
            t.endQuat = Transform::LookRotation(t.endVec - tr->Position());
            t.endVec = Transform::ToEuler(t.endQuat);
            t.startVec = tr->EulerAngles();
            t.deltaVec = WrapDegrees(t.endVec - t.startVec);
            distance = glm::length(t.deltaVec);
            break;
        case TweenKind::RotateQuaternion:
            t.startQuat = tr->Rotation();
            distance = AngleBetween(t.startQuat, t.endQuat);
            break;
        case TweenKind::Scale:
            t.startVec = tr->localScale;
            t.deltaVec = t.endVec - t.startVec;
            distance = glm::length(t.deltaVec);
            break;
        case TweenKind::ShakeRotation:
            t.startQuat = tr->localRotation;
            t.startVec = tr->LocalEulerAngles();
            BuildShake(t);
            return;
        case TweenKind::ShakeScale:
            t.startVec = tr->localScale;
            BuildShake(t);
            return;
        case TweenKind::Path: {
            const glm::vec3 here = tr->Position();
            t.pathPoints.clear();
            // The current position becomes waypoint 0 unless it already stands on the first point.
            if (t.waypoints.empty() || glm::dot(here - t.waypoints[0], here - t.waypoints[0]) >= 1e-10f)
                t.pathPoints.push_back(here);
            t.pathPoints.insert(t.pathPoints.end(), t.waypoints.begin(), t.waypoints.end());
            if (t.pathPoints.size() >= 2) {
                BuildPathTable(t);
            } else {
                t.pathLengths.assign(1, 0.0f);
            }
            t.nextWaypoint = 0;
            distance = t.pathLengths.back();
            break;
        }
        case TweenKind::Float:
            // If the getter fails there is no value to start from, so the tween ends without its
            // completion.
            if (!Run(t, "tween", [&t] { t.startFloat = t.getter(); })) {
                t.state = Tween::State::Dead;
                return;
            }
            distance = std::abs(t.endFloat - t.startFloat);
            break;
        case TweenKind::DelayedCall:
            return;
    }
    // Shakes have already returned above, so their duration is always taken as seconds. Elsewhere
    // a distance of 6 at speed 3 becomes 2 seconds, and a speed of zero becomes 0 seconds, which
    // ends the tween in the same update.
    if (t.speedBased) {
        const double speed = t.duration;
        if (speed <= 0.0 && distance > 0.0f)
            Log::Warning("A speed-based tween has no positive speed (" + std::to_string(speed) + "); it ends at once");
        t.duration = speed > 0.0 ? distance / speed : 0.0;
    }
}

// Writes the value for progress x. At the end it writes the requested end value itself instead of
// start plus delta, so no rounding remains and a turn from 350 by 20 finishes at 10 rather than
// 370.
void Tweens::Apply(Tween& t, float x) {
    const bool end = x >= 1.0f;
    const float e = EaseValue(t.ease, x);
    Transform* tr = t.target.Raw();
    switch (t.kind) {
        case TweenKind::Move:
            tr->SetPosition(end ? t.endVec : t.startVec + t.deltaVec * e);
            break;
        case TweenKind::LocalMove:
            tr->localPosition = end ? t.endVec : t.startVec + t.deltaVec * e;
            break;
        case TweenKind::LocalMoveX:
            tr->localPosition.x = end ? t.endFloat : t.startFloat + (t.endFloat - t.startFloat) * e;
            break;
        case TweenKind::Rotate:
            tr->SetEulerAngles(end ? t.endVec : t.startVec + t.deltaVec * e);
            break;
        case TweenKind::LocalRotate:
            tr->SetLocalEulerAngles(end ? t.endVec : t.startVec + t.deltaVec * e);
            break;
        case TweenKind::LookAt:
            if (end)
                tr->SetRotation(t.endQuat);
            else
                tr->SetEulerAngles(t.startVec + t.deltaVec * e);
            break;
        case TweenKind::RotateQuaternion:
            // The clamp holds back eases at the two end rotations, so these turns don't overshoot.
            tr->SetRotation(end ? t.endQuat : glm::slerp(t.startQuat, t.endQuat, std::clamp(e, 0.0f, 1.0f)));
            break;
        case TweenKind::Scale:
            tr->localScale = end ? t.endVec : t.startVec + t.deltaVec * e;
            break;
        case TweenKind::ShakeRotation: {
            const glm::vec3 offset = ShakeOffsetAt(t, end ? 1.0f : std::clamp(e, 0.0f, 1.0f));
            // Restoring the saved quaternion brings back the exact starting rotation, without a
            // round trip through Euler angles.
            if (offset == glm::vec3(0.0f))
                tr->localRotation = t.startQuat;
            else
                tr->SetLocalEulerAngles(t.startVec + offset);
            break;
        }
        case TweenKind::ShakeScale:
            tr->localScale = t.startVec + ShakeOffsetAt(t, end ? 1.0f : std::clamp(e, 0.0f, 1.0f));
            break;
        case TweenKind::Path: {
            const float total = t.pathLengths.back();
            const float s = end ? total : std::clamp(e, 0.0f, 1.0f) * total;
            // The position is set before waypoints are reported, so a waypoint callback sees the
            // target where it now stands.
            tr->SetPosition(end ? t.pathPoints.back() : PathPointAt(t, s));
            ReportWaypoints(t, s);
            break;
        }
        case TweenKind::Float: {
            const float v = end ? t.endFloat : t.startFloat + (t.endFloat - t.startFloat) * e;
            if (!Run(t, "tween", [&t, v] { t.setter(v); })) t.state = Tween::State::Dead;
            break;
        }
        case TweenKind::DelayedCall:
            break;
    }
}

// Reports each point reached since the last call, several in one step if the tween moved far
// enough. Indices count travelled points: when the current position was put in front, it is index
// 0 and the first waypoint given is index 1.
void Tweens::ReportWaypoints(Tween& t, float reached) {
    // Waypoint i of the travelled path sits at the end of its segment's samples.
    const int count = static_cast<int>(t.pathPoints.size());
    const float slack = 1e-5f * std::max(1.0f, t.pathLengths.back());
    while (t.nextWaypoint < count && t.state == Tween::State::Running) {
        const int index = t.nextWaypoint;
        const float at = t.pathLengths[static_cast<std::size_t>(index) * PathResolution];
        if (at > reached + slack) break;
        // Advancing before the callback keeps an index from being reported twice when the callback
        // itself completes the tween through Kill, which enters this method again.
        ++t.nextWaypoint;
        if (t.onWaypointChange) Run(t, "OnWaypointChange", [&t, index] { t.onWaypointChange(index); });
    }
}

void Tweens::Finish(Tween& t) {
    // Marked Dead before the callback, so handles already read as inactive inside it and a Kill
    // from there cannot run the completion a second time.
    t.state = Tween::State::Dead;
    if (t.onComplete) Run(t, t.kind == TweenKind::DelayedCall ? "delayed call" : "OnComplete", t.onComplete);
}

// Calls a callback through the world's Guard, naming the live owner if there is one, else the
// target's object, else nothing. Begin and Apply take a false result as failure and end the tween.
bool Tweens::Run(Tween& t, const char* what, const std::function<void()>& fn) {
    if (t.hasOwner && t.owner.Alive()) return world.Guard(t.owner.Raw(), what, fn);
    const GameObject* object = t.target.Alive() ? t.target.Raw()->gameObject : nullptr;
    return world.Guard(object, what, fn);
}

void Tweens::Release(Tween& t) {
    t.state = Tween::State::Free;
    // From here on, handles to the finished use no longer match. Clearing the callbacks below also
    // lets go of whatever they captured, instead of holding it until the record is reused.
    ++t.generation;
    t.target = Ref<Transform>();
    t.owner = Ref<Component>();
    t.onComplete = nullptr;
    t.onWaypointChange = nullptr;
    t.getter = nullptr;
    t.setter = nullptr;
    freeList.push_back(&t);
}

// Closes the gaps in place and keeps the order of the survivors. The write position never passes
// the read position, so no entry is overwritten before it has been looked at.
void Tweens::Compact() {
    std::size_t kept = 0;
    for (Tween* t : active) {
        if (t->state == Tween::State::Dead)
            Release(*t);
        else
            active[kept++] = t;
    }
    active.resize(kept);
}

}  // namespace Engine
