#pragma once

#include "engine/render/LightSettings.h"
#include "engine/render/MeshRenderer.h"

#include <array>
#include <glm/glm.hpp>
#include <vector>

namespace Engine {

class Camera;
class Canvas;
class ProceduralAnimation;
class SpriteRenderer;
class Text;
class World;

/// One shape to draw: where and in which colour.
struct MeshInstance {
    /// Model matrix, animation pose included.
    glm::mat4 model{1.0f};
    /// Straight-alpha colour.
    glm::vec4 color{1.0f};
};

/// A soft shadow patch on the ground: a rounded square spanned by two ground axes.
struct ShadowBlob {
    /// Centre on the ground (x, z).
    glm::vec2 center{0.0f};
    /// Half extents along the caster's own x and z, projected on the ground.
    glm::vec2 axisX{0.5f, 0.0f}, axisZ{0.0f, 0.5f};
    /// Darkness at the centre, 0 to 1.
    float strength = 0.0f;
};

/// A world-space label and where it stands.
struct WorldLabel {
    /// The label.
    const Text* text = nullptr;
    /// Its model matrix (one layout unit = 0.01 world units is applied by the renderer).
    glm::mat4 model{1.0f};
};

/// A world-space sprite and where it lies.
struct WorldSprite {
    /// The sprite renderer.
    const SpriteRenderer* sprite = nullptr;
    /// Its model matrix (an upright sprite's already stripped of rotation).
    glm::mat4 model{1.0f};
};

/// Everything one frame draws, gathered from the scene tree without touching GL.
///
/// The tree is walked once in pre-order over shown objects, building world matrices on the way
/// (each object's own transform times its procedural pose). Mesh renderers are grouped by shape,
/// opaque and translucent apart, so each group is one instanced draw; casters add a ground blob;
/// labels with no canvas above them become world labels and sprite renderers world sprites; root canvases are listed
/// bottom-most first and their subtrees are left to the UI pass.
class SceneDrawList {
public:
    /// Number of primitive shapes.
    static constexpr std::size_t kMeshKinds = 7;

    /// Gathers the frame from `world`; `animation` may be null (no poses).
    void Build(World& world, const ProceduralAnimation* animation);

    /// Opaque instances by MeshKind.
    std::array<std::vector<MeshInstance>, kMeshKinds> opaque;
    /// Translucent instances by MeshKind (alpha below 1).
    std::array<std::vector<MeshInstance>, kMeshKinds> translucent;
    /// Ground shadows.
    std::vector<ShadowBlob> shadows;
    /// World-space labels.
    std::vector<WorldLabel> labels;
    /// World-space sprites.
    std::vector<WorldSprite> sprites;
    /// Shown root canvases, bottom-most first.
    std::vector<Canvas*> canvases;
    /// The scene's light (defaults when the scene has none).
    LightSettings light;
    /// The main camera, or null.
    Camera* camera = nullptr;

    /// Total mesh instances gathered.
    std::size_t InstanceCount() const;

private:
    void Visit(const GameObject& object, const glm::mat4& parent, const ProceduralAnimation* animation);
    void AddShadow(MeshKind kind, const glm::mat4& model);
    bool lightFound = false;
};

}  // namespace Engine
