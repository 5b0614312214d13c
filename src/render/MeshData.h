#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace Engine {

/// One corner of a generated mesh.
struct MeshVertex {
    /// Position in the mesh's own space.
    glm::vec3 position;
    /// Unit outward normal.
    glm::vec3 normal;
};

/// An indexed triangle list as the mesh builder makes it; every triangle runs counter-clockwise
/// when seen from outside in a right-handed frame, so (b − a) × (c − a) points outwards.
struct MeshData {
    /// The corners.
    std::vector<MeshVertex> vertices;
    /// Three indices per triangle.
    std::vector<std::uint16_t> indices;
};

}  // namespace Engine
