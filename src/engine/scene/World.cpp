/*
 * Drives a tree of game objects one frame at a time and swaps that tree for another when a scene
 * load is asked for. BeginFrame moves the clocks, then runs the systems phase by phase with the
 * pending Start calls in between, and EndFramePart is then called until it returns false to
 * destroy queued objects, advance a requested load and write settings. Hooks run through Guard and
 * may hide, destroy or replace almost anything, so the walks hold Ref handles and check them after
 * each hook. Destruction and loads asked for during a frame wait in pending members until its end.
 */
#include "engine/scene/World.h"

#include "engine/assets/AssetStore.h"
#include "engine/log/Log.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/SystemRegistry.h"
#include "engine/serial/SceneLoader.h"
#include "engine/store/SettingsStore.h"

#include <algorithm>
#include <filesystem>

namespace Engine {

// Once the delegated constructor has finished, the world counts as constructed, so a throw from
// BuildPart still runs the destructor.
World::World(WorldOptions opts) : World(std::move(opts), InParts{}) {
    for (int part = 0; part < kBuildParts; ++part) BuildPart(part);
}

// The stores read their paths from the member, not from the moved-from parameter, which relies on
// options being declared before them in the class.
World::World(WorldOptions opts, InParts)
    : options(std::move(opts)),
      assets(std::make_unique<AssetStore>(options.assetsDir, this)),
      sceneList(std::make_unique<SceneList>()),
      prefs(std::make_unique<SettingsStore>(options.prefsFile)) {}

// With an empty assets folder the scene list stays unread. Errors in the list are logged and do
// not stop the build.
void World::BuildPart(int part) {
    if (part == 0 && !options.assetsDir.empty())
        for (const auto& e : sceneList->Load(options.assetsDir + "/scenes/list.json")) Log::Error(e);
    if (part == 1) SystemRegistry::CreateAll(*this);
}

// What a load keeps between parts. An empty built means roots are still being made; it is filled
// either by the loader finishing or by GuardLoad turning an exception into an error result.
struct World::SceneLoad {
    SceneLoader loader;
    std::string file;
    int buildIndex = -1;
    /// The loader's result once every root is built.
    std::optional<SceneLoader::Result> built;
};

World::~World() {
    // A half-done load goes first, while the stores and systems its loader may reach through the
    // world still exist.
    frameLoad.reset();
    // Tear down in reverse order of creation, without running hooks: the process is ending.
    // Systems still hear which objects go, so that they drop what refers to them first (a
    // suspended routine's frame may hold locals that use its component).
    std::function<void(GameObject&)> notify = [&](GameObject& o) {
        for (auto& [phase, s] : systems) s->OnDestroyed(o);
        for (auto& child : o.children) notify(*child);
    };
    for (auto& r : roots) notify(*r);
    roots.clear();
    systems.clear();
}

void World::AddSystem(FramePhase phase, std::unique_ptr<FrameSystem> system) {
    FrameSystem* raw = system.get();
    // The key is the concrete class of the object, so GetSystem finds a system by its exact type
    // and not by a base class. A second system of the same type takes over the entry, though both
    // keep running.
    systemsByType[std::type_index(typeid(*raw))] = raw;
    // Inserts before the first later phase, which keeps the list sorted and equal phases in the
    // order they were added: with phases 0, 0, 2, a new 0 lands at index 2.
    auto pos = std::find_if(systems.begin(), systems.end(), [&](const auto& s) { return s.first > phase; });
    systems.insert(pos, {phase, std::move(system)});
}

void World::Process(double dt) {
    BeginFrame(dt);
    FinishFrame();
}

void World::FinishFrame() {
    while (EndFramePart()) {
    }
}

void World::BeginFrame(double dt) {
    // The end of a frame still in parts comes first.
    FinishFrame();
    deltaTime = dt;
    // The clocks move before any system runs, so code in this frame already reads the time at the
    // frame's end.
    gameTime += dt;
    realTime += dt;
    ++frameCount;
    // Walks the vector by iterator, so a system must not add another one from within its Process.
    auto runPhase = [&](FramePhase phase) {
        for (auto& [p, s] : systems)
            if (p == phase) s->Process(dt);
    };
    runPhase(FramePhase::Input);
    // Start comes after input and ahead of routines, tweens and contacts, so a component shown
    // before this point has started when those run.
    RunStarts();
    runPhase(FramePhase::Routines);
    runPhase(FramePhase::Tweens);
    runPhase(FramePhase::Contacts);
    // Opens the end-of-frame work; until this is set, EndFramePart returns false at once.
    endingFrame = true;
}

// The first call destroys, then opens a requested scene; later calls advance that load, and the
// one that ends it also flushes the settings. If the loader needs three BuildRoots calls, the
// frame's end takes five: one to open, three to build, one to swap.
bool World::EndFramePart() {
    if (!endingFrame) return false;
    if (frameLoad) {
        // LoadPart has already logged these, so they are dropped here.
        std::vector<std::string> errors;
        if (LoadPart(*frameLoad, errors)) return true;
        frameLoad.reset();
    } else {
        if (!pendingDestroy.empty()) {
            // Taken out as a batch, so that a Destroy called from an OnDisable during the loop
            // joins the emptied list and waits for the next frame's end. An entry may already be
            // dead when an ancestor earlier in the batch took it along.
            auto batch = std::move(pendingDestroy);
            pendingDestroy.clear();
            for (auto& o : batch)
                if (o.Alive()) DestroyNow(o.Raw());
        }
        if (pendingSceneLoad) {
            const int index = *pendingSceneLoad;
            // Cleared before the load starts, so a request made while the load is in parts is kept
            // for the next frame's end.
            pendingSceneLoad.reset();
            std::vector<std::string> errors;
            frameLoad = BeginLoad(index, errors);
            // Null means the list has no such scene; the frame then ends normally and the current
            // scene stays.
            if (frameLoad) return true;
        }
    }
    // One write for every settings change of the frame.
    prefs->Flush();
    endingFrame = false;
    return false;
}

double World::QuietFor() const {
    // A load in parts is covered by endingFrame, which stays set until that load is done.
    if (!pendingStarts.empty() || !pendingDestroy.empty() || pendingSceneLoad || endingFrame) return 0.0;
    double quiet = FrameSystem::kForever;
    for (const auto& entry : systems) quiet = std::min(quiet, entry.second->QuietFor());
    // A system may report a negative time, which counts as zero.
    return std::max(quiet, 0.0);
}

void World::RunStarts() {
    std::vector<Ref<Component>> batch;
    // Swapping leaves an empty queue, so components that become active during these Start calls
    // get theirs in the next frame.
    batch.swap(pendingStarts);
    for (auto& ref : batch) {
        if (!ref.Alive()) continue;
        Component* c = ref.Raw();
        // A component hidden before its first frame is queued again when it is shown again.
        if (c->started || !c->gameObject->ActiveInHierarchy()) continue;
        // Set before the call, so a Start that throws is not tried again, and a component queued
        // twice by hiding and showing is started once.
        c->started = true;
        Guard(c, "Start", [c] { c->Start(); });
    }
}

namespace {

// Runs `fn`; what escapes it is logged as an error in `describe()` (asked only then) and `what`.
template <typename Describe>
bool RunGuarded(const Describe& describe, const char* what, const std::function<void()>& fn) {
    // The description is built after the failure, so it must cope with an object that the work
    // itself has destroyed.
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Log::Error("Error in " + describe() + " " + what + ": " + e.what());
    } catch (...) {
        Log::Error("Error in " + describe() + " " + what + ": unknown error");
    }
    return false;
}

}  // namespace

bool World::Guard(const Component* component, const char* what, const std::function<void()>& fn) {
    // Held before the call: the work may destroy the component (a scene load) and then fail.
    const LifeRecordPtr life = component ? component->Life() : nullptr;
    // Fetched beforehand like the life record, because the component cannot be asked once it is
    // gone.
    const ComponentType* type = component ? component->Type() : nullptr;
    // A living component describes itself; a dead one is named from its record and type, as in
    // "Door (Opener)", and a null one gives "? (?)".
    auto describe = [&] {
        if (life && life->alive) return component->Describe();
        return (life ? life->name : std::string("?")) + " (" + (type ? type->name : std::string("?")) + ")";
    };
    return RunGuarded(describe, what, fn);
}

// Uses the full path while the object lives, and only the recorded name once it is gone, since the
// path needs the object itself.
bool World::Guard(const GameObject* object, const char* what, const std::function<void()>& fn) {
    const LifeRecordPtr life = object ? object->Life() : nullptr;
    auto describe = [&] {
        if (life && life->alive) return object->Path();
        return life ? life->name : std::string("?");
    };
    return RunGuarded(describe, what, fn);
}

void World::ActivateComponent(Component& c) {
    // A hook may replace the scene and so free the component; the reference tells.
    Ref<Component> alive(&c);
    if (!c.awoken) {
        // Set before the hook, so Awake runs at most once even if it throws or leads back here.
        c.awoken = true;
        Guard(&c, "Awake", [&c] { c.Awake(); });
        if (!alive.Alive()) return;
    }
    // Awake may have hidden its own object; OnEnable then waits until it is shown again. The flag
    // also makes a repeated call harmless for a component already enabled.
    if (c.enabledCalled || !c.gameObject->ActiveInHierarchy()) return;
    c.enabledCalled = true;
    Guard(&c, "OnEnable", [&c] { c.OnEnable(); });
    // A component that has started before gets OnEnable again on being shown, but no second Start.
    // If OnEnable hid the object, RunStarts skips the entry.
    if (alive.Alive() && !c.started) pendingStarts.push_back(alive);
}

// Pre-order walk: an object's own components come before its children. Components already enabled
// are passed over by ActivateComponent, so walking a partly awake subtree is fine.
void World::AwakeSubtree(GameObject& object) {
    if (!object.ActiveInHierarchy()) return;
    Ref<GameObject> self(&object);
    // Index loops: hooks may add components or children while we walk.
    for (std::size_t i = 0; i < object.components.size(); ++i) {
        ActivateComponent(*object.components[i]);
        // A hook may have freed or hidden this object; the rest of the walk then has nothing valid
        // or visible to work on.
        if (!self.Alive() || !object.ActiveInHierarchy()) return;
    }
    for (std::size_t i = 0; i < object.children.size(); ++i) {
        GameObject* child = object.children[i].get();
        // A child with its own flag off is skipped with its whole subtree, whose Awake waits until
        // it is shown.
        if (child->activeSelf) AwakeSubtree(*child);
        if (!self.Alive() || !object.ActiveInHierarchy()) return;
    }
}

void World::OnShownChanged(GameObject& object, bool shown) {
    if (shown) {
        AwakeSubtree(object);
        return;
    }
    // The subtree just became hidden: every object in it that has its own flag set along the
    // way was shown a moment ago.
    std::vector<Ref<GameObject>> hidden;
    // The list is complete before any hook runs, so changes hooks make to the tree do not alter
    // who is told.
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        hidden.emplace_back(&o);
        for (auto& child : o.children)
            if (child->activeSelf) collect(*child);
    };
    collect(object);
    // References, index loops: an OnDisable may add components or replace the scene.
    for (const auto& ref : hidden) {
        for (std::size_t i = 0; ref.Alive() && i < ref.Raw()->components.size(); ++i) {
            Component* raw = ref.Raw()->components[i].get();
            // Pairs the hooks: a component that never got OnEnable gets no OnDisable. Clearing the
            // flag before the call keeps a nested hide from running it twice.
            if (!raw->enabledCalled) continue;
            raw->enabledCalled = false;
            Guard(raw, "OnDisable", [raw] { raw->OnDisable(); });
        }
        if (!ref.Alive()) continue;
        // Systems hear of an object after its components' OnDisable, and not at all if one of
        // those freed it.
        for (auto& [phase, s] : systems) s->OnHidden(*ref.Raw());
    }
}

// Only links the object into the tree; callers run the hooks afterwards.
GameObject* World::Adopt(std::unique_ptr<GameObject> object, Transform* parent) {
    GameObject* raw = object.get();
    if (parent) {
        raw->parent = parent->gameObject;
        parent->gameObject->children.push_back(std::move(object));
    } else {
        AttachRoot(std::move(object));
    }
    return raw;
}

GameObject* World::CreateObject(const std::string& name, Transform* parent) {
    return Adopt(std::make_unique<GameObject>(this, name), parent);
}

// Leaves the copy asleep, so that callers can finish setting it up before Awake.
GameObject* World::PlaceClone(const GameObject& original, Transform* parent) {
    return Adopt(Cloner::Clone(original, *this), parent);
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
    GameObject* raw = PlaceClone(original, parent);
    if (raw->ActiveInHierarchy()) AwakeSubtree(*raw);
    return raw;
}

GameObject* World::Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
    GameObject* raw = PlaceClone(original, parent);
    // The pose is in world space, so it is set once the parent is known, and before Awake so that
    // hooks see the final place.
    raw->transform.SetPosition(position);
    raw->transform.SetRotation(rotation);
    if (raw->ActiveInHierarchy()) AwakeSubtree(*raw);
    return raw;
}

void World::Destroy(GameObject* object) {
    // The flag keeps a second request from queueing the object twice. Until the frame's end it
    // stays in the tree and can still be found.
    if (!object || object->pendingDestroy) return;
    object->pendingDestroy = true;
    pendingDestroy.emplace_back(object);
}

void World::DestroyNow(GameObject* object) {
    Ref<GameObject> ref(object);
    // Hooks run first, on an intact tree; the systems are told next, and only then is the object
    // unlinked and freed.
    if (object->ActiveInHierarchy()) OnShownChanged(*object, false);
    // An OnDisable may have replaced the scene and freed the object already.
    if (!ref.Alive()) return;
    std::function<void(GameObject&)> notify = [&](GameObject& o) {
        for (auto& [phase, s] : systems) s->OnDestroyed(o);
        for (auto& child : o.children) notify(*child);
    };
    notify(*object);
    // Read after the hooks, as one of them may have moved the object to another parent. Erasing
    // the owning pointer frees the whole subtree.
    if (GameObject* p = object->parent) {
        auto& siblings = p->children;
        siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                      [&](const std::unique_ptr<GameObject>& c) { return c.get() == object; }),
                       siblings.end());
    } else {
        // The returned owner is dropped here, which destroys the object.
        DetachRoot(object);
    }
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    while (object->parent) object = object->parent;
    // UnloadScene looks at this flag on roots only, which is why the mark goes to the topmost
    // ancestor.
    object->survivesSceneLoad = true;
}

namespace {

// Depth-first over shown objects only, so a hidden namesake does not hide a shown one.
GameObject* FindShown(const std::vector<GameObject*>& candidates, const std::vector<std::string>& parts,
                      std::size_t depth) {
    for (GameObject* c : candidates) {
        // Checking each object's own flag is enough, since its ancestors passed the same check on
        // the way down.
        if (c->name != parts[depth] || !c->ActiveSelf()) continue;
        if (depth + 1 == parts.size()) return c;
        std::vector<GameObject*> children;
        for (std::size_t i = 0; i < c->ChildCount(); ++i) children.push_back(c->Child(i));
        // When the rest of the path is not below this object, the loop goes on to the next sibling
        // of the same name.
        if (GameObject* found = FindShown(children, parts, depth + 1)) return found;
    }
    return nullptr;
}

}  // namespace

GameObject* World::Find(const std::string& path) const {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t slash = path.find('/', start);
        // "Room/Door" is cut at 4 into "Room", then from 5 into "Door". An empty path still gives
        // one empty part, so the search has a first part to compare; a leading slash gives an
        // empty first name.
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return FindShown(Roots(), parts, 0);
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> out;
    out.reserve(roots.size());
    for (const auto& r : roots) out.push_back(r.get());
    return out;
}

void World::AttachRoot(std::unique_ptr<GameObject> object) {
    object->parent = nullptr;
    object->inWorld = true;
    roots.push_back(std::move(object));
}

std::unique_ptr<GameObject> World::DetachRoot(GameObject* object) {
    for (auto it = roots.begin(); it != roots.end(); ++it)
        if (it->get() == object) {
            // Ownership is moved out first, so the erase removes an empty pointer and the object
            // lives on with the caller.
            auto owned = std::move(*it);
            roots.erase(it);
            return owned;
        }
    return nullptr;
}

std::size_t World::RootIndex(const GameObject* object) const {
    for (std::size_t i = 0; i < roots.size(); ++i)
        if (roots[i].get() == object) return i;
    // An object that is not a root also gives 0, so callers must pass a root.
    return 0;
}

// There is one slot, so the last request in a frame wins.
void World::LoadScene(int buildIndex) { pendingSceneLoad = buildIndex; }

std::vector<std::string> World::LoadSceneNow(int buildIndex) {
    if (replacingScene) {
        // Asked from a hook while a scene is being swapped: it follows at the end of the frame.
        LoadScene(buildIndex);
        // No errors here means the load is queued, not that it has succeeded.
        return {};
    }
    // A frame's end still in parts comes first, as its load was asked for first.
    if (frameLoad) FinishFrame();
    std::vector<std::string> errors;
    std::unique_ptr<SceneLoad> load = BeginLoad(buildIndex, errors);
    return RunLoad(std::move(load), std::move(errors));
}

std::vector<std::string> World::LoadSceneFileNow(const std::string& file) {
    if (replacingScene) {
        // The pending slot holds a build index only, so a load by file cannot be put off and is
        // refused.
        std::string err = "cannot open " + file + " while another scene is being opened";
        Log::Error(err);
        return {err};
    }
    if (frameLoad) FinishFrame();
    return RunLoad(BeginLoad(file, sceneList->IndexOfFile(file, options.assetsDir)));
}

std::unique_ptr<World::SceneLoad> World::BeginLoad(int buildIndex, std::vector<std::string>& errors) {
    const SceneList::Entry* entry = sceneList->At(buildIndex);
    if (!entry) {
        std::string err = "no scene with build index " + std::to_string(buildIndex);
        Log::Error(err);
        errors.push_back(err);
        return nullptr;
    }
    return BeginLoad(options.assetsDir + "/" + entry->file, buildIndex);
}

namespace {

// Runs a part of a scene's load; whatever a broken file trips over is its error, and the running
// scene stays.
void GuardLoad(const std::string& file, AssetStore& assets, std::optional<SceneLoader::Result>& built,
               const std::function<void()>& part) {
    try {
        part();
    } catch (const std::exception& e) {
        // Has the asset store abandon the scene being loaded, then stores a result without roots
        // and with one error, such as "a.json: cannot be loaded: ...". LoadPart reports it like an
        // error from the loader.
        assets.AbortScene();
        built = SceneLoader::Result{
            "", {}, {std::filesystem::path(file).filename().string() + ": cannot be loaded: " + e.what()}};
    }
}

}  // namespace

// Never null: if reading fails, the returned load already holds its error, which the next LoadPart
// reports.
std::unique_ptr<World::SceneLoad> World::BeginLoad(const std::string& file, int buildIndex) {
    auto load = std::unique_ptr<SceneLoad>(new SceneLoad{SceneLoader(*this), file, buildIndex, std::nullopt});
    GuardLoad(file, *assets, load->built, [&] { load->loader.BeginFile(file); });
    return load;
}

bool World::LoadPart(SceneLoad& load, std::vector<std::string>& errors) {
    if (!load.built) {
        GuardLoad(load.file, *assets, load.built, [&] {
            if (!load.loader.BuildRoots(kSceneRootsPerPart)) load.built = load.loader.Finish();
        });
        // The swap is a part of its own.
        return true;
    }
    SceneLoader::Result result = std::move(*load.built);
    // Nothing of the running scene has been touched yet, so returning here leaves it as it was.
    if (!result.errors.empty()) {
        for (const auto& e : result.errors) Log::Error(e);
        errors = result.errors;
        return false;
    }
    // Lowers the flag on every way out, exceptions included. It is raised before the unload
    // because OnDisable hooks may ask for a scene, and it still holds during onSceneLoaded, so
    // LoadSceneNow called there is queued.
    struct Replacing {
        bool& flag;
        explicit Replacing(bool& f) : flag(f) { flag = true; }
        ~Replacing() { flag = false; }
    } replacing(replacingScene);
    // The old objects are gone before the asset store commits the new scene and before any new
    // object wakes.
    UnloadScene();
    assets->CommitScene();
    // Set before the new objects wake, so their Awake already sees the scene they belong to.
    activeSceneIndex = load.buildIndex;
    activeSceneName = result.name;
    activeScenePath = load.buildIndex >= 0 ? sceneList->At(load.buildIndex)->path : "";
    AdoptLoadedRoots(std::move(result.roots));
    if (onSceneLoaded) onSceneLoaded();
    return false;
}

// Without a load, the errors collected by BeginLoad are passed straight back.
std::vector<std::string> World::RunLoad(std::unique_ptr<SceneLoad> load, std::vector<std::string> errors) {
    if (load)
        while (LoadPart(*load, errors)) {
        }
    return errors;
}

void World::AdoptLoadedRoots(std::vector<std::unique_ptr<GameObject>> loaded) {
    std::vector<Ref<GameObject>> added;
    // Every root is attached before the first Awake, so a hook can find roots that come later in
    // the file. The references cover roots that an earlier hook destroyed.
    for (auto& r : loaded) {
        added.emplace_back(r.get());
        AttachRoot(std::move(r));
    }
    for (const auto& r : added)
        if (r.Alive() && r.Raw()->ActiveInHierarchy()) AwakeSubtree(*r.Raw());
}

void World::UnloadScene() {
    std::vector<Ref<GameObject>> leaving;
    for (auto& r : roots)
        if (!r->survivesSceneLoad) leaving.emplace_back(r.get());
    // OnDisable runs for all leaving roots before any system is told of a destruction, so hooks
    // still find the other leaving objects in place.
    for (const auto& r : leaving)
        if (r.Alive() && r.Raw()->ActiveInHierarchy()) OnShownChanged(*r.Raw(), false);
    std::function<void(GameObject&)> notify = [&](GameObject& o) {
        for (auto& [phase, s] : systems) s->OnDestroyed(o);
        for (auto& child : o.children) notify(*child);
    };
    for (const auto& r : leaving)
        if (r.Alive()) notify(*r.Raw());
    roots.erase(std::remove_if(roots.begin(), roots.end(),
                               [](const std::unique_ptr<GameObject>& r) { return !r->survivesSceneLoad; }),
                roots.end());
    // Surviving objects queued for destruction keep their place; entries freed with the scene are
    // dropped.
    std::erase_if(pendingDestroy, [](const Ref<GameObject>& o) { return !o.Alive(); });
}

}  // namespace Engine
