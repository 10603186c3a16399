/*
 * Turns a vertex and a fragment source into a linked GL program, or returns 0 with the caller's
 * label and the driver's log in error.
 */
#include "ShaderProgram.h"

namespace Engine {

namespace {

GLuint CompileShader(GLenum kind, const char* source, const char* what, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    // Zeroed so that an empty log still leaves a valid string; a longer log is cut to 1023
    // characters.
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("renderer: the ") + what + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
            " shader does not compile: " + log;
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GLuint LinkShaderProgram(const char* vertexSource, const char* fragmentSource, const char* what, std::string& error) {
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, vertexSource, what, error);
    if (!vertex) return 0;
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, fragmentSource, what, error);
    if (!fragment) {
        // No program holds the vertex shader yet, so it has to be deleted here.
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked for deletion and lives as long as the program, so the
    // caller has just the program to free.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked) return program;
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("renderer: the ") + what + " program does not link: " + log;
    glDeleteProgram(program);
    return 0;
}

}  // namespace Engine
