#include "render/GpuMesh.h"

namespace Engine {

GpuMesh::~GpuMesh() {
    if (!gl) return;
    gl->DeleteVertexArrays(1, &vao);
    GLuint buffers[3] = {vertexBuffer, indexBuffer, instanceBuffer};
    gl->DeleteBuffers(3, buffers);
}

void GpuMesh::Create(GlApi& api, const MeshData& mesh, std::size_t recordStride, const InstanceAttribute* attributes,
                     std::size_t attributeCount) {
    gl = &api;
    stride = recordStride;
    indexCount = static_cast<GLsizei>(mesh.indices.size());
    gl->GenVertexArrays(1, &vao);
    gl->BindVertexArray(vao);
    gl->GenBuffers(1, &vertexBuffer);
    gl->BindBuffer(Gl::kArrayBuffer, vertexBuffer);
    gl->BufferData(Gl::kArrayBuffer, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                   mesh.vertices.data(), Gl::kStaticDraw);
    gl->EnableVertexAttribArray(0);
    gl->VertexAttribPointer(0, 3, Gl::kFloat, 0, sizeof(MeshVertex),
                            reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    gl->EnableVertexAttribArray(1);
    gl->VertexAttribPointer(1, 3, Gl::kFloat, 0, sizeof(MeshVertex),
                            reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    gl->GenBuffers(1, &indexBuffer);
    gl->BindBuffer(Gl::kElementArrayBuffer, indexBuffer);
    gl->BufferData(Gl::kElementArrayBuffer, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)),
                   mesh.indices.data(), Gl::kStaticDraw);
    gl->GenBuffers(1, &instanceBuffer);
    gl->BindBuffer(Gl::kArrayBuffer, instanceBuffer);
    for (std::size_t i = 0; i < attributeCount; ++i) {
        const InstanceAttribute& a = attributes[i];
        gl->EnableVertexAttribArray(a.location);
        gl->VertexAttribPointer(a.location, a.floats, Gl::kFloat, 0, static_cast<GLsizei>(stride),
                                reinterpret_cast<const void*>(a.offset));
        gl->VertexAttribDivisor(a.location, 1);
    }
    gl->BindVertexArray(0);
}

void GpuMesh::DrawInstanced(const void* records, std::size_t count) {
    if (count == 0) return;
    gl->BindVertexArray(vao);
    gl->BindBuffer(Gl::kArrayBuffer, instanceBuffer);
    const auto bytes = static_cast<GLsizeiptr>(count * stride);
    if (count > capacity) {
        capacity = count * 2;
        gl->BufferData(Gl::kArrayBuffer, static_cast<GLsizeiptr>(capacity * stride), nullptr, Gl::kStreamDraw);
    }
    gl->BufferSubData(Gl::kArrayBuffer, 0, bytes, records);
    gl->DrawElementsInstanced(Gl::kTriangles, indexCount, Gl::kUnsignedShort, nullptr, static_cast<GLsizei>(count));
    gl->BindVertexArray(0);
}

}  // namespace Engine
