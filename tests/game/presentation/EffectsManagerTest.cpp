/*
 * Checks that playing an effect leaves one running copy of its template at the scene root, with
 * the requested position and rotation.
 */
#include "game/presentation/EffectsManager.h"

#include "engine/effects/ParticleEffect.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace {

const std::string kScene = LUMO_TEST_FIXTURES "/game/presentation/scenes/sounds.json";

TEST(EffectsManagerTest, PlayEffectClonesTheTemplateAtThePointWithoutAParent) {
    Engine::World world;
    ASSERT_TRUE(world.LoadSceneFileNow(kScene).empty());
    EffectsManager& effects = *EffectsManager::instance;
    const std::size_t roots = world.Roots().size();
    const glm::quat rot = Engine::Transform::FromEuler({0, 45, 0});
    effects.PlayEffect(effects.hitEffect, {1, 0.25f, 2}, rot);
    ASSERT_EQ(world.Roots().size(), roots + 1);
    // Relies on new root objects being added at the end of the list.
    Engine::GameObject* clone = world.Roots().back();
    // Searching backwards from position 0 makes this a prefix test, so the clone's name may carry
    // a suffix.
    EXPECT_EQ(clone->name.rfind("HitEffect", 0), 0u) << clone->name;
    EXPECT_EQ(clone->Parent(), nullptr);
    EXPECT_NEAR(glm::distance(clone->transform.Position(), glm::vec3(1, 0.25f, 2)), 0.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(clone->transform.Rotation(), rot)), 1.0f, 1e-5f);
    EXPECT_TRUE(clone->GetComponent<Engine::ParticleEffect>()->IsPlaying());
}

}  // namespace
