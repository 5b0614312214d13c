#pragma once

namespace Engine {

/// Ease curves of tweens; Unset is the default curve, OutQuad.
enum class Ease { Unset, Linear, InQuad, OutQuad, InBack, OutBack, InBounce, OutBounce };

/// Value of `ease` at progress `x` in [0, 1] (back eases overshoot with s = 1.70158).
float EaseValue(Ease ease, float x);

}  // namespace Engine

#include "engine/serial/EnumTraits.h"
LUMO_ENUM_NAMES(Engine::Ease, {Engine::Ease::Unset, "Unset"}, {Engine::Ease::Linear, "Linear"},
                {Engine::Ease::InQuad, "InQuad"}, {Engine::Ease::OutQuad, "OutQuad"}, {Engine::Ease::InBack, "InBack"},
                {Engine::Ease::OutBack, "OutBack"}, {Engine::Ease::InBounce, "InBounce"},
                {Engine::Ease::OutBounce, "OutBounce"});
