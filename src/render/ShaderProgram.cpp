/*
 * Compiles a vertex and a fragment shader, links them and sets the program's uniforms through a
 * GlApi. Begin issues the GL work and leaves both shader ids for Finish, which reads the result,
 * gathers a log on failure and deletes the shaders; Build runs the two back to back. Uniform and
 * Set need a program that Finish has accepted, and Set needs Use first, because GL writes uniforms
 * to the current program.
 */
#include "render/ShaderProgram.h"

#include <glm/gtc/type_ptr.hpp>

namespace Engine {

ShaderProgram::~ShaderProgram() {
    // Begin sets `gl`, so an object that never began owns nothing to delete.
    if (!gl) return;
    // Begun and never finished: the shaders are still there.
    if (vertexShader) gl->DeleteShader(vertexShader);
    if (fragmentShader) gl->DeleteShader(fragmentShader);
    if (program) gl->DeleteProgram(program);
}

std::string ShaderProgram::Header(GlDialect dialect) {
    // The version line has to come first, so a body must not carry its own. ES fragment shaders
    // have no default float precision, hence the extra lines.
    if (dialect == GlDialect::Es30) return "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n";
    return "#version 330 core\n";
}

GLuint ShaderProgram::Compile(GLenum stage, const std::string& source) {
    GLuint shader = gl->CreateShader(stage);
    const char* text = source.c_str();
    gl->ShaderSource(shader, 1, &text, nullptr);
    // The status is left unread here, since asking would wait for the driver; Finish looks at it
    // only when the link fails.
    gl->CompileShader(shader);
    return shader;
}

std::string ShaderProgram::CompileFailure(GLuint shader, GLenum stage) {
    GLint ok = 0;
    gl->GetShaderiv(shader, Gl::kCompileStatus, &ok);
    if (ok) return {};
    GLint length = 0;
    gl->GetShaderiv(shader, Gl::kInfoLogLength, &length);
    // The reported length counts the terminator and may be 0; one byte at least keeps the buffer
    // usable, and `c_str()` below drops the padding.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    gl->GetShaderInfoLog(shader, length, nullptr, log.data());
    return name + (stage == Gl::kVertexShader ? " vertex" : " fragment") + " shader: " + log.c_str();
}

bool ShaderProgram::Build(GlApi& api, GlDialect dialect, const std::string& programName, const std::string& vertexBody,
                          const std::string& fragmentBody,
                          const std::vector<std::pair<GLuint, const char*>>& attributes, std::string& error) {
    Begin(api, dialect, programName, vertexBody, fragmentBody, attributes);
    return Finish(error);
}

void ShaderProgram::Begin(GlApi& api, GlDialect dialect, const std::string& programName, const std::string& vertexBody,
                          const std::string& fragmentBody,
                          const std::vector<std::pair<GLuint, const char*>>& attributes) {
    gl = &api;
    name = programName;
    const std::string header = Header(dialect);
    vertexShader = Compile(Gl::kVertexShader, header + vertexBody);
    fragmentShader = Compile(Gl::kFragmentShader, header + fragmentBody);
    program = gl->CreateProgram();
    gl->AttachShader(program, vertexShader);
    gl->AttachShader(program, fragmentShader);
    // Locations take effect at the next link, so they are bound before LinkProgram.
    for (const auto& [location, attribute] : attributes) gl->BindAttribLocation(program, location, attribute);
    gl->LinkProgram(program);
}

bool ShaderProgram::Finish(std::string& error) {
    GLint ok = 0;
    gl->GetProgramiv(program, Gl::kLinkStatus, &ok);
    // A stage that failed to compile fails the link too; its own log says why.
    if (!ok) {
        error = CompileFailure(vertexShader, Gl::kVertexShader);
        if (error.empty()) error = CompileFailure(fragmentShader, Gl::kFragmentShader);
        // Both stages compiled, so the fault lies between them and only the program's log tells.
        if (error.empty()) {
            GLint length = 0;
            gl->GetProgramiv(program, Gl::kInfoLogLength, &length);
            std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
            gl->GetProgramInfoLog(program, length, nullptr, log.data());
            error = name + " program: " + log.c_str();
        }
    }
    // Deleted only now because the logs above are read from them; GL keeps an attached shader
    // until its program lets go.
    gl->DeleteShader(vertexShader);
    gl->DeleteShader(fragmentShader);
    // Zeroed so that the destructor does not delete them again.
    vertexShader = fragmentShader = 0;
    if (ok) return true;
    gl->DeleteProgram(program);
    program = 0;
    return false;
}

void ShaderProgram::Use() const { gl->UseProgram(program); }

GLint ShaderProgram::Uniform(const char* uniformName) {
    auto it = uniforms.find(uniformName);
    if (it != uniforms.end()) return it->second;
    GLint location = gl->GetUniformLocation(program, uniformName);
    // A missing name's -1 is kept too, so it is looked up once; GL ignores writes to location -1.
    uniforms.emplace(uniformName, location);
    return location;
}

void ShaderProgram::Set(const char* n, int value) { gl->Uniform1i(Uniform(n), value); }
void ShaderProgram::Set(const char* n, float value) { gl->Uniform1f(Uniform(n), value); }
void ShaderProgram::Set(const char* n, const glm::vec2& v) { gl->Uniform2f(Uniform(n), v.x, v.y); }
void ShaderProgram::Set(const char* n, const glm::vec3& v) { gl->Uniform3f(Uniform(n), v.x, v.y, v.z); }
void ShaderProgram::Set(const char* n, const glm::vec4& v) { gl->Uniform4f(Uniform(n), v.x, v.y, v.z, v.w); }
void ShaderProgram::Set(const char* n, const glm::mat4& m) {
    // The 0 means no transposing: glm stores columns first, as GL expects.
    gl->UniformMatrix4fv(Uniform(n), 1, 0, glm::value_ptr(m));
}

}  // namespace Engine
