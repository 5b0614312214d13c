/*
 * Turns a scene document or a template entry into trees of game objects handed to the caller. A
 * scene load runs Begin, then BuildRoots until it returns false, then Finish; the whole-file calls
 * are that sequence in one go. BuildObject and ApplyEntry call each other down the tree while the
 * LoadContext carries the current position, the errors and the references put off, since a path
 * may name an object further down the file. An error seldom ends the walk, so one load can report
 * many, but a single one makes Finish drop the roots.
 */
#include "engine/serial/SceneLoader.h"

#include "engine/assets/AssetStore.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPaths.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/serial/FieldCodec.h"
#include "engine/serial/FieldPathGuard.h"
#include "engine/serial/JsonReader.h"
#include "engine/serial/LoadContext.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>

namespace Engine {

namespace {

const std::set<std::string> kObjectKeys = {"name",  "tag",        "active",   "position", "rotation",
                                           "scale", "components", "children", "template"};

// "./Child", "../Sibling", "." and ".." start from the object holding the reference.
bool IsRelative(const std::string& path) {
    // rfind with position 0 tests for a prefix. "./Seat" is relative, while "Car/../Seat" and
    // ".hidden" are not and are looked up from the roots.
    return path == "." || path == ".." || path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0;
}

}  // namespace

SceneLoader::SceneLoader(World& world) : world(world) {}

SceneLoader::~SceneLoader() = default;

SceneLoader::Result SceneLoader::LoadFile(const std::string& path) {
    BeginFile(path);
    while (BuildRoots(SIZE_MAX)) {
    }
    return Finish();
}

SceneLoader::Result SceneLoader::LoadText(const std::string& text, const std::string& label) {
    nlohmann::json doc;
    if (std::string error; !JsonReader::Parse(text, doc, error)) return Result{"", {}, {label + ": " + error}};
    return LoadJson(doc, label);
}

SceneLoader::Result SceneLoader::LoadJson(const nlohmann::json& doc, const std::string& label) {
    Begin(doc, label);
    while (BuildRoots(SIZE_MAX)) {
    }
    return Finish();
}

// The parsed document is kept in ownDocument because Begin stores only a pointer to it, and
// BuildRoots reads through that pointer in later calls. Error lines show the file name without its
// folders: "levels/park.json" becomes "park.json".
void SceneLoader::BeginFile(const std::string& path) {
    const std::string fileLabel = std::filesystem::path(path).filename().string();
    ownDocument = nlohmann::json();
    std::ifstream in(path);
    std::string error;
    if (!in)
        error = "cannot read file " + path;
    else if (JsonReader::Parse(in, ownDocument, error))
        return Begin(ownDocument, fileLabel);
    // With no document set, BuildRoots returns false at once and Finish just hands over this
    // error, so a caller can run the usual sequence without checking here first.
    label = fileLabel;
    document = nullptr;
    result = Result{"", {}, {fileLabel + ": " + error}};
}

void SceneLoader::Begin(const nlohmann::json& doc, const std::string& fileLabel) {
    label = fileLabel;
    document = nullptr;
    context.reset();
    nextRoot = 0;
    result = Result{};
    // A failed head check leaves document null before BeginScene is reached, so Finish has no
    // scene to abort and returns only the errors.
    auto fail = [&](const std::string& msg) { result.errors.push_back(label + ": " + msg); };
    if (!doc.is_object()) return fail("a scene file holds one JSON object");
    if (!doc.contains("format") || doc["format"] != "lumopark-scene")
        return fail("format: expected \"lumopark-scene\"");
    // The integer test is needed because 1.0 equals 1 in this JSON library; a version written as
    // 1.0 is refused.
    if (!doc.contains("version") || !doc["version"].is_number_integer() || doc["version"] != 1)
        return fail("version: only version 1 is known");
    if (!doc.contains("name") || !doc["name"].is_string()) return fail("name: missing or not a string");
    if (!doc.contains("objects") || !doc["objects"].is_array()) return fail("objects: missing or not a list");
    for (const char* section : {"assets", "templates"})
        if (doc.contains(section) && !doc[section].is_object())
            return fail(std::string(section) + ": must be an object of named entries");
    for (const auto& [key, value] : doc.items())
        if (key != "format" && key != "version" && key != "name" && key != "objects" && key != "assets" &&
            key != "templates")
            result.errors.push_back(label + ": unknown key \"" + key + "\"");
    result.name = doc["name"].get<std::string>();

    AssetStore& assets = world.Assets();
    // The store must have the scene's assets and templates before the first BuildObject call,
    // which looks templates up there. A missing section is passed as an empty object.
    assets.BeginScene(doc.value("assets", nlohmann::json::object()), doc.value("templates", nlohmann::json::object()),
                      label);
    // Set last and together: a non-null document tells BuildRoots and Finish that context exists.
    context = std::make_unique<LoadContext>(label, assets);
    document = &doc;
}

// The count limits entries tried, not objects made, so a bad entry uses up a place too. With five
// entries and a count of 2, nextRoot goes 2, 4, 5 and the calls return true, true, false.
bool SceneLoader::BuildRoots(std::size_t count) {
    if (!document) return false;
    const nlohmann::json& objects = (*document)["objects"];
    for (; count > 0 && nextRoot < objects.size(); --count)
        if (auto obj = BuildObject(objects[nextRoot++], "", *context)) result.roots.push_back(std::move(obj));
    return nextRoot < objects.size();
}

SceneLoader::Result SceneLoader::Finish() {
    if (document) {
        std::vector<GameObject*> roots;
        for (auto& r : result.roots) roots.push_back(r.get());
        // All roots exist by now, so a path may point forward or back in the file. This runs
        // before any root is dropped, since the pending references hold raw pointers to objects in
        // these trees.
        ResolveRefs(*context, roots, nullptr);
        result.errors.insert(result.errors.end(), context->errors.begin(), context->errors.end());
        if (!result.errors.empty()) {
            world.Assets().AbortScene();
            result.roots.clear();
        }
    }
    document = nullptr;
    context.reset();
    ownDocument = nlohmann::json();
    return std::move(result);
}

std::unique_ptr<GameObject> SceneLoader::BuildTemplate(const nlohmann::json& object, const std::string& label,
                                                       std::vector<std::string>& errors) {
    // A context of its own keeps the template's errors, nesting depth and pending references apart
    // from those of a scene load under way.
    LoadContext ctx(label, world.Assets());
    auto root = BuildObject(object, "", ctx);
    if (root) ResolveRefs(ctx, {root.get()}, root.get());
    errors.insert(errors.end(), ctx.errors.begin(), ctx.errors.end());
    if (!ctx.errors.empty()) return nullptr;
    return root;
}

std::unique_ptr<GameObject> SceneLoader::BuildObject(const nlohmann::json& j, const std::string& parentPath,
                                                     LoadContext& ctx) {
    ctx.objectPath = parentPath;
    ctx.fieldPath.clear();
    if (!j.is_object()) {
        ctx.Error("an object entry must be a JSON object, got " + JsonTypeName(j));
        return nullptr;
    }
    if (!j.contains("name") || !j["name"].is_string()) {
        ctx.Error("object entry without a \"name\" string");
        return nullptr;
    }
    const std::string name = j["name"].get<std::string>();
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    ctx.objectPath = path;

    std::unique_ptr<GameObject> obj;
    bool fromTemplate = false;
    if (j.contains("template")) {
        if (!j["template"].is_string()) {
            ctx.Error("template: expected a template name");
            return nullptr;
        }
        std::string error;
        GameObject* tmpl = ctx.assets.Template(j["template"].get<std::string>(), &error);
        ctx.objectPath = path;
        if (!tmpl) {
            ctx.Error(error);
            return nullptr;
        }
        obj = Cloner::Clone(*tmpl, world);
        obj->name = name;
        obj->life->name = name;
        fromTemplate = true;
    } else {
        obj = std::make_unique<GameObject>(&world, name);
    }
    // Errors inside the entry do not turn the result into null: the object stays in the tree, so a
    // holder kept for a reference is still alive when ResolveRefs runs.
    ApplyEntry(*obj, j, fromTemplate, ctx);
    return obj;
}

// A key that is absent leaves the object's value alone, which is what lets a template copy keep
// its own. The function also runs on existing children of a copy, where "name" only serves to find
// the child.
void SceneLoader::ApplyEntry(GameObject& obj, const nlohmann::json& j, bool fromTemplate, LoadContext& ctx) {
    // Copied because the recursion below overwrites ctx.objectPath; it is put back from here after
    // each child.
    const std::string path = ctx.objectPath;
    for (const auto& [key, value] : j.items())
        if (!kObjectKeys.count(key)) ctx.Error("unknown key \"" + key + "\"");
    if (j.contains("tag")) {
        FieldPathGuard g(ctx, "tag");
        FieldCodec<std::string>::Load(j["tag"], obj.tag, ctx);
    }
    if (j.contains("active")) {
        FieldPathGuard g(ctx, "active");
        FieldCodec<bool>::Load(j["active"], obj.activeSelf, ctx);
    }
    if (j.contains("position")) {
        FieldPathGuard g(ctx, "position");
        FieldCodec<glm::vec3>::Load(j["position"], obj.transform.localPosition, ctx);
    }
    if (j.contains("rotation")) {
        FieldPathGuard g(ctx, "rotation");
        FieldCodec<glm::quat>::Load(j["rotation"], obj.transform.localRotation, ctx);
    }
    if (j.contains("scale")) {
        FieldPathGuard g(ctx, "scale");
        FieldCodec<glm::vec3>::Load(j["scale"], obj.transform.localScale, ctx);
    }
    if (j.contains("components")) {
        if (!j["components"].is_array())
            ctx.Error("components: expected a list");
        else
            ApplyComponents(obj, j["components"], ctx);
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) {
            ctx.Error("children: expected a list");
            return;
        }
        // The loader recurses once per level, so nesting is bounded well inside the stack.
        if (ctx.depth >= kMaxNesting) {
            ctx.Error("children: objects nest more than " + std::to_string(kMaxNesting) + " levels deep");
            return;
        }
        // Lists at depth 0 to 63 are read and one at depth 64 is refused. The early returns above
        // come before the increment, so it is matched by the decrement after the loop.
        ++ctx.depth;
        // Objects an entry of this list already made or edited: a second entry editing one would
        // load its fields over references the first left waiting, so it is refused.
        std::set<const GameObject*> listed;
        for (const auto& childEntry : j["children"]) {
            // In a template copy, a plain entry naming an existing child edits that child.
            if (fromTemplate && childEntry.is_object() && !childEntry.contains("template") &&
                childEntry.contains("name") && childEntry["name"].is_string()) {
                Transform* existing = obj.transform.Find(childEntry["name"].get<std::string>());
                if (existing && existing->Parent() == &obj.transform) {
                    if (!listed.insert(existing->gameObject).second) {
                        ctx.Error("children: two entries edit the child \"" + existing->Name() +
                                  "\"; give its fields in one entry");
                        continue;
                    }
                    ctx.objectPath = path + "/" + existing->Name();
                    ApplyEntry(*existing->gameObject, childEntry, true, ctx);
                    ctx.objectPath = path;
                    continue;
                }
            }
            auto child = BuildObject(childEntry, path, ctx);
            ctx.objectPath = path;
            if (!child) continue;
            child->parent = &obj;
            // A child made here also counts as listed, so a later plain entry in a template copy
            // that finds it by name is refused. In an object not made from a template, two entries
            // of one name become two children.
            listed.insert(child.get());
            obj.children.push_back(std::move(child));
        }
        --ctx.depth;
    }
}

void SceneLoader::ApplyComponents(GameObject& obj, const nlohmann::json& list, LoadContext& ctx) {
    // Holds the components an entry has already claimed. If a copy has two BoxColliders, the first
    // BoxCollider entry edits the first, the second edits the second, and a third finds none left
    // and adds one.
    std::set<Component*> edited;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& entry = list[i];
        ctx.fieldPath = "components[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            ctx.Error("a component entry needs a \"type\" name");
            continue;
        }
        const std::string typeName = entry["type"].get<std::string>();
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (!type) {
            ctx.Error("unknown component type \"" + typeName + "\"");
            continue;
        }
        // A template copy's own component of this type is edited, one entry per component.
        Component* target = nullptr;
        for (const auto& c : obj.components)
            if (c->Type() == type && !edited.count(c.get())) {
                target = c.get();
                break;
            }
        if (!target) target = obj.AddComponent(ComponentRegistry::Create(typeName));
        edited.insert(target);
        ctx.fieldPath.clear();
        // DeferRef stores this holder with each reference, and ResolveRefs starts "./" paths from
        // it.
        ctx.holder = &obj;
        for (const auto& [key, value] : entry.items()) {
            if (key == "type") continue;
            const FieldInfo* field = type->FindField(key);
            if (!field) {
                ctx.fieldPath = typeName + "." + key;
                ctx.Error("unknown field");
                ctx.fieldPath.clear();
                continue;
            }
            FieldPathGuard g(ctx, typeName + ".");
            field->load(*target, value, ctx);
        }
        ctx.holder = nullptr;
    }
    ctx.fieldPath.clear();
}

// Errors use the position saved in each reference, because ctx has moved past the field by the
// time this runs.
void SceneLoader::ResolveRefs(LoadContext& ctx, const std::vector<GameObject*>& roots, GameObject* templateRoot) {
    for (auto& ref : ctx.pendingRefs) {
        GameObject* found = nullptr;
        // Relative paths start at the holder in scenes and templates alike; for other paths
        // templateRoot decides. A relative reference without a holder counts as naming no object.
        if (IsRelative(ref.path)) {
            found = ref.holder ? ObjectPaths::ResolveBelow(*ref.holder, ref.path) : nullptr;
        } else if (templateRoot) {
            found = ObjectPaths::ResolveBelow(*templateRoot, ref.path);
        } else {
            found = ObjectPaths::Resolve(roots, ref.path);
        }
        if (!found) {
            ctx.errors.push_back(ref.where + ": reference \"" + ref.path + "\" names no object");
            continue;
        }
        std::string error = ref.bind(found);
        if (!error.empty()) ctx.errors.push_back(ref.where + ": reference \"" + ref.path + "\": " + error);
    }
    ctx.pendingRefs.clear();
}

}  // namespace Engine
