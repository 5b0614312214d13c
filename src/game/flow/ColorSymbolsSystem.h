#pragma once

#include "engine/scene/FrameSystem.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Engine {
class World;
}

namespace Lumo::Scripts {

class ColorSymbols;

/// Brings the colour-blind aid's symbols up to date at the end of every frame the world runs.
///
/// Colours change, vehicles come out of garages and passengers board only on frames that
/// something else runs (a press, a routine, a tween, a contact), so following them needs no frame
/// of its own: the system never keeps the world awake (its quiet span is forever) and a settled
/// level still sleeps with the aid on. It runs after the frame's contacts, before the layout and
/// the drawn poses, so a change is marked on the frame it happens.
class ColorSymbolsSystem : public Engine::FrameSystem {
public:
    explicit ColorSymbolsSystem(Engine::World& world);

    /// Refreshes `symbols` every frame from now on, while it lives and is shown.
    void Add(ColorSymbols& symbols);
    void Process(double dt) override;
    double QuietFor() const override { return kForever; }

private:
    std::vector<Engine::Ref<ColorSymbols>> all;
};

}  // namespace Lumo::Scripts
