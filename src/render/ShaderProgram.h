#pragma once

#include "render/GlApi.h"

#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

/// Which GL dialect the context speaks; the shaders are the same apart from their first line.
enum class GlDialect { Es30, Core33 };

/// One linked vertex + fragment shader pair with cached uniform locations.
///
/// Shader bodies are written once in GLSL ES 3.00 and get `#version 300 es` with default
/// precisions, or `#version 330 core`, in front, so desktop GL 3.3 runs exactly the code the
/// phone and the web run.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// The first lines for `dialect`.
    static std::string Header(GlDialect dialect);
    /// Compiles and links; attributes are bound to the given locations before linking.
    /// Returns false and sets `error` (with the driver's log) on failure. Begin then Finish.
    bool Build(GlApi& gl, GlDialect dialect, const std::string& name, const std::string& vertexBody,
               const std::string& fragmentBody, const std::vector<std::pair<GLuint, const char*>>& attributes,
               std::string& error);
    /// Asks the driver to compile and link without asking how that went: a status query waits
    /// for the work, which a browser's GPU process does meanwhile when the query comes later.
    void Begin(GlApi& gl, GlDialect dialect, const std::string& name, const std::string& vertexBody,
               const std::string& fragmentBody, const std::vector<std::pair<GLuint, const char*>>& attributes);
    /// Whether Begin's link succeeded (waiting for it where it is not done); false and `error`
    /// set (with the driver's log of the stage that failed, else of the link) when it did not.
    bool Finish(std::string& error);
    /// Makes the program current.
    void Use() const;
    /// Location of uniform `name` (-1 when the program has none of that name).
    GLint Uniform(const char* name);

    /// Sets a uniform of the current program.
    void Set(const char* name, int value);
    void Set(const char* name, float value);
    void Set(const char* name, const glm::vec2& value);
    void Set(const char* name, const glm::vec3& value);
    void Set(const char* name, const glm::vec4& value);
    void Set(const char* name, const glm::mat4& value);

private:
    GLuint Compile(GLenum stage, const std::string& source);
    /// The driver's log of `stage`'s shader when its compiling failed, else empty.
    std::string CompileFailure(GLuint shader, GLenum stage);

    GlApi* gl = nullptr;
    GLuint program = 0;
    /// The shaders between Begin and Finish, kept for their logs.
    GLuint vertexShader = 0, fragmentShader = 0;
    std::string name;
    std::unordered_map<std::string, GLint> uniforms;
};

}  // namespace Engine
