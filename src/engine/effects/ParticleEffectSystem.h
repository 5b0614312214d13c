#pragma once

#include "engine/scene/FrameSystem.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Engine {

class ParticleEffect;

/// Advances every playing ParticleEffect once per frame, after the tweens have moved things.
///
/// Effects enter the list when they start playing and leave it when they stop, are destroyed,
/// or their time is up, so the list holds only effects that are on screen.
class ParticleEffectSystem : public FrameSystem {
public:
    /// A system for `world`.
    explicit ParticleEffectSystem(World& world);

    /// Starts advancing `effect` (once, however often it is added).
    void Add(ParticleEffect* effect);
    /// Number of effects being advanced.
    std::size_t PlayingCount() const;
    /// Advances the playing effects by `dt` seconds.
    void Process(double dt) override;
    /// 0 while an effect plays, else forever.
    double QuietFor() const override { return PlayingCount() > 0 ? 0.0 : kForever; }

private:
    World& world;
    std::vector<Ref<ParticleEffect>> effects;
};

}  // namespace Engine
