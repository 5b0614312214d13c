/*
 * Brings up a shell's game in five ordered steps: surface, renderer, world, sound and scene. The
 * surface step fills in the font file and GL dialect that each renderer build reads later, and the
 * results go into the caller's own renderer and world pointers. The renderer and world steps are
 * also split into parts, which must run from 0 upwards. A failed step returns false with the
 * reason, except sound, which can only leave the game silent.
 */
#include "platform/GameStart.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioOutput.h"
#include "engine/log/Log.h"
#include "engine/random/SeedSource.h"
#include "engine/scene/SceneList.h"
#include "render/FontLocator.h"
#include "render/Renderer.h"

namespace Engine {

const char* GameStart::NameOf(Step step) {
    switch (step) {
        case Step::Surface:
            return "context";
        case Step::Renderer:
            return "renderer";
        case Step::World:
            return "world";
        case Step::Sound:
            return "sound";
        case Step::Scene:
            return "scene";
    }
    return "?";
}

GameStart::GameStart(Steps s, std::unique_ptr<Renderer>& r, std::unique_ptr<World>& w)
    : steps(std::move(s)), renderer(r), world(w) {}

// Steps rely on the ones before them: sound and scene use the world without creating it.
bool GameStart::Run(Step step, std::string& error) {
    switch (step) {
        case Step::Surface: {
            // The font is looked up first, so a missing one ends the start before any window
            // opens.
            std::string fontError;
            fontFile = FontLocator::Find(steps.font, fontError);
            if (fontFile.empty()) {
                error = fontError;
                return false;
            }
            return steps.openSurface(dialect, error);
        }
        case Step::Renderer:
            return RebuildRenderer(error);
        case Step::World:
            for (int part = 0; part < kWorldParts; ++part) BuildWorld(part);
            return true;
        case Step::Sound:
            // With no openSound the step passes without a log line; with one that returns null,
            // the reason is logged and the step still passes.
            if (steps.openSound) {
                std::string soundError;
                if (auto output = steps.openSound(soundError))
                    world->System<Audio>().SetOutput(std::move(output));
                else
                    Log::Write(soundError + "; the game plays silent");
            }
            return true;
        case Step::Scene: {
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
    }
    return false;
}

bool GameStart::RunAll(std::string& error) {
    // Casts 0 to 4 to Step, so the order of the enumerators is the order of the start, and kSteps
    // must match their number.
    for (int i = 0; i < kSteps; ++i)
        if (!Run(static_cast<Step>(i), error)) return false;
    return true;
}

void GameStart::BuildWorld(int part) {
    if (part == 0) {
        // The seed is set before the world is made, so that random draws made during its
        // construction already follow it.
        if (steps.seed) SeedSource::SetSeed(*steps.seed);
        world = std::make_unique<World>(steps.world, World::InParts{});
    }
    world->BuildPart(part);
    if (part == kWorldParts - 1 && steps.attach) steps.attach(*world);
}

// Reuses the dialect and font file stored by the surface step, so that step must have succeeded
// once.
bool GameStart::RebuildRenderer(std::string& error) {
    for (int part = 0; part < Renderer::kInitParts; ++part)
        if (!BuildRenderer(part, error)) return false;
    return true;
}

bool GameStart::BuildRenderer(int part, std::string& error) {
    if (part == 0) renderer = std::make_unique<Renderer>();
    // Reached when a later part is asked for without part 0, or after a failed part has dropped
    // the renderer.
    if (!renderer) {
        error = "cannot set up drawing with " + steps.surfaceName() + ": its renderer was not begun";
        return false;
    }
    if (!renderer->InitPart(part, steps.glLoader, dialect, fontFile, error)) {
        // `error` holds InitPart's reason here and is wrapped with the surface's name. Dropping
        // the renderer keeps a half-built one from being used.
        error = "cannot set up drawing with " + steps.surfaceName() + ": " + error;
        renderer.reset();
        return false;
    }
    // The first part chooses the samples and the drawing of instances from GL's renderer name;
    // the shell may know better.
    if (part == 0) renderer->SetDrawToWindow(steps.drawToWindow);
    if (part == 0 && steps.driverName) renderer->UseDriverName(steps.driverName());
    // Comes after the driver name, so that a count given by the shell has the last word over a
    // choice made from that name.
    if (part == 0 && steps.samples)
        if (const std::optional<int> count = steps.samples()) renderer->SetSamples(*count);
    return true;
}

}  // namespace Engine
