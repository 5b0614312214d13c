#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class LoadContext;
class World;

/// Reads scene files and templates into detached object trees.
///
/// A load first builds every object (cloning templates and applying the entry's overrides),
/// then resolves the references by path, like a finish-construction phase. Every problem is
/// collected with file, object path and field; a file with any problem yields no objects at all,
/// so a bad file never half-loads a scene. No hook runs here: the world adopts the result.
class SceneLoader {
public:
    /// The outcome of reading one scene.
    struct Result {
        /// The scene's name.
        std::string name;
        /// Root objects in file order (empty when errors is not).
        std::vector<std::unique_ptr<GameObject>> roots;
        /// Every problem found, one line each.
        std::vector<std::string> errors;
    };

    /// Deepest nesting of objects through "children" in one file or template (a real level nests
    /// five).
    static constexpr int kMaxNesting = 64;

    /// A loader that builds objects for `world`.
    explicit SceneLoader(World& world);
    ~SceneLoader();

    /// Reads a scene file.
    Result LoadFile(const std::string& path);
    /// Reads a scene from the text of a scene file; `label` names it in error lines.
    Result LoadText(const std::string& text, const std::string& label);
    /// Reads a parsed scene document; `label` names it in error lines.
    Result LoadJson(const nlohmann::json& doc, const std::string& label);
    /// LoadFile in parts, for a load spread over turns: BeginFile reads and checks the file, each
    /// BuildRoots builds its next `count` root objects and returns true while roots remain, and
    /// Finish resolves the references and hands the result over (the same as LoadFile's).
    void BeginFile(const std::string& path);
    bool BuildRoots(std::size_t count);
    Result Finish();

    /// Builds a template's object; its references resolve from the template's root object.
    std::unique_ptr<GameObject> BuildTemplate(const nlohmann::json& object, const std::string& label,
                                              std::vector<std::string>& errors);

private:
    /// Checks the document's head and begins its scene with the asset store; the document must
    /// outlive the load.
    void Begin(const nlohmann::json& document, const std::string& fileLabel);
    std::unique_ptr<GameObject> BuildObject(const nlohmann::json& j, const std::string& parentPath, LoadContext& ctx);
    void ApplyEntry(GameObject& obj, const nlohmann::json& j, bool fromTemplate, LoadContext& ctx);
    void ApplyComponents(GameObject& obj, const nlohmann::json& list, LoadContext& ctx);
    void ResolveRefs(LoadContext& ctx, const std::vector<GameObject*>& roots, GameObject* templateRoot);

    World& world;
    // The load under way (Begin to Finish).
    nlohmann::json ownDocument;
    const nlohmann::json* document = nullptr;
    std::string label;
    std::unique_ptr<LoadContext> context;
    Result result;
    std::size_t nextRoot = 0;
};

}  // namespace Engine
