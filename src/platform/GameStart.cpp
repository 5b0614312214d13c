#include "platform/GameStart.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioOutput.h"
#include "engine/log/Log.h"
#include "engine/random/SeedSource.h"
#include "engine/scene/SceneList.h"
#include "render/FontLocator.h"
#include "render/Renderer.h"

namespace Engine {

bool GameStart::Run(const Steps& steps, std::unique_ptr<Renderer>& renderer, std::unique_ptr<World>& world,
                    std::string& error) {
    std::string fontError;
    const std::string fontFile = FontLocator::Find(steps.font, fontError);
    if (fontFile.empty()) {
        error = fontError;
        return false;
    }
    GlDialect dialect = GlDialect::Es30;
    if (!steps.openSurface(dialect, error)) return false;
    renderer = std::make_unique<Renderer>();
    if (!renderer->Init(steps.glLoader, dialect, fontFile, error)) {
        error = "cannot set up drawing with " + steps.surfaceName() + ": " + error;
        return false;
    }

    if (steps.seed) SeedSource::SetSeed(*steps.seed);
    world = std::make_unique<World>(steps.world);
    if (steps.attach) steps.attach(*world);
    if (steps.openSound) {
        std::string soundError;
        if (auto output = steps.openSound(soundError))
            world->System<Audio>().SetOutput(std::move(output));
        else
            Log::Write(soundError + "; the game plays silent");
    }

    std::vector<std::string> errors;
    if (!steps.sceneFile.empty())
        errors = world->LoadSceneFileNow(steps.sceneFile);
    else if (world->Scenes().Count() > 0)
        errors = world->LoadSceneNow(0);
    else
        errors.push_back("no scenes listed in " + steps.world.assetsDir + "/scenes/list.json");
    if (errors.empty()) return true;
    error = errors.front();
    for (std::size_t i = 1; i < errors.size(); ++i) error += "\n" + errors[i];
    return false;
}

}  // namespace Engine
