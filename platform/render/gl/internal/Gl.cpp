// GL error names for diagnostics.
#include "platform/render/gl/internal/Gl.h"

namespace loom::gl {

namespace {
// Reads pending GL errors one by one and joins their names into a comma-separated string.
const char* ErrorName(GLenum e) {
    switch (e) {
        case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
        default: return "GL error";
    }
}
}  // namespace

std::string TakeErrors() {
    std::string out;
    // The limit guarantees an end even if glGetError keeps reporting an error, as it may once the
    // context is lost.
    for (int i = 0; i < 16; ++i) {
        GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        if (!out.empty()) out += ", ";
        out += ErrorName(e);
    }
    return out;
}

}  // namespace loom::gl
