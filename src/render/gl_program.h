#pragma once
// Private to the renderer: a linked GLSL program and its uniform locations. Needs the current
// OpenGL context for its whole life, as every gl_ file does.

#include <epoxy/gl.h>

#include <initializer_list>

#include "engine/color.h"
#include "engine/math.h"

namespace render {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure logs the driver's messages under `name` and returns false,
    // leaving no program (drawing with it then does nothing). Each shader's source may come in
    // parts, joined in order, so that shaders can share pieces.
    bool Build(const char* name, std::initializer_list<const char*> vertexSource,
               std::initializer_list<const char*> fragmentSource);
    bool valid() const { return id_ != 0; }
    void Use() const { glUseProgram(id_); }
    // -1 for a uniform the program lacks (or that the compiler dropped): setting it is a no-op.
    GLint Uniform(const char* name) const;

  private:
    GLuint id_ = 0;
};

// Uniform setters for the engine's value types; the program must be in use.
void SetUniform(GLint location, const engine::Matrix4x4& matrix);
void SetUniform(GLint location, engine::Vector3 value);
void SetUniform(GLint location, engine::Color rgba);
void SetUniformRgb(GLint location, engine::Color rgb);

}  // namespace render
