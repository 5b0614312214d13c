#pragma once

#include "render/GlApi.h"
#include "render/MeshData.h"

#include <cstddef>

namespace Engine {

/// A generated mesh in GL buffers, with a per-instance buffer streamed every frame.
///
/// Vertex attributes 0 and 1 are position and normal; the instance attributes start at 2 and
/// are described by the caller through `SetInstanceLayout`, so the same class serves the shapes
/// and the shadow patches.
class GpuMesh {
public:
    /// One per-instance attribute: location, float count (1 to 4) and offset in bytes.
    struct InstanceAttribute {
        GLuint location;
        GLint floats;
        std::size_t offset;
    };

    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    /// Uploads `mesh` and prepares an instance buffer of records `stride` bytes long.
    void Create(GlApi& gl, const MeshData& mesh, std::size_t stride, const InstanceAttribute* attributes,
                std::size_t attributeCount);
    /// Streams `count` instance records and draws them all in one call.
    void DrawInstanced(const void* records, std::size_t count);
    /// Triangles per instance.
    std::size_t TriangleCount() const { return static_cast<std::size_t>(indexCount) / 3; }

private:
    GlApi* gl = nullptr;
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0, instanceBuffer = 0;
    GLsizei indexCount = 0;
    std::size_t stride = 0;
    std::size_t capacity = 0;
};

}  // namespace Engine
