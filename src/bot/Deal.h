#pragma once

#include "engine/scene/Ref.h"
#include "game/level/ColorEnum.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class World;
}

namespace Lumo::Scripts {
class Vehicle;
}

namespace Lumo::Bot {

/// The colours of one level run: each vehicle's colour and the passengers' colours in queue order.
///
/// Read from a world once the level has dealt its colours, created its passengers and walked
/// them in, so it is exactly what the game dealt: the vehicles in the order of the roster handed
/// to the passenger manager, the passengers as the visible queue followed by the reserve.
struct Deal {
    /// The run-wide seed the world was made with (0 when not seeded).
    std::uint64_t seed = 0;
    /// Colour of each model vehicle.
    std::vector<ColorEnum> colours;
    /// Colours of the waiting passengers, head first.
    std::vector<ColorEnum> passengers;

    /// The vehicles of the level in model order: the roster as handed to the passenger manager.
    static std::vector<Engine::Ref<Scripts::Vehicle>> StartRoster();
    /// Reads the colours from the woken level in the current scene; false with `error` when the
    /// scene has no roster or its queue has not been filled yet.
    static bool FromWorld(Deal& deal, std::string& error);
    /// The deal's colours as one line ("Red Blue ... | Red Red ...").
    std::string Describe() const;
};

}  // namespace Lumo::Bot
