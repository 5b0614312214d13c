#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

namespace Engine {

/// A one-shot effect that plays when its object is shown and removes its object when done.
///
/// Effects are spawned by cloning a template and nobody keeps the clone, so the effect cleans up
/// after itself: it starts playing on every activation, counts game time while its object is
/// shown, and once it has played for `duration` seconds it destroys its object through
/// World::Destroy. Hiding the object stops the effect; showing it again plays it from the start.
/// Templates never play, since only objects in the world are activated.
class ParticleEffect : public Component {
public:
    /// Seconds the effect plays before its object is destroyed.
    float duration = 1.0f;

    /// Starts playing from the beginning.
    void OnEnable() override;
    /// Stops playing; the object stays.
    void OnDisable() override;

    /// True from an activation until the object is hidden or its time is up.
    bool IsPlaying() const { return playing; }
    /// Seconds played since the effect last started.
    double Elapsed() const { return elapsed; }
    /// Advances the effect by `dt` seconds; destroys the object once `duration` has passed.
    void Advance(double dt);

    /// Stored fields.
    static void DeclareFields(Fields<ParticleEffect>& f) { f.Add("duration", &ParticleEffect::duration); }

private:
    bool playing = false;
    double elapsed = 0.0;
};

}  // namespace Engine
