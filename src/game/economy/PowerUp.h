#pragma once

#include "engine/serial/EnumTraits.h"

#include <cstdint>

namespace Lumo::Scripts {

/// The power-ups a level offers on its one offer panel: re-dealing the vehicle colours and
/// sorting the passengers to fit the vehicles; `None` before anything was offered.
enum class PowerUp : std::int32_t { None = 0, ShuffleCar = 1, SortPlayers = 2 };

}  // namespace Lumo::Scripts

LUMO_ENUM_NAMES(Lumo::Scripts::PowerUp, {Lumo::Scripts::PowerUp::None, "None"},
                {Lumo::Scripts::PowerUp::ShuffleCar, "ShuffleCar"},
                {Lumo::Scripts::PowerUp::SortPlayers, "SortPlayers"});
