/*
 * Gives the renderer its own GL types, constants and function pointers, so no GL header is
 * included. One macro list declares the pointers here and drives their lookup in GlApi::Load,
 * which keeps the two in step. Load must succeed before any GL call, because each pointer starts
 * out null. State and resource calls go straight through the public pointers, while draws pass
 * through methods that also add to counters, which grow until ResetCounters.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Engine {

using GLenum = unsigned int;
using GLuint = unsigned int;
using GLint = int;
using GLsizei = int;
using GLboolean = unsigned char;
using GLbitfield = unsigned int;
using GLfloat = float;
using GLubyte = unsigned char;
using GLchar = char;
using GLsizeiptr = std::ptrdiff_t;
using GLintptr = std::ptrdiff_t;

/// The GL constants the renderer uses (shared by GLES 3.0 and GL 3.3 core).
namespace Gl {
// What GetError returns once no error is left to report.
constexpr GLenum kNoError = 0;
// Names for GetString, which returns text owned by the driver that must not be freed.
constexpr GLenum kVendor = 0x1F00;
constexpr GLenum kRenderer = 0x1F01;
constexpr GLenum kVersion = 0x1F02;
// The one primitive mode the triangle counter recognises; a draw in another mode still counts as a
// draw call but adds no triangles.
constexpr GLenum kTriangles = 0x0004;
// Component types for vertex attributes, indices and pixels. The type given for indices must match
// the buffer's contents: unsigned shorts reach vertex 65535 at most, larger meshes need unsigned
// ints.
constexpr GLenum kUnsignedByte = 0x1401;
constexpr GLenum kUnsignedShort = 0x1403;
constexpr GLenum kUnsignedInt = 0x1405;
constexpr GLenum kFloat = 0x1406;
// Bits for one Clear call, combined with |: colour and depth together are 0x4100. Clearing obeys
// the scissor box and the write masks, so a depth clear does nothing while DepthMask is off.
constexpr GLbitfield kColorBufferBit = 0x4000;
constexpr GLbitfield kDepthBufferBit = 0x0100;
constexpr GLbitfield kStencilBufferBit = 0x0400;
// Switches for Enable and Disable. They stay as set until changed, so one pass's setting carries
// over into the next.
constexpr GLenum kDepthTest = 0x0B71;
constexpr GLenum kCullFace = 0x0B44;
constexpr GLenum kBlend = 0x0BE2;
constexpr GLenum kScissorTest = 0x0C11;
// CullFace takes the side to drop, while FrontFace takes the winding, kCw or kCcw, that decides
// which side is the front. A mirroring transform reverses the winding on screen.
constexpr GLenum kBack = 0x0405;
constexpr GLenum kCw = 0x0900;
constexpr GLenum kCcw = 0x0901;
// kLequal lets a fragment at exactly the stored depth through, where kLess rejects it; this
// matters when the same surface is drawn twice or something lies at the cleared depth.
constexpr GLenum kLequal = 0x0203;
constexpr GLenum kLess = 0x0201;
// Blend factors. Colour already multiplied by its alpha blends with kOne and kOneMinusSrcAlpha;
// straight alpha needs kSrcAlpha in place of kOne, otherwise see-through edges come out too
// bright.
constexpr GLenum kZero = 0;
constexpr GLenum kOne = 1;
constexpr GLenum kSrcAlpha = 0x0302;
constexpr GLenum kOneMinusSrcAlpha = 0x0303;
constexpr GLenum kDstAlpha = 0x0304;
constexpr GLenum kOneMinusDstAlpha = 0x0305;
// Blend equations. kMin and kMax compare source and destination directly and ignore the blend
// factors.
constexpr GLenum kFuncAdd = 0x8006;
constexpr GLenum kMin = 0x8007;
constexpr GLenum kMax = 0x8008;
// The kElementArrayBuffer binding is stored in the bound vertex array, unlike kArrayBuffer, so
// binding or unbinding an index buffer changes whichever vertex array is current.
constexpr GLenum kArrayBuffer = 0x8892;
constexpr GLenum kElementArrayBuffer = 0x8893;
// Usage hints for BufferData: they guide where the driver puts the data and do not limit what may
// be done with the buffer.
constexpr GLenum kStaticDraw = 0x88E4;
constexpr GLenum kDynamicDraw = 0x88E8;
constexpr GLenum kStreamDraw = 0x88E0;
constexpr GLenum kFragmentShader = 0x8B30;
constexpr GLenum kVertexShader = 0x8B31;
// The statuses are read with GetShaderiv and GetProgramiv, since compiling and linking return
// nothing themselves. kInfoLogLength includes the closing null character and is 0 when there is no
// log.
constexpr GLenum kCompileStatus = 0x8B81;
constexpr GLenum kLinkStatus = 0x8B82;
constexpr GLenum kInfoLogLength = 0x8B84;
constexpr GLenum kTexture2D = 0x0DE1;
// Further units count up from here, so unit 2 is kTexture0 + 2 for ActiveTexture. A sampler
// uniform takes the plain number, 2, not this constant.
constexpr GLenum kTexture0 = 0x84C0;
constexpr GLenum kTextureMagFilter = 0x2800;
constexpr GLenum kTextureMinFilter = 0x2801;
constexpr GLenum kTextureWrapS = 0x2802;
constexpr GLenum kTextureWrapT = 0x2803;
// Usable for both enlarging and shrinking. The two mipmap filters below are valid only for
// kTextureMinFilter and need a complete mipmap chain, or the texture samples as black.
constexpr GLenum kLinear = 0x2601;
constexpr GLenum kLinearMipmapLinear = 0x2703;
constexpr GLenum kLinearMipmapNearest = 0x2701;
constexpr GLenum kClampToEdge = 0x812F;
// kRgba and kRed describe the layout of the pixels passed in; kRgba8 and kR8 are the sized formats
// the texture is stored in. A kR8 texture reads as (r, 0, 0, 1) in a shader.
constexpr GLenum kRgba = 0x1908;
constexpr GLenum kRgba8 = 0x8058;
constexpr GLenum kRed = 0x1903;
constexpr GLenum kR8 = 0x8229;
// Row alignment in bytes, 4 by default. A one-byte-per-pixel image 5 wide is then read as 8 bytes
// per row, so tightly packed rows need it set to 1.
constexpr GLenum kUnpackAlignment = 0x0CF5;
constexpr GLenum kPackAlignment = 0x0D05;
// Binding to kFramebuffer sets both the read and the draw target; the two names below set one
// each, as BlitFramebuffer needs when it copies between framebuffers.
constexpr GLenum kFramebuffer = 0x8D40;
constexpr GLenum kReadFramebuffer = 0x8CA8;
constexpr GLenum kDrawFramebuffer = 0x8CA9;
constexpr GLenum kRenderbuffer = 0x8D41;
constexpr GLenum kColorAttachment0 = 0x8CE0;
constexpr GLenum kDepthAttachment = 0x8D00;
constexpr GLenum kDepthComponent24 = 0x81A6;
// The only result of CheckFramebufferStatus that allows drawing; attachments with differing sample
// counts are one cause of another result.
constexpr GLenum kFramebufferComplete = 0x8CD5;
// Also the filter a blit must use when it copies depth.
constexpr GLenum kNearest = 0x2600;
// Read with GetIntegerv; the sample count given to RenderbufferStorageMultisample must not exceed
// the limit for its format.
constexpr GLenum kMaxSamples = 0x8D57;
}  // namespace Gl

/// Resolves a GL entry point by name (SDL_GL_GetProcAddress on the desktop).
using GlProcLoader = void* (*)(const char* name);

/// The GL functions the renderer calls, loaded at run time so that no GL library is linked.
///
/// Every draw call goes through `DrawElements*` here, which count calls and triangles for the
/// frame statistics.
class GlApi {
public:
    /// Loads every entry point; returns false and names the first missing one in `error`.
    bool Load(GlProcLoader loader, std::string& error);

    /// Issues an indexed draw and counts it.
    void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
    /// Issues an instanced indexed draw and counts it.
    void DrawElementsInstanced(GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instances);
    /// Issues a non-indexed draw and counts it.
    void DrawArrays(GLenum mode, GLint first, GLsizei count);
    /// Draw calls issued since the last ResetCounters.
    int DrawCalls() const { return drawCalls; }
    /// Triangles submitted since the last ResetCounters.
    std::int64_t Triangles() const { return triangles; }
    /// Starts counting a new frame.
    void ResetCounters() {
        // Both totals are reset together so that they describe the same span of draws.
        drawCalls = 0;
        triangles = 0;
    }

// Each row is X(return type, name without "gl", argument types...), with void for no arguments. A
// new row both declares a pointer and makes Load demand that function, so a driver without it
// fails to load. The draw functions are left out on purpose: as public pointers they could be
// called without being counted.
#define LUMO_GL_FUNCTIONS(X)                                                                           \
    X(const GLubyte*, GetString, GLenum)                                                               \
    X(GLenum, GetError, void)                                                                          \
    X(void, GetIntegerv, GLenum, GLint*)                                                               \
    X(void, Viewport, GLint, GLint, GLsizei, GLsizei)                                                  \
    X(void, Scissor, GLint, GLint, GLsizei, GLsizei)                                                   \
    X(void, ClearColor, GLfloat, GLfloat, GLfloat, GLfloat)                                            \
    X(void, Clear, GLbitfield)                                                                         \
    X(void, Enable, GLenum)                                                                            \
    X(void, Disable, GLenum)                                                                           \
    X(void, BlendFunc, GLenum, GLenum)                                                                 \
    X(void, BlendFuncSeparate, GLenum, GLenum, GLenum, GLenum)                                         \
    X(void, BlendEquationSeparate, GLenum, GLenum)                                                     \
    X(void, DepthFunc, GLenum)                                                                         \
    X(void, DepthMask, GLboolean)                                                                      \
    X(void, ColorMask, GLboolean, GLboolean, GLboolean, GLboolean)                                     \
    X(void, CullFace, GLenum)                                                                          \
    X(void, FrontFace, GLenum)                                                                         \
    X(void, Finish, void)                                                                              \
    X(GLuint, CreateShader, GLenum)                                                                    \
    X(void, ShaderSource, GLuint, GLsizei, const GLchar* const*, const GLint*)                         \
    X(void, CompileShader, GLuint)                                                                     \
    X(void, GetShaderiv, GLuint, GLenum, GLint*)                                                       \
    X(void, GetShaderInfoLog, GLuint, GLsizei, GLsizei*, GLchar*)                                      \
    X(void, DeleteShader, GLuint)                                                                      \
    X(GLuint, CreateProgram, void)                                                                     \
    X(void, AttachShader, GLuint, GLuint)                                                              \
    X(void, BindAttribLocation, GLuint, GLuint, const GLchar*)                                         \
    X(void, LinkProgram, GLuint)                                                                       \
    X(void, GetProgramiv, GLuint, GLenum, GLint*)                                                      \
    X(void, GetProgramInfoLog, GLuint, GLsizei, GLsizei*, GLchar*)                                     \
    X(void, DeleteProgram, GLuint)                                                                     \
    X(void, UseProgram, GLuint)                                                                        \
    X(GLint, GetUniformLocation, GLuint, const GLchar*)                                                \
    X(void, Uniform1i, GLint, GLint)                                                                   \
    X(void, Uniform1f, GLint, GLfloat)                                                                 \
    X(void, Uniform2f, GLint, GLfloat, GLfloat)                                                        \
    X(void, Uniform3f, GLint, GLfloat, GLfloat, GLfloat)                                               \
    X(void, Uniform4f, GLint, GLfloat, GLfloat, GLfloat, GLfloat)                                      \
    X(void, UniformMatrix4fv, GLint, GLsizei, GLboolean, const GLfloat*)                               \
    X(void, GenBuffers, GLsizei, GLuint*)                                                              \
    X(void, DeleteBuffers, GLsizei, const GLuint*)                                                     \
    X(void, BindBuffer, GLenum, GLuint)                                                                \
    X(void, BufferData, GLenum, GLsizeiptr, const void*, GLenum)                                       \
    X(void, BufferSubData, GLenum, GLintptr, GLsizeiptr, const void*)                                  \
    X(void, GenVertexArrays, GLsizei, GLuint*)                                                         \
    X(void, DeleteVertexArrays, GLsizei, const GLuint*)                                                \
    X(void, BindVertexArray, GLuint)                                                                   \
    X(void, EnableVertexAttribArray, GLuint)                                                           \
    X(void, VertexAttribPointer, GLuint, GLint, GLenum, GLboolean, GLsizei, const void*)               \
    X(void, VertexAttribDivisor, GLuint, GLuint)                                                       \
    X(void, GenTextures, GLsizei, GLuint*)                                                             \
    X(void, DeleteTextures, GLsizei, const GLuint*)                                                    \
    X(void, BindTexture, GLenum, GLuint)                                                               \
    X(void, ActiveTexture, GLenum)                                                                     \
    X(void, TexImage2D, GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*)    \
    X(void, TexSubImage2D, GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*) \
    X(void, TexParameteri, GLenum, GLenum, GLint)                                                      \
    X(void, GetTexParameteriv, GLenum, GLenum, GLint*)                                                 \
    X(void, GenerateMipmap, GLenum)                                                                    \
    X(void, PixelStorei, GLenum, GLint)                                                                \
    X(void, ReadPixels, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*)                         \
    X(void, GenFramebuffers, GLsizei, GLuint*)                                                         \
    X(void, DeleteFramebuffers, GLsizei, const GLuint*)                                                \
    X(void, BindFramebuffer, GLenum, GLuint)                                                           \
    X(void, FramebufferRenderbuffer, GLenum, GLenum, GLenum, GLuint)                                   \
    X(void, FramebufferTexture2D, GLenum, GLenum, GLenum, GLuint, GLint)                               \
    X(GLenum, CheckFramebufferStatus, GLenum)                                                          \
    X(void, GenRenderbuffers, GLsizei, GLuint*)                                                        \
    X(void, DeleteRenderbuffers, GLsizei, const GLuint*)                                               \
    X(void, BindRenderbuffer, GLenum, GLuint)                                                          \
    X(void, RenderbufferStorage, GLenum, GLenum, GLsizei, GLsizei)                                     \
    X(void, RenderbufferStorageMultisample, GLenum, GLsizei, GLenum, GLsizei, GLsizei)                 \
    X(void, BlitFramebuffer, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum)

// The row for Clear becomes `void (*Clear)(GLbitfield) = nullptr;`, so calls read like ordinary
// methods.
#define LUMO_GL_MEMBER(ret, name, ...) ret (*name)(__VA_ARGS__) = nullptr;
    LUMO_GL_FUNCTIONS(LUMO_GL_MEMBER)
#undef LUMO_GL_MEMBER

private:
    // Private, so that draws have to go through the counting methods above.
    void (*drawElements)(GLenum, GLsizei, GLenum, const void*) = nullptr;
    void (*drawArrays)(GLenum, GLint, GLsizei) = nullptr;
    void (*drawElementsInstanced)(GLenum, GLsizei, GLenum, const void*, GLsizei) = nullptr;
    int drawCalls = 0;
    // 64 bits wide because instanced draws multiply the triangle count by the number of instances.
    std::int64_t triangles = 0;
};

}  // namespace Engine
