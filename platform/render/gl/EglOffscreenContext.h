// A GLES 3.0 context with no window, for screenshots, pixel tests and benchmarks. It asks EGL for Mesa's
// surfaceless platform first (no display server needed; llvmpipe where no GPU exists), then for a small
// pbuffer on the default display. Drawing goes into a RenderTarget.
#pragma once

#include <memory>
#include <string>

namespace loom::gl {

class EglOffscreenContext {
public:
    // Creates the context and makes it current; on failure returns null with `error` set to one line.
    static std::unique_ptr<EglOffscreenContext> Create(std::string& error);
    ~EglOffscreenContext();
    EglOffscreenContext(const EglOffscreenContext&) = delete;
    EglOffscreenContext& operator=(const EglOffscreenContext&) = delete;

    void MakeCurrent();
    // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    const std::string& rendererName() const { return renderer_; }

private:
    EglOffscreenContext() = default;
    // EGL handles, kept as void* so no EGL header leaks out of this file's .cpp.
    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    std::string renderer_;
};

}  // namespace loom::gl
