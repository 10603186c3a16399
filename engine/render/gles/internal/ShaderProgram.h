#pragma once
// ShaderProgram: compiling and linking the GLSL ES 3.00 programs of the GLES back end (the
// renderer's mesh and sky programs, the UI pass's). Needs a current context.

#include <GLES3/gl3.h>

#include <string>

namespace Engine {

// The linked program, or 0 with error set to what failed and the driver's log, named after what
// ("mesh", "sky", "UI"). The shader objects are deleted either way.
GLuint LinkShaderProgram(const char* vertexSource, const char* fragmentSource, const char* what, std::string& error);

}  // namespace Engine
