#pragma once

#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace Engine {
class World;
}

namespace Lumo::Scripts {

/// Decides which scene opens: at start-up, after a win, after a skip, on a restart and from the
/// map's play button; owns the saved level counter and the cycle of random levels.
///
/// One LevelManager stands in the loader scene. When created it looks up the build indices of the
/// loader scene ("Assets/Lumo/Scenes/Loader") and the map scene ("Assets/Map/Map"); on its first
/// frame it opens the first playable scene. Everything else is static, called from any scene, and
/// acts on the world passed in; the statics live for the whole run. The scene list holds the
/// loader at build index 0, the map at 1 and level n at build index n + 1; a level number past
/// the last level scene is replaced by a random level from `randomLevelStartIDX` on, drawn without
/// repetition until every one of them was played. Scenes open at the end of the current frame.
class LevelManager : public Engine::Component {
public:
    /// Scene path of the loader scene in the scene list.
    static const std::string LoaderScenePath;
    /// Scene path of the map scene in the scene list.
    static const std::string MapScenePath;
    /// From this level number on, start-up and the next-level button open the map scene.
    static constexpr int MapStartLevel = 5;
    /// Lowest level number the random choice may draw.
    static int randomLevelStartIDX;

    /// Build index of level 1: the map scene's index + 1.
    static int LevelStartIndex();

    /// Looks up the build indices of the loader and map scenes.
    void Awake() override;
    /// Opens the first playable scene.
    void Start() override;

    /// Opens the scene that comes next for the saved counter: the map from level 5 on, otherwise
    /// level counter + 1, or level 1 on a fresh install.
    static void LoadScene(Engine::World& world);
    /// The saved level number, 1 when absent.
    static int GetCurrentLeveLNumber(Engine::World& world);
    /// Build index of the active scene.
    static int GetCurrentSceneBuildIndex(Engine::World& world);
    /// Reopens the active scene.
    static void ReloadLevel(Engine::World& world);
    /// Opens the scene of level number `levelIDX`.
    static void LoadLevel(Engine::World& world, int levelIDX);
    /// Opens the level after the saved counter, or a random level once past the last level scene.
    static void LoadLevel(Engine::World& world);
    /// Advances the saved counter by one and clears the gift-box flag.
    static void LevelProgressed(Engine::World& world);

private:
    static int GetUniqueRandomLevel(Engine::World& world);
    static void ReadLoadedLevels(const std::string& stored, int sceneCount);

    static std::vector<int> loadedLevels;
    static int LoaderSceneIndex;
    static int MapSceneIndex;
};

}  // namespace Lumo::Scripts
