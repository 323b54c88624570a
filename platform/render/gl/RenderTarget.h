// An offscreen picture to draw into: a framebuffer with an RGBA8 colour buffer and a depth buffer,
// optionally multisampled (resolved when read back). Screenshots, pixel tests and benchmarks draw here.
#pragma once

#include <cstdint>
#include <vector>

namespace loom::gl {

class RenderTarget {
public:
    // width × height pixels; samples 0 for none, else the MSAA sample count (clamped to what GL offers).
    RenderTarget(int width, int height, int samples = 0);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool complete() const { return complete_; }
    // Draws go here until another framebuffer is bound.
    void Bind() const;
    // Waits until everything drawn so far is rasterised (a software renderer draws on its own threads):
    // what a timing needs before it reads the clock.
    static void Finish();
    // RGBA8 pixels, top row first (image order), resized to width × height × 4.
    void ReadPixels(std::vector<std::uint8_t>& rgba);
    // Copies the picture onto framebuffer `fbo` (0: the window's), stretched to width × height with
    // linear filtering when the sizes differ; a multisampled picture is resolved first.
    void PresentTo(unsigned int fbo, int width, int height);
    int samples() const { return samples_; }
    unsigned int framebuffer() const { return fbo_; }

private:
    // The framebuffer holding the finished picture: this one, or the resolve buffer after a resolve.
    unsigned int Resolved();

    int width_, height_, samples_;
    // GL object names (GLuint, which is unsigned int), spelt so that the header needs no GL header.
    unsigned int fbo_ = 0, color_ = 0, depth_ = 0;
    unsigned int resolveFbo_ = 0, resolveColor_ = 0;  // only with samples
    bool complete_ = false;
    std::vector<std::uint8_t> row_;
};

}  // namespace loom::gl
