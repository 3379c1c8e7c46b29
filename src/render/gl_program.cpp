/*
 * Turns GLSL source into a linked program and sets its uniforms from the engine's value types.
 * Build compiles both stages, links them and keeps the program's name only if all of it worked. A
 * zero name therefore means there is no program: valid() is false and Uniform answers -1. The
 * driver's messages go to the log under the name the caller gave.
 */
#include "render/gl_program.h"

#include <string>

#include "engine/log.h"

namespace render {

namespace {

enum class GlObject { Shader, Program };
// The length GL reports counts the closing zero, so 1 or less means an empty log. The buffer takes
// that zero too, and the trailing zeros and newlines are trimmed off afterwards.
std::string InfoLog(GLuint object, GlObject kind) {
    const bool isProgram = kind == GlObject::Program;
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    if (length <= 1) return {};
    std::string log(static_cast<std::size_t>(length), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

GLuint Compile(const char* name, GLenum kind, std::initializer_list<const char*> source) {
    const GLuint shader = glCreateShader(kind);
    // Without a length array each part must end in a zero. GL joins the parts with nothing between
    // them, so a part that ends in a directive needs its own newline.
    glShaderSource(shader, static_cast<GLsizei>(source.size()), source.begin(), nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        engine::LogError(std::string("The ") + name +
                         (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                         " shader doesn't compile: " + InfoLog(shader, GlObject::Shader));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* name, std::initializer_list<const char*> vertexSource,
                      std::initializer_list<const char*> fragmentSource) {
    // The old program goes first, so a failed rebuild leaves none rather than a stale one.
    if (id_) glDeleteProgram(id_);
    id_ = 0;
    // Both stages are compiled before either is checked, so one run logs the errors of both.
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it when the program goes, so this is
    // right whether or not the link worked.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        engine::LogError(std::string("The ") + name +
                         " shader program doesn't link: " + InfoLog(program, GlObject::Program));
        glDeleteProgram(program);
        return false;
    }
    id_ = program;
    return true;
}

GLint GlProgram::Uniform(const char* name) const {
    return id_ ? glGetUniformLocation(id_, name) : -1;
}

void SetUniform(GLint location, const engine::Matrix4x4& matrix) {
    // GL_FALSE means no transposing: the matrix's 16 floats are taken in column order.
    glUniformMatrix4fv(location, 1, GL_FALSE, matrix.m);
}

void SetUniform(GLint location, engine::Vector3 value) {
    glUniform3f(location, value.x, value.y, value.z);
}

void SetUniform(GLint location, engine::Color rgba) {
    glUniform4f(location, rgba.r, rgba.g, rgba.b, rgba.a);
}

void SetUniformRgb(GLint location, engine::Color rgb) {
    glUniform3f(location, rgb.r, rgb.g, rgb.b);
}

}  // namespace render
