#pragma once
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace engine {

// A linked GL program built from sources written in the GLSL subset shared by GL 3.3 core and
// GLES 3.0; the right #version line is put in front for the current context.
class GlShader {
public:
    GlShader() = default;
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;
    ~GlShader();

    // False (and a logged compiler message naming `name`) when a stage does not compile or link.
    // `defines` ("#define X 1\n" lines) goes in front of both stages.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, const std::string& defines = {});
    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name);

private:
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace engine
