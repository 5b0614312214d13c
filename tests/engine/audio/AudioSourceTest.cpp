/*
 * Runs audio sources against an output that only records, and judges them by the events that reach
 * it: one-shots, voice starts and voice stops. Sources belong to scene objects, while the world's
 * audio system owns the output and can swap or mute it. Loops and plain clips are treated
 * differently: a loop is started again on a new output or after unmuting, whereas a plain clip
 * started under mute stays unheard. Much of the timing is checked by processing world frames of
 * 1/120 s.
 */
#include "engine/audio/AudioSource.h"

#include "engine/assets/AssetStore.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/driver/SimDriver.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace {

constexpr double Frame = 1.0 / 120.0;

using Engine::AudioEventKind;

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEcho(false);
        auto output = std::make_unique<Engine::RecordingAudioOutput>();
        // The audio system takes ownership below; this plain pointer is for reading the events and
        // is valid only while that output stays installed.
        recording = output.get();
        // The output must be in place before the scene loads, or the start of the vehicle's loop
        // would not be recorded.
        world.System<Engine::Audio>().SetOutput(std::move(output));
        ASSERT_TRUE(world.LoadSceneFileNow(LUMO_TEST_FIXTURES "/engine/audio/sources.json").empty());
        controller = world.Find("SoundController")->GetComponent<Engine::AudioSource>();
        vehicle = world.Find("Vehicle")->GetComponent<Engine::AudioSource>();
        tap = world.Assets().Get<Engine::AudioClip>("sound/tap");
        ASSERT_TRUE(controller && vehicle && tap);
    }
    // Returns copies, so a list taken earlier in a test does not change as more events are
    // recorded.
    std::vector<Engine::AudioEvent> Kind(AudioEventKind kind) const {
        std::vector<Engine::AudioEvent> out;
        for (const auto& e : recording->Events())
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    Engine::World world;
    Engine::RecordingAudioOutput* recording = nullptr;
    Engine::AudioSource* controller = nullptr;
    Engine::AudioSource* vehicle = nullptr;
    std::shared_ptr<Engine::AudioClip> tap;
};

TEST_F(AudioSourceTest, OneShotsAreRecordedWithClipTimeAndVolume) {
    // Moves the clock off zero, so that the recorded time shows the world's time and not a
    // default.
    world.Process(Frame);
    controller->PlayOneShot(tap, 0.5f);
    controller->PlayOneShot(tap);
    // The two shots above ran at source volume 1 and give 0.5 and 1.0; the next one is 0.5 * 0.5 =
    // 0.25.
    controller->volume = 0.5f;
    controller->PlayOneShot(tap, 0.5f);
    const auto shots = recording->OneShots();
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[0].clip, "tap");
    EXPECT_DOUBLE_EQ(shots[0].time, Frame);
    EXPECT_FLOAT_EQ(shots[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(shots[1].volume, 1.0f);
    EXPECT_FLOAT_EQ(shots[2].volume, 0.25f) << "the source's volume scales its one-shots";
    EXPECT_FALSE(controller->IsPlaying()) << "one-shots are not the own clip";
}

TEST_F(AudioSourceTest, ASourceThatIsOffOrHiddenPlaysNothing) {
    controller->enabled = false;
    controller->PlayOneShot(tap);
    controller->enabled = true;
    controller->gameObject->SetActive(false);
    controller->PlayOneShot(tap);
    EXPECT_TRUE(recording->OneShots().empty());
    // Marked after the two silent shots, so only the report about the null clip is counted. The
    // source is shown again first, which leaves the missing clip as the sole reason for silence.
    const std::size_t mark = Engine::Log::Count();
    controller->gameObject->SetActive(true);
    controller->PlayOneShot(nullptr);
    EXPECT_TRUE(recording->OneShots().empty());
    ASSERT_EQ(Engine::Log::Since(mark).size(), 1u) << "a missing clip is reported";
}

TEST_F(AudioSourceTest, TheOwnClipLoopsWhileTheSourceIsOn) {
    const auto starts = Kind(AudioEventKind::VoiceStart);
    ASSERT_EQ(starts.size(), 1u) << "only the shown vehicle's source starts its clip";
    EXPECT_EQ(starts[0].clip, "engine");
    EXPECT_TRUE(starts[0].loop);
    EXPECT_FLOAT_EQ(starts[0].volume, 0.8f);
    EXPECT_TRUE(vehicle->IsPlaying());

    // Switching the source off is noticed at the end of the frame.
    vehicle->enabled = false;
    world.Process(Frame);
    EXPECT_FALSE(vehicle->IsPlaying());
    auto stops = Kind(AudioEventKind::VoiceStop);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].voice, starts[0].voice);

    vehicle->enabled = true;
    world.Process(Frame);
    EXPECT_TRUE(vehicle->IsPlaying());
    EXPECT_EQ(Kind(AudioEventKind::VoiceStart).size(), 2u);

    // Hiding the object stops the voice at once, with no frame processed in between, unlike
    // switching the component off above.
    vehicle->gameObject->SetActive(false);
    EXPECT_FALSE(vehicle->IsPlaying());
    EXPECT_EQ(Kind(AudioEventKind::VoiceStop).size(), 2u);
    for (Engine::GameObject* root : world.Roots())
        if (root->name == "Parked") root->SetActive(true);
    // The vehicle's first start and its restart make two; the source under the newly shown root
    // adds the third.
    EXPECT_EQ(Kind(AudioEventKind::VoiceStart).size(), 3u) << "a source shown later starts then";
}

TEST_F(AudioSourceTest, APlainOwnClipEndsAfterItsLength) {
    controller->clip = tap;
    controller->loop = false;
    controller->Play();
    EXPECT_TRUE(controller->IsPlaying());
    // The clip lasts 0.25 s, which is 30 frames of 1/120 s; the 31st leaves room for rounding.
    for (int i = 0; i < 31; ++i) world.Process(Frame);
    EXPECT_FALSE(controller->IsPlaying()) << "0.25 s have passed";
    controller->Stop();
    // Reaching its end sends no stop event, and neither does stopping a clip that has already
    // ended.
    EXPECT_EQ(Kind(AudioEventKind::VoiceStop).size(), 0u) << "nothing left to stop";
}

TEST_F(AudioSourceTest, LoopsGoOnOnANewOutput) {
    auto next = std::make_unique<Engine::RecordingAudioOutput>();
    Engine::RecordingAudioOutput* second = next.get();
    // The old output belongs to the audio system and is about to be replaced, so the fixture's
    // pointer to it is dropped first.
    recording = nullptr;
    world.System<Engine::Audio>().SetOutput(std::move(next));
    ASSERT_EQ(second->Events().size(), 1u);
    EXPECT_EQ(second->Events()[0].kind, AudioEventKind::VoiceStart);
    EXPECT_EQ(second->Events()[0].clip, "engine");
}

// Muting cuts the output off but leaves the sources' own state running. A loop therefore still
// reports that it plays, and is started again when the sound returns.
TEST_F(AudioSourceTest, MutedNothingReachesTheOutputAndUnmutingResumesTheLoops) {
    auto& audio = world.System<Engine::Audio>();
    const int loop = Kind(AudioEventKind::VoiceStart).at(0).voice;
    audio.SetMuted(true);
    ASSERT_EQ(Kind(AudioEventKind::VoiceStop).size(), 1u) << "the playing loop stops at once";
    EXPECT_EQ(Kind(AudioEventKind::VoiceStop)[0].voice, loop);
    EXPECT_TRUE(vehicle->IsPlaying()) << "the source still counts its own clip as playing";

    const std::size_t mark = recording->Count();
    controller->PlayOneShot(tap);
    // Off for one frame and on for the next, so the loop really stops and restarts while muted.
    vehicle->enabled = false;
    world.Process(Frame);
    vehicle->enabled = true;
    world.Process(Frame);
    controller->clip = tap;
    controller->loop = false;
    controller->Play();
    // Ten frames are about 0.083 s of a 0.25 s clip. It is still running when the sound comes
    // back, so its silence there is a rule and not the result of having ended.
    for (int i = 0; i < 10; ++i) world.Process(Frame);
    // Muting twice must add no second stop event.
    audio.SetMuted(true);
    EXPECT_EQ(recording->Count(), mark) << "one-shots, stops and starts while muted reach nothing";
    EXPECT_TRUE(vehicle->IsPlaying());

    audio.SetMuted(false);
    const auto starts = Kind(AudioEventKind::VoiceStart);
    ASSERT_EQ(starts.size(), 2u) << "only the loop comes back; the plain clip stays unheard";
    EXPECT_EQ(starts[1].clip, "engine");
    controller->PlayOneShot(tap);
    EXPECT_EQ(recording->OneShots().size(), 1u) << "unmuted, one-shots are heard again";
    vehicle->Stop();
    // One stop came from muting and one from this call, so the voice started on unmuting can be
    // stopped like the first.
    EXPECT_EQ(Kind(AudioEventKind::VoiceStop).size(), 2u) << "the resumed loop stops on the output";
}

TEST_F(AudioSourceTest, DriverRepliesListTheOneShotsSinceThePreviousReply) {
    Engine::SimDriver driver(world);
    controller->PlayOneShot(tap, 0.5f);
    // A step of zero produces a reply without moving time on. Each reply takes the one-shots with
    // it, so the second lists none.
    auto reply = driver.Run("step 0");
    EXPECT_EQ(reply["sounds"], (nlohmann::json::array({{{"clip", "tap"}, {"volume", 0.5}}})));
    reply = driver.Run("step 0");
    EXPECT_EQ(reply["sounds"], nlohmann::json::array());
}

TEST(RecordingAudioOutput, ForwardsAndKeepsCounting) {
    auto inner = std::make_unique<Engine::RecordingAudioOutput>();
    // Taken before the move, since the outer output owns the inner one afterwards.
    Engine::RecordingAudioOutput* innerRaw = inner.get();
    Engine::RecordingAudioOutput outer(std::move(inner));
    Engine::AudioClip clip;
    clip.name = "win";
    outer.PlayOneShot(clip, 1.0f, 2.0);
    outer.StartVoice(7, clip, 0.5f, true, 2.5);
    outer.StopVoice(7, 3.0);
    EXPECT_EQ(outer.Count(), 3u);
    EXPECT_EQ(innerRaw->Count(), 3u);
    // Of the three events only one is a one-shot, and it is handed out a single time.
    EXPECT_EQ(outer.TakeUnreportedOneShots().size(), 1u);
    EXPECT_TRUE(outer.TakeUnreportedOneShots().empty());
}

}  // namespace
