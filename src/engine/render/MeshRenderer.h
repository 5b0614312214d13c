#pragma once

#include "engine/assets/Material.h"
#include "engine/scene/Component.h"
#include "engine/serial/EnumTraits.h"

#include <memory>

namespace Engine {

template <typename C>
class Fields;

/// The primitive shapes the renderer builds in code, each fitting a unit cube (or unit square)
/// centred on the object's origin, so the transform's scale gives its size.
enum class MeshKind { Box, RoundedBox, Cylinder, Sphere, Capsule, Plane, Quad };

/// Draws one primitive mesh at its object's transform in its material's colour.
///
/// The renderer reads these from the scene tree each frame; the game recolours vehicles and
/// figures by swapping `material`. A renderer without a material draws in white. Shown objects
/// with `enabled` set are drawn; `castShadow` puts a soft blob shadow on the ground below.
class MeshRenderer : public Component {
public:
    /// The shape drawn.
    MeshKind mesh = MeshKind::Box;
    /// The material whose colour the shape is drawn in.
    std::shared_ptr<Material> material;
    /// Whether a blob shadow is drawn under the shape.
    bool castShadow = true;
    /// Whether the shape is drawn at all.
    bool enabled = true;

    /// The colour drawn: the material's colour, or opaque white without a material.
    glm::vec4 Color() const { return material ? material->color : glm::vec4(1.0f); }

    /// Declares the stored fields.
    static void DeclareFields(Fields<MeshRenderer>& f);
};

}  // namespace Engine

LUMO_ENUM_NAMES(Engine::MeshKind, {Engine::MeshKind::Box, "Box"}, {Engine::MeshKind::RoundedBox, "RoundedBox"},
                {Engine::MeshKind::Cylinder, "Cylinder"}, {Engine::MeshKind::Sphere, "Sphere"},
                {Engine::MeshKind::Capsule, "Capsule"}, {Engine::MeshKind::Plane, "Plane"},
                {Engine::MeshKind::Quad, "Quad"});
