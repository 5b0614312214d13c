#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/AssetKind.h"

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine {

class GameObject;
class World;

/// Loads and keeps the data shared by scenes: materials, material holders, sprites, clips,
/// fonts and object templates.
///
/// An asset is found by "kind/name": first among the active scene's own "assets" and
/// "templates" sections, then as a file `<root>/<kind folder>/<name><ext>` (or, for a kind whose
/// folder may list its assets without their files, AssetKind::listed, in place of that file). Asset and template
/// files see only other files, since they are loaded once and shared by every scene. Assets from files
/// are loaded once and kept for the whole run, so run-time state kept in them (a material
/// holder's lookup) outlives a scene. Templates are object trees that are never shown; they are
/// only cloned. Each program registers the asset kinds it reads with `RegisterKind` at start-up
/// (Engine::RegisterEngineComponents for the engine's own).
class AssetStore {
public:
    /// A store reading files below `root`; templates are built for `world`.
    AssetStore(std::string root, World* world);
    ~AssetStore();

    /// The assets folder.
    const std::string& Root() const { return root; }

    /// The asset "kind/name" as a T; null (and `error` set) when missing, unreadable or of
    /// another type.
    template <typename T>
    std::shared_ptr<T> Get(const std::string& reference, std::string* error = nullptr) {
        std::string err;
        auto a = GetAny(reference, std::type_index(typeid(T)), err);
        if (error) *error = err;
        return std::static_pointer_cast<T>(a);
    }
    /// An unnamed asset of T's kind read from inline JSON.
    template <typename T>
    std::shared_ptr<T> Inline(const nlohmann::json& j, std::string* error = nullptr) {
        std::string err;
        auto a = InlineAny(j, std::type_index(typeid(T)), err);
        if (error) *error = err;
        return std::static_pointer_cast<T>(a);
    }
    /// Longest chain of templates each using the next (a real level uses two).
    static constexpr std::size_t kMaxTemplateNesting = 16;

    /// The template called `name`; null (and `error` set) when missing or broken.
    GameObject* Template(const std::string& name, std::string* error = nullptr);
    /// The names of the template files below the assets folder ("Car", "ui/Panel"), sorted. A
    /// shell may build them ahead with Template, one per frame, so that the first scene's load
    /// finds them built (a file template is built once and kept for the whole run).
    std::vector<std::string> TemplateFiles() const;
    /// Reads the template file `name` ahead of its build, with the file assets it names, for a
    /// shell that makes the read and the build two turns; Template then builds it from what was
    /// read. Nothing happens for one built or read already, or one that cannot be read (Template
    /// reports why, as it reports an asset that cannot be loaded).
    void ReadTemplate(const std::string& name);

    /// Has each asset kind read ahead what its loads from this folder share (AssetKind::readAhead).
    void ReadAhead() const;

    /// Calls `visit` for every asset of the kind called `kind` loaded from the folder so far
    /// (from a file or in place of one), in the order of their names.
    void ForEachFileAsset(const std::string& kind, const std::function<void(Asset&)>& visit) const;

    /// Begins a scene load: its own assets and templates become visible to look-ups.
    void BeginScene(const nlohmann::json& assets, const nlohmann::json& templates, const std::string& fileLabel);
    /// Keeps the loaded scene's assets (the previous scene's go).
    void CommitScene();
    /// Drops the assets of a scene whose load failed.
    void AbortScene();

    /// Adds an asset kind; a second kind of the same name replaces the first.
    static void RegisterKind(AssetKind kind);
    /// The kind called `name`, or null.
    static const AssetKind* FindKind(const std::string& name);
    /// The kind producing `type`, or null.
    static const AssetKind* FindKind(std::type_index type);

private:
    struct Scope {
        nlohmann::json assets = nlohmann::json::object();
        nlohmann::json templates = nlohmann::json::object();
        std::string fileLabel;
        std::map<std::string, std::shared_ptr<Asset>> loaded;
        std::map<std::string, std::unique_ptr<GameObject>> builtTemplates;
    };

    std::shared_ptr<Asset> GetAny(const std::string& reference, std::type_index type, std::string& error);
    std::shared_ptr<Asset> InlineAny(const nlohmann::json& j, std::type_index type, std::string& error);
    std::shared_ptr<Asset> LoadFromScope(Scope& scope, const AssetKind& kind, const std::string& name,
                                         std::string& error);
    GameObject* BuildTemplate(const nlohmann::json& object, const std::string& name, const std::string& label,
                              std::map<std::string, std::unique_ptr<GameObject>>& into, std::string& error);
    Scope* VisibleScope() const;
    /// The file asset `reference` ("kind/name") of `kind`, kept or loaded now.
    std::shared_ptr<Asset> LoadFileAsset(const AssetKind& kind, const std::string& name, const std::string& reference,
                                         std::string& error);
    /// Loads the file assets ({"asset": "kind/name"}) named anywhere in `j`, leaving those that
    /// cannot be loaded to the look-ups that need them.
    void LoadNamedAssets(const nlohmann::json& j);
    /// The document of the template file `name`: the one ReadTemplate kept, or read now.
    bool TemplateDocument(const std::string& name, nlohmann::json& doc, std::string& error);
    static std::map<std::string, AssetKind>& Kinds();

    std::string root;
    World* world;
    std::map<std::string, std::shared_ptr<Asset>> fileAssets;
    std::map<std::string, std::unique_ptr<GameObject>> fileTemplates;
    /// Template files read ahead of their build.
    std::map<std::string, nlohmann::json> readTemplates;
    std::unique_ptr<Scope> current;
    std::unique_ptr<Scope> pending;
    /// Templates being built, to report a template that contains itself.
    std::vector<std::string> building;
    /// Above zero while an asset or template file is read.
    int buildingShared = 0;
};

}  // namespace Engine
