/*
 * Looks up the GL entry points by name and wraps the draw calls with counting. Load tries every
 * name even after a failure, so pointers that were found are set although it returns false.
 */
#include "render/GlApi.h"

namespace Engine {

namespace {

template <typename F>
bool Resolve(GlProcLoader loader, const char* name, F& into, std::string& error) {
    into = reinterpret_cast<F>(loader(name));
    // Keeps the first missing name; later failures do not overwrite it.
    if (!into && error.empty()) error = std::string("the GL driver lacks ") + name;
    return into != nullptr;
}

}  // namespace

bool GlApi::Load(GlProcLoader loader, std::string& error) {
    error.clear();
// The semicolon sits in the macro because the list has no separators; `Clear` is looked up as
// "glClear".
#define LUMO_GL_LOAD(ret, name, ...) Resolve(loader, "gl" #name, name, error);
    LUMO_GL_FUNCTIONS(LUMO_GL_LOAD)
#undef LUMO_GL_LOAD
    Resolve(loader, "glDrawElements", drawElements, error);
    Resolve(loader, "glDrawArrays", drawArrays, error);
    Resolve(loader, "glDrawElementsInstanced", drawElementsInstanced, error);
    return error.empty();
}

void GlApi::DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    drawElements(mode, count, type, indices);
    ++drawCalls;
    if (mode == Gl::kTriangles) triangles += count / 3;
}

void GlApi::DrawArrays(GLenum mode, GLint first, GLsizei count) {
    drawArrays(mode, first, count);
    ++drawCalls;
    if (mode == Gl::kTriangles) triangles += count / 3;
}

void GlApi::DrawElementsInstanced(GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instances) {
    drawElementsInstanced(mode, count, type, indices, instances);
    ++drawCalls;
    // The cast makes the product 64-bit: 36 indices and 1000 instances add 12000.
    if (mode == Gl::kTriangles) triangles += static_cast<std::int64_t>(count / 3) * instances;
}

}  // namespace Engine
