/*
 * Plays one-shots through a loaded scene's SoundController and checks what reaches a recording
 * audio output. SetUp hands the recorder to the world's audio system, loads the scene and then
 * takes the controller from its static Instance; the tests advance the world to let the full
 * sound's flag run out.
 */
#include "game/presentation/SoundController.h"

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Lumo::Scripts::SoundController;

const std::string kScene = LUMO_TEST_FIXTURES "/game/presentation/scenes/sounds.json";

class SoundControllerTest : public ::testing::Test {
protected:
    Engine::World world;
    Engine::RecordingAudioOutput* output = nullptr;
    SoundController* sounds = nullptr;

    void SetUp() override {
        auto recording = std::make_unique<Engine::RecordingAudioOutput>();
        // Taken before the move below, which leaves the unique pointer empty; from then on this is
        // a view of an object owned elsewhere.
        output = recording.get();
        world.System<Engine::Audio>().SetOutput(std::move(recording));
        ASSERT_TRUE(world.LoadSceneFileNow(kScene).empty());
        sounds = SoundController::Instance.Get();
    }
    void Wait(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just below a whole number loses
        // none: 0.95 s gives 114 frames and 0.1 s gives 12.
        for (int i = 0; i < static_cast<int>(seconds * 120.0 + 0.5); ++i) world.Process(1.0 / 120.0);
    }
    std::vector<std::string> Played() {
        std::vector<std::string> names;
        for (const auto& e : output->OneShots()) names.push_back(e.clip);
        return names;
    }
};

TEST_F(SoundControllerTest, RegistersAndPlaysOneShotsAtFullOrGivenVolume) {
    EXPECT_EQ(sounds->gameObject->name, "SoundController");
    sounds->PlayOneShot(sounds->hitSound);
    sounds->PlayOneShot(sounds->tapSound, 0.5f);
    auto shots = output->OneShots();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].clip, "hit");
    EXPECT_FLOAT_EQ(shots[0].volume, 1.0f);
    EXPECT_EQ(shots[1].clip, "tap");
    EXPECT_FLOAT_EQ(shots[1].volume, 0.5f);
}

TEST_F(SoundControllerTest, FullSoundTwiceWithinItsLengthPlaysOnce) {
    sounds->PlayFullSound();
    Wait(0.5);
    sounds->PlayFullSound();
    EXPECT_EQ(Played(), std::vector<std::string>{"full"});
    EXPECT_TRUE(sounds->IsFullSoundPlaying());
}

TEST_F(SoundControllerTest, TheFullSoundFlagResetsAfterTheClipLengthOfRealTime) {
    sounds->PlayFullSound();
    // The two waits bracket the reset: still set after 0.95 s, clear after 1.05 s.
    Wait(0.95);
    EXPECT_TRUE(sounds->IsFullSoundPlaying());
    Wait(0.1);
    EXPECT_FALSE(sounds->IsFullSoundPlaying());
}

TEST_F(SoundControllerTest, AMissingFullClipPlaysNothingAndBlocksNothing) {
    sounds->full.reset();
    sounds->PlayFullSound();
    EXPECT_FALSE(sounds->IsFullSoundPlaying());
    EXPECT_TRUE(Played().empty());
}

}  // namespace
