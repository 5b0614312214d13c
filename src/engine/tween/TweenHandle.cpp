/*
 * Forwards calls on a lightweight value to a pooled tween record, after checking that the record
 * still serves the use the handle was made for. Each setter goes through that check and returns
 * the handle itself, so a chain of calls on an ended tween simply does nothing. Ending a tween is
 * left to the Tweens system that owns the record.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace Engine {

TweenHandle::TweenHandle(Tween* t) : tween(t), generation(t ? t->generation : 0) {}

Tween* TweenHandle::Get() const {
    // Releasing a record bumps its generation, so an old handle fails here even when the record
    // already runs another tween.
    if (!tween || tween->generation != generation) return nullptr;
    // A Dead record keeps its generation until the end-of-frame cleanup, hence the separate state
    // test.
    if (tween->state != Tween::State::Waiting && tween->state != Tween::State::Running) return nullptr;
    return tween;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (Tween* t = Get()) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetSpeedBased(bool speedBased) {
    // The duration is derived when the tween starts; later changes would have nothing to act on.
    if (Tween* t = Get(); t && t->state == Tween::State::Waiting) t->speedBased = speedBased;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(double seconds) {
    // The comparison also turns a negative or NaN delay into 0.
    if (Tween* t = Get(); t && t->state == Tween::State::Waiting) t->delay = seconds > 0.0 ? seconds : 0.0;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (Tween* t = Get()) t->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnWaypointChange(std::function<void(int)> callback) {
    if (Tween* t = Get()) t->onWaypointChange = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::SetOwner(Component& owner) {
    if (Tween* t = Get()) {
        t->owner = Ref<Component>(&owner);
        t->hasOwner = true;
    }
    return *this;
}

TweenHandle& TweenHandle::SetTarget(Transform& target) {
    if (Tween* t = Get()) {
        t->target = Ref<Transform>(&target);
        t->hasTarget = true;
    }
    return *this;
}

TweenHandle& TweenHandle::Pause() {
    if (Tween* t = Get()) t->paused = true;
    return *this;
}

TweenHandle& TweenHandle::Play() {
    if (Tween* t = Get()) t->paused = false;
    return *this;
}

void TweenHandle::Kill(bool complete) {
    if (Tween* t = Get()) t->system->Kill(*this, complete);
}

bool TweenHandle::IsActive() const { return Get() != nullptr; }

bool TweenHandle::IsPlaying() const {
    const Tween* t = Get();
    return t && !t->paused;
}

}  // namespace Engine
