/*
 * Builds a GL program from vertex and fragment source and looks up its uniforms by name. Build
 * compiles both stages with the same defines, links them and logs the driver's message on failure;
 * Uniform then remembers the locations it has asked for. A current context is needed throughout,
 * the destructor included.
 */
#include "engine/render/gl/detail/GlShader.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

GLuint Compile(const char* name, GLenum stage, const char* source, const std::string& defines) {
    // GLSL wants the version line before anything else, so it leads, and the defines come ahead of
    // the source that tests them. GLES fragment shaders have no default precision for floats or
    // shadow samplers, hence the header.
    const char* version = epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\n";
    const char* header = "precision highp float;\nprecision highp sampler2DShadow;\n";
    const char* parts[] = {version, header, defines.c_str(), source};
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 4, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char message[2048] = {};
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        Log::Error("Shader ", name, (stage == GL_VERTEX_SHADER ? " vertex" : " fragment"), " stage: ", message);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

bool GlShader::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                     const std::string& defines) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource, defines);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource, defines);
    // Both stages are compiled before this check, so errors in either are logged in one go.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Deleting attached shaders only marks them; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char message[2048] = {};
        glGetProgramInfoLog(program_, sizeof message, nullptr, message);
        Log::Error("Shader ", name, " does not link: ", message);
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    return true;
}

GLint GlShader::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint location = glGetUniformLocation(program_, name);
    // A missing uniform's -1 is remembered too, and glUniform calls ignore that location.
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace engine
