/*
 * Loads a scene with two probes and checks which one the shared reference points at, both while
 * they live and after their world has reloaded or ended. The reference is static, so it carries
 * over from one world to the next, and the tests rest on telling a set reference from a living
 * one. The last test contrasts this with a manager whose later object takes the place of the
 * earlier.
 */
#include "game/level/Singleton.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/presentation/EffectsManager.h"

#include <gtest/gtest.h>

namespace {

class SingletonProbe : public Singleton<SingletonProbe> {};

const std::string kScene = LUMO_TEST_FIXTURES "/game/level/scenes/singleton.json";

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::ComponentRegistry::Register<SingletonProbe>("SingletonProbe"); }
};

TEST_F(SingletonTest, TheFirstLivingObjectWinsAndLaterOnesStayUnregistered) {
    Engine::World world;
    ASSERT_TRUE(world.LoadSceneFileNow(kScene).empty());
    Engine::GameObject* first = world.Find("First");
    Engine::GameObject* second = world.Find("Second");
    EXPECT_EQ(SingletonProbe::Instance().Raw(), first->GetComponent<SingletonProbe>());
    EXPECT_TRUE(SingletonProbe::Instance().Alive());
    EXPECT_NE(second->GetComponent<SingletonProbe>(), nullptr);
}

TEST_F(SingletonTest, AfterASceneChangeTheNextSceneRegistersItsOwn) {
    Engine::World world;
    ASSERT_TRUE(world.LoadSceneFileNow(kScene).empty());
    // Kept across the reload, because a raw pointer could not be asked whether its object still
    // lives.
    Engine::Ref<SingletonProbe> old = SingletonProbe::Instance();
    ASSERT_TRUE(world.LoadSceneFileNow(kScene).empty());
    EXPECT_FALSE(old.Alive());
    EXPECT_TRUE(SingletonProbe::Instance().Alive());
    EXPECT_EQ(SingletonProbe::Instance().Raw(), world.Find("First")->GetComponent<SingletonProbe>());
}

TEST_F(SingletonTest, ARegistrationOfADestroyedObjectReadsAsDead) {
    {
        Engine::World world;
        ASSERT_TRUE(world.LoadSceneFileNow(kScene).empty());
    }
    // The destroyed object leaves its reference set but dead, and a dead holder must not block the
    // probe added below.
    EXPECT_TRUE(SingletonProbe::Instance().IsSet());
    EXPECT_FALSE(SingletonProbe::Instance().Alive());
    Engine::World world;
    SingletonProbe* made = world.CreateObject("Late")->AddComponent<SingletonProbe>();
    EXPECT_EQ(SingletonProbe::Instance().Raw(), made);
}

TEST_F(SingletonTest, PlainRegistrationsLetTheLaterObjectReplaceTheEarlier) {
    Engine::World world;
    ASSERT_TRUE(world.LoadSceneFileNow(kScene).empty());
    EXPECT_EQ(EffectsManager::instance.Raw(), world.Find("Second")->GetComponent<EffectsManager>());
}

}  // namespace
