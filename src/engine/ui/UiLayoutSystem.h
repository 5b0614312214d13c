#pragma once

#include "engine/scene/FrameSystem.h"

namespace Engine {

class World;

/// Places the children of every shown layout group at the end of each frame, after the
/// frame's code has added, removed, shown or hidden them, so that what is drawn and dumped
/// matches the frame's final state.
class UiLayoutSystem : public FrameSystem {
public:
    /// A system for `world`.
    explicit UiLayoutSystem(World& world) : world(world) {}
    /// Rebuilds the layouts.
    void Process(double dt) override;
    /// Forever: layouts change only when the frame's code changed the groups.
    double QuietFor() const override { return kForever; }

private:
    World& world;
};

}  // namespace Engine
