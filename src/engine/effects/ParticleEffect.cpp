/*
 * Runs a timer that OnEnable restarts and registers with ParticleEffectSystem, whose Process calls
 * Advance.
 */
#include "engine/effects/ParticleEffect.h"

#include "engine/effects/ParticleEffectSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine {

void ParticleEffect::OnEnable() {
    playing = true;
    elapsed = 0.0;
    GetWorld().System<ParticleEffectSystem>().Add(this);
}

void ParticleEffect::OnDisable() { playing = false; }

void ParticleEffect::Advance(double dt) {
    if (!playing) return;
    elapsed += dt;
    if (elapsed >= duration) {
        // Cleared before Destroy, so a further Advance returns early instead of requesting it
        // again.
        playing = false;
        GetWorld().Destroy(gameObject);
    }
}

}  // namespace Engine
