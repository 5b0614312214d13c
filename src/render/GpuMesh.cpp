/*
 * Uploads one mesh to GL and draws many copies of it by either of two routes that read the same
 * caller records. Create has to come first: it fills the static buffers and keeps the mesh and
 * attribute layout in memory for the second route. The instanced route streams the records alone,
 * while the expanded one writes a full set of vertices per copy into `corners` and streams that.
 * Expanded buffers appear on the first growth, from ReserveExpanded or DrawExpanded. Storage on
 * both routes grows to twice the count asked for and never shrinks.
 */
#include "render/GpuMesh.h"

#include <cstring>

namespace Engine {

// A null `gl` means Create never ran, so there is nothing to delete. Expanded names still at 0 are
// fine to pass, since GL ignores zero when deleting. The GlApi given to Create has to outlive this
// object.
GpuMesh::~GpuMesh() {
    if (!gl) return;
    GLuint arrays[2] = {vao, expandedVao};
    gl->DeleteVertexArrays(2, arrays);
    GLuint buffers[5] = {vertexBuffer, indexBuffer, instanceBuffer, expandedVertexBuffer, expandedIndexBuffer};
    gl->DeleteBuffers(5, buffers);
}

void GpuMesh::Create(GlApi& api, const MeshData& mesh, std::size_t recordStride, const InstanceAttribute* attributes,
                     std::size_t attributeCount) {
    gl = &api;
    stride = recordStride;
    indexCount = static_cast<GLsizei>(mesh.indices.size());
    vertices = mesh.vertices;
    indices = mesh.indices;
    layout.assign(attributes, attributes + attributeCount);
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
    // No storage is given to the instance buffer here: `capacity` is still 0, so the first
    // non-empty DrawInstanced allocates it. It must be bound now because VertexAttribPointer
    // records the array buffer bound at the time of the call.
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
    // Doubling keeps slowly rising counts from reallocating each time: a first draw of 10 makes
    // room for 20, and the next growth comes at 21, to 42. The buffer keeps its name, so the
    // pointers recorded in `vao` stay valid.
    if (count > capacity) {
        capacity = count * 2;
        gl->BufferData(Gl::kArrayBuffer, static_cast<GLsizeiptr>(capacity * stride), nullptr, Gl::kStreamDraw);
    }
    gl->BufferSubData(Gl::kArrayBuffer, 0, bytes, records);
    gl->DrawElementsInstanced(Gl::kTriangles, indexCount, Gl::kUnsignedShort, nullptr, static_cast<GLsizei>(count));
    gl->BindVertexArray(0);
}

// Uses the same threshold as DrawExpanded, so a later draw of up to `count` copies allocates
// nothing. Create must have run.
bool GpuMesh::ReserveExpanded(std::size_t count) {
    if (count <= expandedCapacity) return false;
    GrowExpanded(count);
    gl->BindVertexArray(0);
    return true;
}

// Leaves `expandedVao` and its vertex buffer bound for the caller, which unbinds the vertex array
// when done.
void GpuMesh::GrowExpanded(std::size_t count) {
    if (!expandedVao) {
        gl->GenVertexArrays(1, &expandedVao);
        gl->BindVertexArray(expandedVao);
        gl->GenBuffers(1, &expandedVertexBuffer);
        gl->GenBuffers(1, &expandedIndexBuffer);
        gl->BindBuffer(Gl::kArrayBuffer, expandedVertexBuffer);
        gl->BindBuffer(Gl::kElementArrayBuffer, expandedIndexBuffer);
        // Every corner is the mesh's vertex followed by its copy's record; nothing is per instance.
        const auto cornerStride = static_cast<GLsizei>(sizeof(MeshVertex) + stride);
        gl->EnableVertexAttribArray(0);
        gl->VertexAttribPointer(0, 3, Gl::kFloat, 0, cornerStride,
                                reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        gl->EnableVertexAttribArray(1);
        gl->VertexAttribPointer(1, 3, Gl::kFloat, 0, cornerStride,
                                reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        for (const InstanceAttribute& a : layout) {
            gl->EnableVertexAttribArray(a.location);
            gl->VertexAttribPointer(a.location, a.floats, Gl::kFloat, 0, cornerStride,
                                    reinterpret_cast<const void*>(sizeof(MeshVertex) + a.offset));
        }
    } else {
        // Binding the vertex array brings back its index buffer, but the array buffer binding is
        // not part of that state and has to be set separately.
        gl->BindVertexArray(expandedVao);
        gl->BindBuffer(Gl::kArrayBuffer, expandedVertexBuffer);
    }
    expandedCapacity = count * 2;
    // The copies' indices depend on their number alone: written once per growth, not per frame.
    std::vector<std::uint32_t> all(expandedCapacity * indices.size());
    // Copy number times vertex count shifts the indices to that copy's own corners: with 24
    // vertices, index 5 of copy 2 becomes 53. Copy 3000 would start at 72000, past 16 bits, hence
    // the 32-bit indices.
    for (std::size_t copy = 0, at = 0; copy < expandedCapacity; ++copy)
        for (std::uint16_t index : indices) all[at++] = static_cast<std::uint32_t>(copy * vertices.size() + index);
    gl->BufferData(Gl::kElementArrayBuffer, static_cast<GLsizeiptr>(all.size() * sizeof(std::uint32_t)), all.data(),
                   Gl::kStaticDraw);
    gl->BufferData(Gl::kArrayBuffer,
                   static_cast<GLsizeiptr>(expandedCapacity * vertices.size() * (sizeof(MeshVertex) + stride)), nullptr,
                   Gl::kStreamDraw);
    // Matches the GL buffer byte for byte, so DrawExpanded can write up to `expandedCapacity`
    // copies through a raw pointer without checking bounds.
    corners.resize(expandedCapacity * vertices.size() * (sizeof(MeshVertex) + stride));
}

void GpuMesh::DrawExpanded(const void* records, std::size_t count) {
    if (count == 0) return;
    if (count > expandedCapacity) GrowExpanded(count);
    gl->BindVertexArray(expandedVao);
    gl->BindBuffer(Gl::kArrayBuffer, expandedVertexBuffer);
    const std::size_t cornerStride = sizeof(MeshVertex) + stride;
    std::uint8_t* at = corners.data();
    const auto* record = static_cast<const std::uint8_t*>(records);
    for (std::size_t copy = 0; copy < count; ++copy, record += stride)
        for (const MeshVertex& v : vertices) {
            std::memcpy(at, &v, sizeof(MeshVertex));
            std::memcpy(at + sizeof(MeshVertex), record, stride);
            at += cornerStride;
        }
    gl->BufferSubData(Gl::kArrayBuffer, 0, static_cast<GLsizeiptr>(at - corners.data()), corners.data());
    // The index buffer lists copies in order, so its first `count` × index-count entries refer
    // just to the corners uploaded above.
    gl->DrawElements(Gl::kTriangles, static_cast<GLsizei>(count * indices.size()), Gl::kUnsignedInt, nullptr);
    gl->BindVertexArray(0);
}

}  // namespace Engine
