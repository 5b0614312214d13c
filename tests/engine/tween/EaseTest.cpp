/*
 * Checks the easing function, which turns a progress from 0 to 1 into an eased one, first against
 * a table of worked values and then at both ends of each listed curve.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace {

struct EaseCase {
    Engine::Ease ease;
    float x;
    // May lie outside 0 to 1, as the back eases swing past their ends.
    float expected;
};

// Values worked out by hand from the curves' formulas (s = 1.70158 for the back eases).
const EaseCase kCases[] = {
    {Engine::Ease::Linear, 0.0f, 0.0f},
    {Engine::Ease::Linear, 0.3f, 0.3f},
    {Engine::Ease::Linear, 1.0f, 1.0f},
    {Engine::Ease::InQuad, 0.25f, 0.0625f},
    {Engine::Ease::InQuad, 0.5f, 0.25f},
    {Engine::Ease::InQuad, 1.0f, 1.0f},
    {Engine::Ease::OutQuad, 0.25f, 0.4375f},
    {Engine::Ease::OutQuad, 0.5f, 0.75f},
    {Engine::Ease::OutQuad, 0.8f, 0.96f},
    {Engine::Ease::Unset, 0.5f, 0.75f},
    {Engine::Ease::Unset, 0.8f, 0.96f},
    {Engine::Ease::InBack, 0.5f, -0.0876975f},
    {Engine::Ease::InBack, 0.8f, 0.29419776f},
    {Engine::Ease::InBack, 1.0f, 1.0f},
    {Engine::Ease::OutBack, 0.0f, 0.0f},
    {Engine::Ease::OutBack, 0.5f, 1.0876975f},
    {Engine::Ease::OutBack, 0.8f, 1.04645056f},
    {Engine::Ease::OutBounce, 0.2f, 0.3025f},
    {Engine::Ease::OutBounce, 0.5f, 0.765625f},
    {Engine::Ease::OutBounce, 0.8f, 0.94f},
    {Engine::Ease::OutBounce, 0.95f, 0.98453125f},
    {Engine::Ease::OutBounce, 1.0f, 1.0f},
    {Engine::Ease::InBounce, 0.0f, 0.0f},
    {Engine::Ease::InBounce, 0.2f, 0.06f},
    {Engine::Ease::InBounce, 0.5f, 0.234375f},
    {Engine::Ease::InBounce, 0.8f, 0.6975f},
};

// As an example, InBack at 0.5 is 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975. OutBack mirrors
// it as 1 + 0.0876975, just as InBounce at 0.5 is 1 - 0.765625 = 0.234375.
TEST(EaseTest, CurvesFollowTheirFormulas) {
    for (const EaseCase& c : kCases)
        EXPECT_NEAR(Engine::EaseValue(c.ease, c.x), c.expected, 1e-5f) << Engine::EnumName(c.ease) << " at " << c.x;
}

TEST(EaseTest, EveryCurveRunsFromZeroToOne) {
    // Walks the enum's own list of entries, so a curve added there is tested without a change
    // here.
    for (const auto& [ease, name] : Engine::EnumTraits<Engine::Ease>::entries) {
        EXPECT_NEAR(Engine::EaseValue(ease, 0.0f), 0.0f, 1e-5f) << name;
        EXPECT_NEAR(Engine::EaseValue(ease, 1.0f), 1.0f, 1e-5f) << name;
    }
}

}  // namespace
