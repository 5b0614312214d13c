/*
 * Opens one seeded level scene without real sound output and steps it until its passenger queue is
 * ready for play.
 */
#include "bot/LevelSession.h"

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/random/SeedSource.h"
#include "game/passengers/PlayerManager.h"

namespace Lumo::Bot {

LevelSession::LevelSession(const std::string& assetsDir, const std::string& sceneFile,
                           std::optional<std::uint64_t> seed) {
    if (seed) Engine::SeedSource::SetSeed(*seed);
    world = std::make_unique<Engine::World>(Engine::WorldOptions{assetsDir, ""});
    // The output is replaced before the scene loads, so sounds started by the scene already go to
    // the recorder.
    world->System<Engine::Audio>().SetOutput(std::make_unique<Engine::RecordingAudioOutput>());
    driver = std::make_unique<Engine::SimDriver>(*world);
    loadErrors = world->LoadSceneFileNow(sceneFile);
}

bool LevelSession::WaitForQueue() {
    for (int frame = 0; frame < 120; ++frame) {
        const auto& manager = Scripts::PlayerManager::instance;
        if (!manager.Alive()) return false;
        // An empty playersInScene also counts as ready, as nobody is left to walk in.
        if (!manager->activePlayerList.empty() || manager->playersInScene.empty()) return true;
        driver->StepFrame();
    }
    return false;
}

}  // namespace Lumo::Bot
