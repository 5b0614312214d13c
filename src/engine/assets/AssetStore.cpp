/*
 * Finds assets and templates by name, loads them on first use and keeps the results. A look-up
 * asks VisibleScope for the scene's own sections first and falls back to files; BeginScene, then
 * CommitScene or AbortScene, decide which scene that is. While `buildingShared` is above zero the
 * scene is hidden, so file data depends on files alone. Templates go through SceneLoader, which
 * can come back to this store for nested ones, and `building` tracks that chain. ReadTemplate does
 * the file reading early, and Template later picks up the document it kept.
 */
#include "engine/assets/AssetStore.h"

#include "engine/scene/GameObject.h"
#include "engine/serial/JsonReader.h"
#include "engine/serial/SceneLoader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace Engine {

namespace {

// Cuts at the first slash only, so "sprite/ui/Button" gives kind "sprite" and name "ui/Button".
// With either side empty it returns false and leaves both outputs alone.
bool SplitReference(const std::string& reference, std::string& kind, std::string& name) {
    auto slash = reference.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == reference.size()) return false;
    kind = reference.substr(0, slash);
    name = reference.substr(slash + 1);
    return true;
}

// Counts one level of nesting for as long as it lives, however the scope is left.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : depth(depth) { ++depth; }
    ~DepthGuard() { --depth; }
    // A copy would lower the counter a second time when it is destroyed.
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth;
};

// Names become file paths below the assets folder, so they may not climb out of it.
bool SafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '/' || c == ' '))
            return false;
    // Dots are allowed characters, so each part between slashes is checked as well: "ui/Panel"
    // passes, while "ui/../x" and "ui//x" fail.
    std::size_t start = 0;
    for (;;) {
        std::size_t slash = name.find('/', start);
        const std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    if (JsonReader::Parse(in, out, error)) return true;
    error = std::filesystem::path(path).filename().string() + ": " + error;
    return false;
}

}  // namespace

// `world` is not owned, and BuildTemplate dereferences it, so it must be set and alive whenever a
// template is built.
AssetStore::AssetStore(std::string root, World* world) : root(std::move(root)), world(world) {}

// Defined here because destroying the stored templates needs the complete GameObject type, which
// the header only declares.
AssetStore::~AssetStore() = default;

// The table is created on first use and shared by all stores, so kinds can be registered before
// any store exists.
std::map<std::string, AssetKind>& AssetStore::Kinds() {
    static std::map<std::string, AssetKind> kinds;
    return kinds;
}

void AssetStore::RegisterKind(AssetKind kind) {
    std::string name = kind.name;
    Kinds()[name] = std::move(kind);
}

const AssetKind* AssetStore::FindKind(const std::string& name) {
    auto it = Kinds().find(name);
    return it == Kinds().end() ? nullptr : &it->second;
}

// Scans in name order, so if two kinds produce the same type, the first name wins.
const AssetKind* AssetStore::FindKind(std::type_index type) {
    for (const auto& [name, kind] : Kinds())
        if (kind.type == type) return &kind;
    return nullptr;
}

// Null has two meanings here: with `error` empty the scene does not define the asset, and with
// `error` set it does but loading failed. GetAny relies on the difference.
std::shared_ptr<Asset> AssetStore::LoadFromScope(Scope& scope, const AssetKind& kind, const std::string& name,
                                                 std::string& error) {
    const std::string key = kind.name + "/" + name;
    if (auto it = scope.loaded.find(key); it != scope.loaded.end()) return it->second;
    if (!scope.assets.contains(key)) return nullptr;
    AssetSource src{kind.name, name, "", &scope.assets[key]};
    auto asset = kind.load(src, *this, error);
    if (!asset) {
        error = scope.fileLabel + ": assets: " + key + ": " + error;
        return nullptr;
    }
    asset->assetName = key;
    scope.loaded[key] = asset;
    return asset;
}

std::shared_ptr<Asset> AssetStore::GetAny(const std::string& reference, std::type_index type, std::string& error) {
    std::string kindName, name;
    if (!SplitReference(reference, kindName, name)) {
        error = "asset reference \"" + reference + "\" is not of the form kind/name";
        return nullptr;
    }
    if (!SafeName(name)) {
        error = "asset reference \"" + reference + "\": names are letters, digits, \"_-. \" and \"/\" folders";
        return nullptr;
    }
    const AssetKind* kind = FindKind(kindName);
    if (!kind) {
        error = "asset reference \"" + reference + "\": unknown asset kind \"" + kindName + "\"";
        return nullptr;
    }
    // Get casts the result to T without a check of its own, so a mismatch has to be stopped here.
    if (kind->type != type) {
        error = "asset reference \"" + reference + "\" is of the wrong kind for this field";
        return nullptr;
    }
    if (Scope* scope = VisibleScope()) {
        auto a = LoadFromScope(*scope, *kind, name, error);
        // A broken scene asset is reported rather than replaced by a file of the same name. This
        // test needs `error` to be empty on entry, as Get and Inline ensure with a fresh string.
        if (a || !error.empty()) return a;
    }
    return LoadFileAsset(*kind, name, reference, error);
}

std::shared_ptr<Asset> AssetStore::LoadFileAsset(const AssetKind& kind, const std::string& name,
                                                 const std::string& reference, std::string& error) {
    // Only successes are kept, so a failed asset is tried again at the next look-up.
    if (auto it = fileAssets.find(reference); it != fileAssets.end()) return it->second;
    const std::string file = root + "/" + kind.folder + "/" + name + kind.extension;
    if (!std::filesystem::exists(file) && !(kind.listed && kind.listed(file))) {
        error = "asset \"" + reference + "\" not found (looked for " + file + ")";
        return nullptr;
    }
    nlohmann::json parsed;
    AssetSource src{kind.name, name, file, nullptr};
    if (kind.extension == ".json") {
        if (!ReadJsonFile(file, parsed, error)) return nullptr;
        // `parsed` is a local, so the pointer in `src` is valid only until this method returns.
        src.json = &parsed;
    }
    std::shared_ptr<Asset> asset;
    {
        // Anything the loader looks up in turn must come from files too, because the result
        // outlives the scene. The guard ends with this block, also when the loader throws.
        DepthGuard shared(buildingShared);
        asset = kind.load(src, *this, error);
    }
    if (!asset) {
        error = std::filesystem::path(file).filename().string() + ": " + error;
        return nullptr;
    }
    asset->assetName = reference;
    fileAssets[reference] = asset;
    return asset;
}

void AssetStore::ReadAhead() const {
    for (const auto& [name, kind] : Kinds())
        if (kind.readAhead) kind.readAhead(root + "/" + kind.folder);
}

void AssetStore::ForEachFileAsset(const std::string& kind, const std::function<void(Asset&)>& visit) const {
    // The slash keeps "sound" from matching a kind such as "soundbank". The map is sorted, so the
    // matching keys are adjacent and the loop can stop at the first other one.
    const std::string prefix = kind + "/";
    for (auto it = fileAssets.lower_bound(prefix); it != fileAssets.end() && it->first.starts_with(prefix); ++it)
        visit(*it->second);
}

// Nothing is cached: each call builds a new asset, and the name it gets is shared by all inline
// assets of the kind.
std::shared_ptr<Asset> AssetStore::InlineAny(const nlohmann::json& j, std::type_index type, std::string& error) {
    const AssetKind* kind = FindKind(type);
    if (!kind) {
        error = "this field's asset kind cannot be written inline";
        return nullptr;
    }
    AssetSource src{kind->name, "", "", &j};
    auto asset = kind->load(src, *this, error);
    if (asset) asset->assetName = kind->name + "/(inline)";
    return asset;
}

GameObject* AssetStore::BuildTemplate(const nlohmann::json& object, const std::string& name, const std::string& label,
                                      std::map<std::string, std::unique_ptr<GameObject>>& into, std::string& error) {
    // If A uses B and B uses A, `building` holds A and B when A comes up again, and the chain ends
    // here instead of recursing without end.
    if (std::find(building.begin(), building.end(), name) != building.end()) {
        error = label + ": template \"" + name + "\" contains itself";
        return nullptr;
    }
    // Each template in a chain is built inside the one using it, so the chain is bounded like the stack.
    if (building.size() >= kMaxTemplateNesting) {
        error = label + ": templates use one another more than " + std::to_string(kMaxTemplateNesting) + " deep";
        return nullptr;
    }
    building.push_back(name);
    std::vector<std::string> errors;
    SceneLoader loader(*world);
    auto built = loader.BuildTemplate(object, label, errors);
    // Popped before the result is examined, so a failed build does not leave its name behind and
    // make the next attempt look like a cycle.
    building.pop_back();
    if (!errors.empty() || !built) {
        error = errors.empty() ? label + ": template \"" + name + "\" is empty" : errors.front();
        for (std::size_t i = 1; i < errors.size(); ++i) error += "; " + errors[i];
        return nullptr;
    }
    // `into` takes ownership; the caller gets a plain pointer that lasts as long as that map
    // entry.
    GameObject* raw = built.get();
    into[name] = std::move(built);
    return raw;
}

GameObject* AssetStore::Template(const std::string& name, std::string* errorOut) {
    std::string error;
    // Every return goes through this, so `errorOut` is also cleared on success.
    auto finish = [&](GameObject* g) {
        if (errorOut) *errorOut = error;
        return g;
    };
    if (Scope* scope = VisibleScope()) {
        if (auto it = scope->builtTemplates.find(name); it != scope->builtTemplates.end())
            return finish(it->second.get());
        if (scope->templates.contains(name))
            return finish(BuildTemplate(scope->templates[name], name, scope->fileLabel + ": templates." + name,
                                        scope->builtTemplates, error));
    }
    if (auto it = fileTemplates.find(name); it != fileTemplates.end()) return finish(it->second.get());
    // Checked only now because a scene's own template names are never turned into paths.
    if (!SafeName(name)) {
        error = "template name \"" + name + "\": names are letters, digits, \"_-. \" and \"/\" folders";
        return finish(nullptr);
    }
    nlohmann::json doc;
    if (!TemplateDocument(name, doc, error)) return finish(nullptr);
    const std::string label = name + ".json";
    if (!doc.is_object() || !doc.contains("format") || doc["format"] != "lumopark-template") {
        error = label + ": format: expected \"lumopark-template\"";
        return finish(nullptr);
    }
    if (!doc.contains("version") || !doc["version"].is_number_integer() || doc["version"] != 1) {
        error = label + ": version: only version 1 is known";
        return finish(nullptr);
    }
    if (!doc.contains("object") || !doc["object"].is_object()) {
        error = label + ": object: missing or not an object";
        return finish(nullptr);
    }
    // Held until the build has finished, so nested look-ups cannot pick up the loading scene's
    // templates or assets.
    DepthGuard shared(buildingShared);
    return finish(BuildTemplate(doc["object"], name, label, fileTemplates, error));
}

bool AssetStore::TemplateDocument(const std::string& name, nlohmann::json& doc, std::string& error) {
    if (auto it = readTemplates.find(name); it != readTemplates.end()) {
        // The kept document is handed over, not copied, so it serves one build; if that build
        // fails, the next attempt reads the file again.
        doc = std::move(it->second);
        readTemplates.erase(it);
        return true;
    }
    const std::string file = root + "/templates/" + name + ".json";
    if (!std::filesystem::exists(file)) {
        error = "template \"" + name + "\" not found (looked for " + file + ")";
        return false;
    }
    return ReadJsonFile(file, doc, error);
}

void AssetStore::ReadTemplate(const std::string& name) {
    if (fileTemplates.contains(name) || readTemplates.contains(name) || !SafeName(name)) return;
    nlohmann::json doc;
    std::string error;
    if (!TemplateDocument(name, doc, error)) return;
    // Loading these now puts them in `fileAssets`, where the later build finds them.
    LoadNamedAssets(doc);
    readTemplates[name] = std::move(doc);
}

// Walks all objects and arrays at any depth. It calls LoadFileAsset directly, so a scene asset of
// the same name is not considered, and errors are dropped.
void AssetStore::LoadNamedAssets(const nlohmann::json& j) {
    if (j.is_object())
        if (auto it = j.find("asset"); it != j.end() && it->is_string()) {
            const std::string& reference = it->get_ref<const std::string&>();
            std::string kindName, name, error;
            if (SplitReference(reference, kindName, name) && SafeName(name))
                if (const AssetKind* kind = FindKind(kindName)) LoadFileAsset(*kind, name, reference, error);
        }
    if (j.is_structured())
        for (const auto& item : j) LoadNamedAssets(item);
}

std::vector<std::string> AssetStore::TemplateFiles() const {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(root) / "templates";
    std::vector<std::string> names;
    std::error_code failed;
    // The names are cut from the paths the walk gives: fs::relative would resolve both paths
    // through the file system for each file, which is slow on the browser's.
    const std::size_t prefix = folder.generic_string().size() + 1;
    // A missing folder sets `failed` instead of throwing, and the list comes back empty.
    for (fs::recursive_directory_iterator it(folder, failed), end; !failed && it != end; it.increment(failed)) {
        if (!it->is_regular_file(failed) || it->path().extension() != ".json") continue;
        names.push_back(fs::path(it->path()).replace_extension().generic_string().substr(prefix));
    }
    std::sort(names.begin(), names.end());
    return names;
}

void AssetStore::BeginScene(const nlohmann::json& assets, const nlohmann::json& templates,
                            const std::string& fileLabel) {
    // The current scope is left alone, so the old scene can be returned to if this load fails.
    pending = std::make_unique<Scope>();
    if (assets.is_object()) pending->assets = assets;
    if (templates.is_object()) pending->templates = templates;
    pending->fileLabel = fileLabel;
}

AssetStore::Scope* AssetStore::VisibleScope() const {
    // A template file is kept for the whole run, so no scene's own sections may leak into it.
    if (buildingShared > 0) return nullptr;
    // While a scene loads, only its own sections count: the old scene's go when it commits.
    return pending ? pending.get() : current.get();
}

void AssetStore::CommitScene() {
    // Replacing `current` destroys the old scene's built templates, so pointers to them end here.
    // Without a pending scene nothing changes.
    if (pending) current = std::move(pending);
}

// With `pending` gone, look-ups see the previous scene's sections again.
void AssetStore::AbortScene() { pending.reset(); }

}  // namespace Engine
