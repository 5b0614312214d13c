/*
 * Holds references to started effects and, once per frame, prunes the dead or stopped ones before
 * advancing the rest through World::Guard.
 */
#include "engine/effects/ParticleEffectSystem.h"

#include "engine/effects/ParticleEffect.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace Engine {

ParticleEffectSystem::ParticleEffectSystem(World& world) : world(world) {}

void ParticleEffectSystem::Add(ParticleEffect* effect) {
    Ref<ParticleEffect> ref(effect);
    // OnDisable leaves the entry in place until the next Process, so an effect hidden and shown
    // again in between is still listed; a second entry would advance it twice per frame.
    if (std::find(effects.begin(), effects.end(), ref) == effects.end()) effects.push_back(ref);
}

std::size_t ParticleEffectSystem::PlayingCount() const {
    return std::count_if(effects.begin(), effects.end(),
                         [](const Ref<ParticleEffect>& e) { return e.Alive() && e.Raw()->IsPlaying(); });
}

void ParticleEffectSystem::Process(double dt) {
    std::erase_if(effects, [](const Ref<ParticleEffect>& e) { return !e.Alive() || !e.Raw()->IsPlaying(); });
    // Advancing may destroy objects (deferred), never add effects, so a copy is safe to walk.
    auto batch = effects;
    for (auto& e : batch) {
        ParticleEffect* effect = e.Raw();
        world.Guard(effect, "ParticleEffect", [effect, dt] { effect->Advance(dt); });
    }
}

}  // namespace Engine
