#pragma once

#include "engine/scene/FrameSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

class AssetStore;
class SceneList;
class SettingsStore;

/// Where a world finds its data and keeps its progress.
struct WorldOptions {
    /// Folder holding scenes/, templates/ and the other asset kinds.
    std::string assetsDir;
    /// Settings store file; empty keeps settings in memory only (tests).
    std::string prefsFile;
};

/// The scene tree and its frame loop.
///
/// A world owns the root objects of the active scene and the objects that survive scene loads,
/// the per-frame systems, the game and real clocks, the asset store, the scene list and the
/// settings store. Nothing reads a global clock: `Process(dt)` is given the frame's time step
/// from outside. A frame runs: input, then `Start` of components not yet started, routines,
/// tweens and delayed calls, trigger contacts, then end-of-frame work (a requested scene load,
/// deferred destruction). Errors escaping hooks are caught here and logged on one line.
class World {
public:
    /// Builds a world with every system installed in SystemRegistry (throws std::logic_error when none is).
    explicit World(WorldOptions options = {});
    /// Asks for a world built in parts.
    struct InParts {};
    /// A world built in parts, for a shell that spreads its start over turns: this makes its asset,
    /// scene-list and settings stores; BuildPart(0) reads the scene list and BuildPart(1) adds the
    /// systems (throwing as the one-call constructor does), which then leave the same world.
    World(WorldOptions options, InParts);
    /// Number of BuildPart parts.
    static constexpr int kBuildParts = 2;
    /// Builds part `part` of a world made InParts (each once, from 0 in order).
    void BuildPart(int part);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- clock ---
    /// Game seconds since the world started.
    double Time() const { return gameTime; }
    /// Real seconds since the world started (advances with game time; nothing scales time).
    double RealTime() const { return realTime; }
    /// Length of the current frame in seconds.
    double DeltaTime() const { return deltaTime; }
    /// Number of frames processed.
    std::int64_t FrameCount() const { return frameCount; }
    /// Frame rate the game asks for (the display may cap it).
    int targetFrameRate = -1;

    /// Runs one frame of `dt` seconds: BeginFrame(dt), then EndFramePart until it returns false.
    void Process(double dt);
    /// Process in parts, for a shell that spreads a long frame over turns of its own: runs the
    /// frame up to its end-of-frame work (first finishing the end of a frame still in parts).
    void BeginFrame(double dt);
    /// Does the next part of the frame's end-of-frame work: deferred destruction and a requested
    /// scene's file read, then that scene's root objects built kSceneRootsPerPart at a time, then
    /// its swap for the current scene, then the settings written. True while parts remain.
    bool EndFramePart();
    /// Root objects of a scene file one part of a load builds.
    static constexpr std::size_t kSceneRootsPerPart = 8;
    /// Seconds from now in which no frame would change anything drawn or run game code, unless
    /// input arrives: the shortest of the systems' FrameSystem::QuietFor, 0 while components wait
    /// for their Start, objects for their destruction or a scene for its load.
    double QuietFor() const;

    // --- objects ---
    /// Creates an empty shown root object (or child of `parent`).
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    /// Clones `original` (a scene object or a template) with its subtree under `parent` (or as a
    /// root); references inside the copied subtree point into the copy. Awake/OnEnable of the
    /// copy run before this returns when the copy is shown.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    /// Clones `original` at a world position and rotation.
    GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    /// Destroys an object and its subtree at the end of the frame.
    void Destroy(GameObject* object);
    /// Marks a root object (or the root above it) to survive scene loads.
    void DontDestroyOnLoad(GameObject* object);
    /// Finds a shown object by a "/"-separated path of names from a root.
    GameObject* Find(const std::string& path) const;
    /// Root objects, survivors included, in order.
    std::vector<GameObject*> Roots() const;
    /// Number of root objects (a walk over Root(i) copies nothing, for every-frame passes).
    std::size_t RootCount() const { return roots.size(); }
    /// The root object at `index` (below RootCount()).
    GameObject* Root(std::size_t index) const { return roots[index].get(); }

    // --- scenes ---
    /// The scene list (build index → scene file).
    SceneList& Scenes() { return *sceneList; }
    /// Asks for the scene at `buildIndex` to replace the current one at the end of the frame.
    void LoadScene(int buildIndex);
    /// Replaces the current scene now with the scene file at `file` (build index -1 unless the
    /// list names it). Returns the error lines; on error the current scene stays. Refused from a
    /// hook while a scene is being replaced.
    std::vector<std::string> LoadSceneFileNow(const std::string& file);
    /// Replaces the current scene now with the scene at `buildIndex`. Asked from a hook while a
    /// scene is being replaced, it waits for the end of the frame instead.
    std::vector<std::string> LoadSceneNow(int buildIndex);
    /// Build index of the active scene (-1 when it came from a file outside the list).
    int ActiveSceneIndex() const { return activeSceneIndex; }
    /// Name of the active scene, as its file's "name" gives it ("Loader").
    const std::string& ActiveSceneName() const { return activeSceneName; }
    /// Path of the active scene in the scene list ("Assets/Lumo/Scenes/Loader"); empty outside the list.
    const std::string& ActiveScenePath() const { return activeScenePath; }
    /// Called after a scene was loaded and awoken (drivers, tests).
    std::function<void()> onSceneLoaded;

    // --- services ---
    /// Asset store shared by all scenes of this world.
    AssetStore& Assets() { return *assets; }
    /// Settings store.
    SettingsStore& Prefs() { return *prefs; }
    /// The options the world was built with.
    const WorldOptions& Options() const { return options; }

    /// Adds a per-frame system; the world owns it.
    void AddSystem(FramePhase phase, std::unique_ptr<FrameSystem> system);
    /// The system of type T, or null when none was added.
    template <typename T>
    T* GetSystem() const {
        auto it = systemsByType.find(std::type_index(typeid(T)));
        return it == systemsByType.end() ? nullptr : static_cast<T*>(it->second);
    }
    /// The system of type T; raises when it is missing.
    template <typename T>
    T& System() const {
        T* s = GetSystem<T>();
        if (!s) throw std::logic_error(std::string("world has no system ") + typeid(T).name());
        return *s;
    }

    /// Runs `fn` on behalf of `component`, catching and logging what escapes it.
    /// Returns false when an error was caught.
    bool Guard(const Component* component, const char* what, const std::function<void()>& fn);
    /// Same for work that belongs to an object rather than a component.
    bool Guard(const GameObject* object, const char* what, const std::function<void()>& fn);

    // --- used by the scene machinery ---
    /// Adopts detached roots built by the loader and runs their Awake/OnEnable in pre-order.
    void AdoptLoadedRoots(std::vector<std::unique_ptr<GameObject>> loaded);
    /// Runs Awake/OnEnable for a component added to a shown object.
    void ActivateComponent(Component& component);
    /// Shows/hides bookkeeping for a subtree whose shown state changed.
    void OnShownChanged(GameObject& object, bool shown);
    /// Moves a root object into the world's root list, or takes it out (null parent only).
    void AttachRoot(std::unique_ptr<GameObject> object);
    /// Takes a root object out of the root list and hands ownership back.
    std::unique_ptr<GameObject> DetachRoot(GameObject* object);
    /// Position of a root among the roots.
    std::size_t RootIndex(const GameObject* object) const;

private:
    /// A scene file's load under way, in parts.
    struct SceneLoad;

    void RunStarts();
    /// Runs the end-of-frame parts left.
    void FinishFrame();
    void DestroyNow(GameObject* object);
    void UnloadScene();
    /// Reads the scene file at `file` (or the one listed at `buildIndex`) for a load in parts;
    /// null with the error logged and added to `errors` when the list has no such scene.
    std::unique_ptr<SceneLoad> BeginLoad(const std::string& file, int buildIndex);
    std::unique_ptr<SceneLoad> BeginLoad(int buildIndex, std::vector<std::string>& errors);
    /// The next part of `load`; true while parts remain, else the load's errors (logged) are in
    /// `errors` and the new scene replaced the current one when there were none.
    bool LoadPart(SceneLoad& load, std::vector<std::string>& errors);
    /// Runs a whole load; its errors.
    std::vector<std::string> RunLoad(std::unique_ptr<SceneLoad> load, std::vector<std::string> errors = {});
    void AwakeSubtree(GameObject& object);
    /// Makes `object` the last child of `parent`, or the last root without one; returns it.
    GameObject* Adopt(std::unique_ptr<GameObject> object, Transform* parent);
    GameObject* PlaceClone(const GameObject& original, Transform* parent);

    WorldOptions options;
    std::unique_ptr<AssetStore> assets;
    std::unique_ptr<SceneList> sceneList;
    std::unique_ptr<SettingsStore> prefs;
    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<std::pair<FramePhase, std::unique_ptr<FrameSystem>>> systems;
    std::unordered_map<std::type_index, FrameSystem*> systemsByType;
    std::vector<Ref<Component>> pendingStarts;
    std::vector<Ref<GameObject>> pendingDestroy;
    std::optional<int> pendingSceneLoad;
    /// True from the old scene's OnDisable to the new one's last OnEnable.
    bool replacingScene = false;
    int activeSceneIndex = -1;
    std::string activeSceneName;
    std::string activeScenePath;
    /// True from BeginFrame until the last EndFramePart of the frame.
    bool endingFrame = false;
    /// The scene load of the frame's end, while it is in parts.
    std::unique_ptr<SceneLoad> frameLoad;
    double gameTime = 0.0;
    double realTime = 0.0;
    double deltaTime = 0.0;
    std::int64_t frameCount = 0;
};

}  // namespace Engine
