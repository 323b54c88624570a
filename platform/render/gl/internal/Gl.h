// The one place the GL side includes OpenGL ES 3.0. Everything here is written against GLES 3.0 and
// GLSL ES 3.00 only, so the same code runs on WebGL2 in the browser build.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace loom::gl {

// Drains the GL error queue; returns "" when there was none, else the errors by name ("GL_INVALID_ENUM").
std::string TakeErrors();

}  // namespace loom::gl
