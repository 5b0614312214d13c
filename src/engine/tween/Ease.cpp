/*
 * Turns linear progress into eased progress with closed-form curves that all run from 0 to 1; the
 * back eases leave that range on the way.
 */
#include "engine/tween/Ease.h"

namespace Engine {

namespace {

constexpr float Overshoot = 1.70158f;

// Four parabolas, each later one shifted and raised to peak lower: x = 0.5 falls in the second and
// gives about 0.766.
float OutBounce(float x) {
    if (x < 1.0f / 2.75f) return 7.5625f * x * x;
    if (x < 2.0f / 2.75f) {
        x -= 1.5f / 2.75f;
        return 7.5625f * x * x + 0.75f;
    }
    if (x < 2.5f / 2.75f) {
        x -= 2.25f / 2.75f;
        return 7.5625f * x * x + 0.9375f;
    }
    x -= 2.625f / 2.75f;
    return 7.5625f * x * x + 0.984375f;
}

}  // namespace

float EaseValue(Ease ease, float x) {
    switch (ease) {
        case Ease::Linear:
            return x;
        case Ease::InQuad:
            return x * x;
        case Ease::Unset:
        case Ease::OutQuad:
            return -x * (x - 2.0f);
        case Ease::InBack:
            return x * x * ((Overshoot + 1.0f) * x - Overshoot);
        case Ease::OutBack: {
            const float y = x - 1.0f;
            return y * y * ((Overshoot + 1.0f) * y + Overshoot) + 1.0f;
        }
        case Ease::InBounce:
            // Plays the out curve backwards, flipped in both time and value.
            return 1.0f - OutBounce(1.0f - x);
        case Ease::OutBounce:
            return OutBounce(x);
    }
    return x;
}

}  // namespace Engine
