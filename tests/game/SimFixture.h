#pragma once

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/driver/SimDriver.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

/// A world over a folder of tests/fixtures, driven like lumopark-sim drives it: clicks go through
/// the pointer and the UI, time advances in frames of 1/120 s, and the log lines since `logMark`
/// and the one-shot sounds played are at hand.
class SimFixture : public ::testing::Test {
protected:
    explicit SimFixture(const std::string& assets) : world{Engine::WorldOptions{assets, ""}} {}

    Engine::World world;
    Engine::SimDriver driver{world};
    Engine::RecordingAudioOutput* sounds = nullptr;
    std::size_t logMark = 0;

    void SetUp() override {
        auto recording = std::make_unique<Engine::RecordingAudioOutput>();
        sounds = recording.get();
        world.System<Engine::Audio>().SetOutput(std::move(recording));
    }

    /// Advances the world by `seconds`.
    void Step(double seconds) { driver.Step(seconds); }
    /// Presses and releases the button at `path`; the press must reach it.
    void Click(const std::string& path) {
        const nlohmann::json reply = driver.Run("click " + path);
        ASSERT_TRUE(reply["ok"].get<bool>()) << reply.dump();
    }

    /// The log lines written since `logMark`.
    std::vector<std::string> Lines() const { return Engine::Log::Since(logMark); }
    /// The one-shot clips played so far, oldest first.
    std::vector<std::string> Played() const {
        std::vector<std::string> clips;
        for (const auto& shot : sounds->OneShots()) clips.push_back(shot.clip);
        return clips;
    }
};
