#pragma once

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

    /// Reads a scene file.
    Result LoadFile(const std::string& path);
    /// Reads a scene from the text of a scene file; `label` names it in error lines.
    Result LoadText(const std::string& text, const std::string& label);
    /// Reads a parsed scene document; `label` names it in error lines.
    Result LoadJson(const nlohmann::json& doc, const std::string& label);
    /// Builds a template's object; its references resolve from the template's root object.
    std::unique_ptr<GameObject> BuildTemplate(const nlohmann::json& object, const std::string& label,
                                              std::vector<std::string>& errors);

private:
    std::unique_ptr<GameObject> BuildObject(const nlohmann::json& j, const std::string& parentPath, LoadContext& ctx);
    void ApplyEntry(GameObject& obj, const nlohmann::json& j, bool fromTemplate, LoadContext& ctx);
    void ApplyComponents(GameObject& obj, const nlohmann::json& list, LoadContext& ctx);
    void ResolveRefs(LoadContext& ctx, const std::vector<GameObject*>& roots, GameObject* templateRoot);

    World& world;
};

}  // namespace Engine
