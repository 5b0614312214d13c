#pragma once

#include "engine/render/LightSettings.h"
#include "render/MeshData.h"
#include "render/SceneDrawList.h"

#include <array>
#include <cstddef>
#include <glm/glm.hpp>
#include <optional>

namespace Engine {

/// The ground plane a frame can clear to instead of drawing it.
///
/// A level's outermost ground is a plane larger than the view under everything else; drawn, it
/// is a pass over every pixel, most of them covered again by the lot, the roads and the shapes.
/// Its lit colour is the same at every pixel (one normal, lit per vertex), so clearing the frame
/// to it draws the same picture, and what is drawn afterwards, all of it above the plane, passes
/// the depth test against the cleared depth as it did against the plane's.
class Backdrop {
public:
    /// A mesh's extent in its own space.
    struct Box {
        glm::vec3 min, max;
    };
    /// The extent of each MeshKind's mesh.
    using Boxes = std::array<Box, SceneDrawList::kMeshKinds>;

    /// The extent of `mesh`'s corners.
    static Box BoxOf(const MeshData& mesh);
    /// The index in `list.opaque` (its planes) of a plane that faces straight up, covers the whole
    /// view of `viewProj` seen from above, within its depth range, and lies below every other
    /// shape (its kind's box in `boxes`; other planes strictly), shadow, label and sprite of
    /// `list`; none when no plane does.
    static std::optional<std::size_t> Find(const SceneDrawList& list, const glm::mat4& viewProj, const Boxes& boxes);
    /// The unit direction towards `light`'s light, straight up when it has none: the shapes'
    /// program's uToLight.
    static glm::vec3 ToLight(const LightSettings& light);
    /// The colour a surface of straight-alpha `color` facing `normal` (unit) is lit to, times its
    /// alpha: what the shapes' program computes per vertex under `light`.
    static glm::vec3 Lit(const glm::vec4& color, const glm::vec3& normal, const LightSettings& light);
};

}  // namespace Engine
