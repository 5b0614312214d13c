/*
 * Checks the animator's parameter store: booleans and triggers are addressed by the hash of their
 * name, read from a scene, dumped under their names and copied with their object. The fixture
 * loads a garage scene with one animator driven by a trigger and one by booleans, and the hashes
 * are worked out once per test. Triggers are the part that depends on time, since they expire as
 * world frames are processed.
 */
#include "engine/animation/Animator.h"

#include "engine/driver/SimDriver.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace {

constexpr double Frame = 1.0 / 120.0;

TEST(AnimatorHash, IsThirtyTwoBitFnv1aAndRemembersNames) {
    // FNV-1a of "" is the offset basis 2166136261, read as a signed 32-bit integer.
    EXPECT_EQ(Engine::Animator::StringToHash(""), static_cast<int>(2166136261u));
    // FNV-1a("a") = 0xE40C292C.
    EXPECT_EQ(Engine::Animator::StringToHash("a"), static_cast<int>(0xE40C292Cu));
    EXPECT_EQ(Engine::Animator::StringToHash("Open"), Engine::Animator::StringToHash("Open"));
    EXPECT_NE(Engine::Animator::StringToHash("Walk"), Engine::Animator::StringToHash("Sit"));
    // A hash cannot be turned back into text, so the name has to have been hashed earlier in the
    // program; for an unknown hash the number itself is shown after a "#".
    EXPECT_EQ(Engine::Animator::NameOf(Engine::Animator::StringToHash("Walk")), "Walk");
    EXPECT_EQ(Engine::Animator::NameOf(12345), "#12345");
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEcho(false);
        ASSERT_TRUE(world.LoadSceneFileNow(LUMO_TEST_FIXTURES "/engine/animation/garage.json").empty());
        door = world.Find("Garage")->GetComponent<Engine::Animator>();
        figure = world.Find("Passenger/animGo")->GetComponent<Engine::Animator>();
        ASSERT_TRUE(door && figure);
    }
    Engine::World world;
    Engine::Animator* door = nullptr;
    Engine::Animator* figure = nullptr;
    const int open = Engine::Animator::StringToHash("Open");
    const int walk = Engine::Animator::StringToHash("Walk");
    const int sit = Engine::Animator::StringToHash("Sit");
};

TEST_F(AnimatorTest, SceneValuesAndBooleans) {
    EXPECT_EQ(figure->controller, "Stickman");
    EXPECT_TRUE(figure->GetBool(walk));
    EXPECT_FALSE(figure->GetBool(sit));
    figure->SetBool(walk, false);
    figure->SetBool(sit, true);
    EXPECT_FALSE(figure->GetBool(walk));
    EXPECT_TRUE(figure->GetBool(sit));
    // A parameter that was never set reads as false rather than failing.
    EXPECT_FALSE(figure->GetBool(Engine::Animator::StringToHash("Never")));
}

// Traces one trigger set between two frames: it is still set after the next Process and gone after
// the one that follows. TriggerCount stays at 1 then, because it counts the calls to SetTrigger
// and not what is set now.
TEST_F(AnimatorTest, ATriggerStaysSetThroughTheNextFrameUnlessConsumed) {
    world.Process(Frame);
    door->SetTrigger(open);
    EXPECT_TRUE(door->IsTriggerSet(open));
    world.Process(Frame);
    EXPECT_TRUE(door->IsTriggerSet(open)) << "drawn after the frame it was set in and the next";
    world.Process(Frame);
    EXPECT_FALSE(door->IsTriggerSet(open));
    EXPECT_EQ(door->TriggerCount(open), 1);

    door->SetTrigger(open);
    EXPECT_TRUE(door->ConsumeTrigger(open));
    EXPECT_FALSE(door->ConsumeTrigger(open)) << "consumed once";
    door->SetTrigger(open);
    door->ResetTrigger(open);
    EXPECT_FALSE(door->IsTriggerSet(open));
    // Three calls were made, and neither expiry, consuming nor resetting takes one back from the
    // count.
    EXPECT_EQ(door->TriggerCount(open), 3);
}

TEST_F(AnimatorTest, DumpsShowParametersByName) {
    door->SetTrigger(open);
    door->SetTrigger(open);
    Engine::SimDriver driver(world);
    const auto reply = driver.Run("dump Garage");
    ASSERT_TRUE(reply["ok"].get<bool>());
    const auto& fields = reply["objects"][0]["components"]["Animator"];
    EXPECT_EQ(fields["controller"], "GarageDoor");
    // A trigger is dumped as the number of times it was set, here 2, and a boolean as true or
    // false. The extra parentheses keep the macro from splitting its arguments at the commas
    // inside the braces.
    EXPECT_EQ(fields["state"], (nlohmann::json{{"Open", 2}}));
    const auto figureDump = driver.Run("dump Passenger/animGo")["objects"][0]["components"]["Animator"];
    EXPECT_EQ(figureDump["state"], (nlohmann::json{{"Walk", true}, {"Sit", false}}));
}

TEST_F(AnimatorTest, ClonesCarryTheirValues) {
    figure->SetBool(sit, true);
    Engine::GameObject* copy = world.Instantiate(*world.Find("Passenger"));
    auto* copied = copy->transform.Find("animGo")->gameObject->GetComponent<Engine::Animator>();
    // The value was set at run time, after loading, so the clone must copy the live state and not
    // the scene's.
    EXPECT_TRUE(copied->GetBool(sit));
    copied->SetBool(sit, false);
    EXPECT_TRUE(figure->GetBool(sit)) << "the copy has values of its own";
}

TEST(AnimatorScene, BadParameterValuesAreReported) {
    Engine::Log::SetEcho(false);
    Engine::World world;
    const std::string path = ::testing::TempDir() + "/bad-animator.json";
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_TRUE(f);
        std::fputs(R"({"format": "lumopark-scene", "version": 1, "name": "bad", "objects": [
            {"name": "A", "components": [{"type": "Animator", "state": {"Walk": "yes"}}]}]})",
                   f);
        // Closing flushes the buffered text, so the load below reads the complete file.
        std::fclose(f);
    }
    const auto errors = world.LoadSceneFileNow(path);
    // The value "yes" is a string where a boolean is wanted; that gives exactly one error, and it
    // names the parameter.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Walk"), std::string::npos) << errors[0];
}

}  // namespace
