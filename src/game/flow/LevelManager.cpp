/*
 * Turns the saved level counter into a build index and asks the world to open that scene. Awake
 * stores the indices of the loader and map scenes in statics, and the later static calls depend on
 * them, so the loader scene has to run first; until then level and map requests only log an error.
 * Once the counter passes the last level scene, a level is drawn at random, and the drawn numbers
 * are kept both in memory and in the settings store so that the cycle survives a restart.
 */
#include "game/flow/LevelManager.h"

#include "engine/log/Log.h"
#include "engine/random/GlobalRandom.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/flow/PlayerPrefsManager.h"

#include <algorithm>
#include <charconv>

namespace Lumo::Scripts {

const std::string LevelManager::LoaderScenePath = "Assets/Lumo/Scenes/Loader";
const std::string LevelManager::MapScenePath = "Assets/Map/Map";
int LevelManager::randomLevelStartIDX = 20;
std::vector<int> LevelManager::loadedLevels;
// -1 until a loader scene has looked them up, like a path missing from the list.
int LevelManager::LoaderSceneIndex = -1;
int LevelManager::MapSceneIndex = -1;

namespace {

std::string Join(const std::vector<int>& numbers) {
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) text += ",";
        text += std::to_string(numbers[i]);
    }
    return text;
}

}  // namespace

// While the map is unknown (-1) this gives 0, and level 1 would then land on build index 0, which
// is no level; LoadLevel therefore tests MapSceneIndex first.
int LevelManager::LevelStartIndex() { return MapSceneIndex + 1; }

void LevelManager::Awake() {
    Engine::SceneList& scenes = GetWorld().Scenes();
    LoaderSceneIndex = scenes.GetBuildIndexByScenePath(LoaderScenePath);
    MapSceneIndex = scenes.GetBuildIndexByScenePath(MapScenePath);
    if (LoaderSceneIndex < 0) Engine::Log::Error("The scene list has no scene \"" + LoaderScenePath + "\"");
    if (MapSceneIndex < 0)
        Engine::Log::Error("The scene list has no scene \"" + MapScenePath + "\"; no level can be opened");
}

void LevelManager::Start() { LoadScene(GetWorld()); }

void LevelManager::LoadScene(Engine::World& world) {
    // An absent counter reads as 1, just like a saved 1, so only the HasKey test below tells them
    // apart: absent opens level 1, a saved 1 opens level 2.
    if (GetCurrentLeveLNumber(world) >= MapStartLevel) {
        if (MapSceneIndex < 0) {
            Engine::Log::Error("Cannot open the map: \"" + MapScenePath + "\" is not in the scene list");
            return;
        }
        world.LoadScene(MapSceneIndex);
    } else if (world.Prefs().HasKey(PlayerPrefsManager::LevelProgress)) {
        LoadLevel(world, GetCurrentLeveLNumber(world) + 1);
    } else {
        LoadLevel(world, 1);
    }
}

int LevelManager::GetCurrentLeveLNumber(Engine::World& world) { return PlayerPrefsManager::LevelNumber(world.Prefs()); }

int LevelManager::GetCurrentSceneBuildIndex(Engine::World& world) { return world.ActiveSceneIndex(); }

void LevelManager::ReloadLevel(Engine::World& world) {
    Engine::Log::Write("Reloading Level");
    const int index = GetCurrentSceneBuildIndex(world);
    if (index < 0) {
        Engine::Log::Error("Cannot reload: the active scene is not in the scene list");
        return;
    }
    world.LoadScene(index);
}

void LevelManager::LoadLevel(Engine::World& world, int levelIDX) {
    if (MapSceneIndex < 0) {
        Engine::Log::Error("Cannot open level " + std::to_string(levelIDX) + ": \"" + MapScenePath +
                           "\" is not in the scene list");
        return;
    }
    // With the map at build index 1 the levels start at 2, so level 3 gives 3 + 2 - 1 = 4.
    const int buildIndex = levelIDX + LevelStartIndex() - 1;
    if (!world.Scenes().At(buildIndex)) {
        Engine::Log::Error("Cannot open level " + std::to_string(levelIDX) + ": the scene list has no build index " +
                           std::to_string(buildIndex));
        return;
    }
    world.LoadScene(buildIndex);
}

void LevelManager::LoadLevel(Engine::World& world) {
    int n = PlayerPrefsManager::LevelNumber(world.Prefs()) + 1;
    // With the loader and the map ahead of the levels, the last level number is the scene count
    // minus 2: 30 scenes hold levels 1 to 28, so 29 goes to the random choice.
    if (n >= world.Scenes().Count() - 1) {
        n = GetUniqueRandomLevel(world);
        if (n < 0) return;
    }
    LoadLevel(world, n);
}

void LevelManager::LevelProgressed(Engine::World& world) {
    Engine::SettingsStore& prefs = world.Prefs();
    // The counter stops at its highest value instead of overflowing.
    prefs.SetInt(PlayerPrefsManager::LevelProgress,
                 std::min(PlayerPrefsManager::LevelNumber(prefs) + 1, PlayerPrefsManager::MaxLevel));
    prefs.SetInt(PlayerPrefsManager::giftClaimed, 0);
}

void LevelManager::ReadLoadedLevels(const std::string& stored, int sceneCount) {
    std::vector<int> kept;
    std::string dropped;
    std::size_t begin = 0;
    // The `<=` lets the loop see the empty piece after a trailing comma: in "23," begin reaches 3,
    // the size, and that piece counts as dropped. The last piece moves begin past the size, which
    // ends the loop.
    while (begin <= stored.size()) {
        std::size_t end = stored.find(',', begin);
        if (end == std::string::npos) end = stored.size();
        const std::string piece = stored.substr(begin, end - begin);
        int value = 0;
        auto [rest, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // The whole piece must be one number: "23x" stops early at the x, and a value too large
        // for an int sets the error.
        const bool parsed = error == std::errc() && rest == piece.data() + piece.size() && !piece.empty();
        if (parsed && value >= randomLevelStartIDX && value < sceneCount - 1) {
            kept.push_back(value);
        } else {
            dropped += (dropped.empty() ? "\"" : ", \"") + piece + "\"";
        }
        begin = end + 1;
    }
    // A damaged list only costs repeats: what still names a random level keeps the cycle going.
    if (!dropped.empty())
        Engine::Log::Warning("\"" + PlayerPrefsManager::LoadedLevels + "\" holds pieces that are no random level (" +
                             dropped + "); they are dropped");
    loadedLevels = std::move(kept);
}

int LevelManager::GetUniqueRandomLevel(Engine::World& world) {
    Engine::SettingsStore& prefs = world.Prefs();
    const int sceneCount = world.Scenes().Count();
    if (sceneCount - 1 <= randomLevelStartIDX) {
        Engine::Log::Error("Random levels need at least " + std::to_string(randomLevelStartIDX + 2) +
                           " scenes in the scene list; it holds " + std::to_string(sceneCount));
        return -1;
    }
    const std::string stored = prefs.GetString(PlayerPrefsManager::LoadedLevels, "");
    // A saved list replaces the one in memory; without one, the levels drawn earlier in this run
    // still count.
    if (!stored.empty()) ReadLoadedLevels(stored, sceneCount);

    auto buildPool = [&](bool skipLoaded) {
        std::vector<int> pool;
        for (int i = randomLevelStartIDX; i < sceneCount - 1; ++i) {
            bool loaded = false;
            for (int l : loadedLevels) loaded = loaded || l == i;
            if (!skipLoaded || !loaded) pool.push_back(i);
        }
        return pool;
    };
    std::vector<int> pool = buildPool(true);
    if (pool.empty()) {
        // Every candidate has been drawn, so the cycle restarts with the full range; the level
        // that ended the old cycle can come up again at once.
        loadedLevels.clear();
        pool = buildPool(false);
    }
    const int level = pool[Engine::GlobalRandom::Range(0, static_cast<int>(pool.size()))];
    loadedLevels.push_back(level);
    prefs.SetString(PlayerPrefsManager::LoadedLevels, Join(loadedLevels));
    return level;
}

}  // namespace Lumo::Scripts
