/*
 * Follows the life of a one-shot effect that destroys its own object when its time is up. The
 * tests build an effect, run the world forward in fixed frames and check just before and just
 * after the moment of removal. Hiding, showing and cloning are covered because each affects when
 * the countdown starts.
 */
#include "engine/effects/ParticleEffect.h"

#include "engine/effects/ParticleEffectSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

constexpr double kFrame = 1.0 / 120.0;

void Advance(World& world, double seconds) {
    // Rounds to whole frames: 0.49 s is 58.8 frames, so 59 are run.
    for (long i = 0, n = std::lround(seconds / kFrame); i < n; ++i) world.Process(kFrame);
}

GameObject* MakeEffect(World& world, float duration) {
    GameObject* o = world.CreateObject("Hit");
    // The duration is set after the component is added, and it still has to count.
    o->AddComponent<ParticleEffect>()->duration = duration;
    return o;
}

TEST(ParticleEffectTest, PlaysOnEnableAndRemovesItsObjectAfterItsDuration) {
    World world;
    // A Ref can be asked whether its object is alive after the removal, where a raw pointer would
    // dangle.
    Ref<GameObject> effect = MakeEffect(world, 0.5f);
    EXPECT_TRUE(effect->GetComponent<ParticleEffect>()->IsPlaying());
    Advance(world, 0.49);
    ASSERT_TRUE(effect.Alive());
    EXPECT_TRUE(effect->GetComponent<ParticleEffect>()->IsPlaying());
    // Two more frames make 61, one past the 60 that last 0.5 seconds.
    Advance(world, 0.02);
    EXPECT_FALSE(effect.Alive());
    EXPECT_EQ(world.System<ParticleEffectSystem>().PlayingCount(), 0u);
}

TEST(ParticleEffectTest, HidingStopsTheEffectAndShowingPlaysItFromTheStart) {
    World world;
    Ref<GameObject> effect = MakeEffect(world, 0.5f);
    Advance(world, 0.3);
    effect->SetActive(false);
    EXPECT_FALSE(effect->GetComponent<ParticleEffect>()->IsPlaying());
    // Twice the duration passes while hidden, and the object must survive it.
    Advance(world, 1.0);
    ASSERT_TRUE(effect.Alive());
    effect->SetActive(true);
    EXPECT_DOUBLE_EQ(effect->GetComponent<ParticleEffect>()->Elapsed(), 0.0);
    Advance(world, 0.4);
    EXPECT_TRUE(effect.Alive());
    Advance(world, 0.11);
    EXPECT_FALSE(effect.Alive());
}

TEST(ParticleEffectTest, EveryCloneOfAnEffectRemovesItselfWhileTheOriginalStaysHidden) {
    World world;
    GameObject* original = MakeEffect(world, 0.25f);
    original->SetActive(false);
    Ref<GameObject> first = world.Instantiate(*original);
    first->SetActive(true);
    Advance(world, 0.1);
    // Cloned from a shown effect 12 frames in, the copy plays at once but counts from zero. After
    // 19 more frames the first has run 31, past its 30, and the second only 19.
    Ref<GameObject> second = world.Instantiate(*first);
    EXPECT_EQ(world.System<ParticleEffectSystem>().PlayingCount(), 2u);
    Advance(world, 0.16);
    EXPECT_FALSE(first.Alive());
    EXPECT_TRUE(second.Alive());
    Advance(world, 0.1);
    EXPECT_FALSE(second.Alive());
    EXPECT_TRUE(Ref<GameObject>(original).Alive());
}

}  // namespace
}  // namespace Engine
