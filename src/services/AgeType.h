#pragma once

#include "engine/serial/EnumTraits.h"

namespace AdEvent {

/// The age rating a store wants shown: none, 12+ or 16+.
enum class AgeType : int { None = 0, Twelve = 1, Sixteen = 2 };

}  // namespace AdEvent

LUMO_ENUM_NAMES(AdEvent::AgeType, {AdEvent::AgeType::None, "None"}, {AdEvent::AgeType::Twelve, "Twelve"},
                {AdEvent::AgeType::Sixteen, "Sixteen"});
