#pragma once

#include "render/GlApi.h"
#include "render/MeshData.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

/// A generated mesh in GL buffers, with a per-instance buffer streamed every frame.
///
/// Vertex attributes 0 and 1 are position and normal; the instance attributes start at 2 and
/// are described by the caller in `Create`, so the same class serves the shapes and the shadow
/// patches. `DrawExpanded` draws the same picture without instancing, for software rasterisers.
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
    /// Draws what DrawInstanced draws, with the same program, as one plain indexed draw of the
    /// mesh copied `count` times, each corner carrying its copy's record. A software rasteriser
    /// (SwiftShader) sets up every instance of an instanced draw as a draw of its own, which
    /// costs it more than the copies cost here; the copies go out in one stream each frame.
    void DrawExpanded(const void* records, std::size_t count);
    /// Grows DrawExpanded's buffers as a draw of `count` copies would, so that the draw then finds
    /// them grown; true when they grew.
    bool ReserveExpanded(std::size_t count);
    /// Triangles per instance.
    std::size_t TriangleCount() const { return static_cast<std::size_t>(indexCount) / 3; }

private:
    void GrowExpanded(std::size_t count);

    GlApi* gl = nullptr;
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0, instanceBuffer = 0;
    GLsizei indexCount = 0;
    std::size_t stride = 0;
    std::size_t capacity = 0;
    // The mesh and the record layout, kept for DrawExpanded.
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
    std::vector<InstanceAttribute> layout;
    GLuint expandedVao = 0, expandedVertexBuffer = 0, expandedIndexBuffer = 0;
    std::size_t expandedCapacity = 0;
    std::vector<std::uint8_t> corners;
};

}  // namespace Engine
