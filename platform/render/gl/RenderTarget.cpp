// Framebuffer objects for offscreen drawing, and the read-back in image order.
#include "platform/render/gl/RenderTarget.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "platform/render/gl/internal/Gl.h"

namespace loom::gl {

// Owns the GL objects of an offscreen picture and moves its pixels out, either to another
// framebuffer or to memory. With samples there are two framebuffers: the multisampled one that is
// drawn into, and a single-sampled one that Resolved fills. PresentTo and ReadPixels both fetch
// their source through Resolved, which changes the framebuffer bindings. Construction, use and
// destruction all need the GL context to be current.
static_assert(std::is_same_v<GLuint, unsigned int>, "RenderTarget.h spells GL names as unsigned int");

namespace {
GLuint MakeRenderbuffer(GLenum format, int w, int h, int samples) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
    else glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    return rb;
}
}  // namespace

RenderTarget::RenderTarget(int width, int height, int samples) : width_(width), height_(height), samples_(0) {
    if (samples > 0) {
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        // Asking for 8 where GL offers 4 gives 4. The clamped count is what the rest of the class
        // tests, so a limit of 0 yields a plain target with no resolve buffer.
        samples_ = std::min(samples, static_cast<int>(maxSamples));
    }
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    color_ = MakeRenderbuffer(GL_RGBA8, width, height, samples_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    depth_ = MakeRenderbuffer(GL_DEPTH24_STENCIL8, width, height, samples_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (samples_ > 0) {
        glGenFramebuffers(1, &resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        // Colour only: the resolve copies no depth, and nothing is drawn into this framebuffer.
        resolveColor_ = MakeRenderbuffer(GL_RGBA8, width, height, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
        complete_ = complete_ && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

// Without samples the resolve names are still 0, which GL's delete calls silently ignore.
RenderTarget::~RenderTarget() {
    const GLuint rbs[] = {color_, depth_, resolveColor_};
    glDeleteRenderbuffers(3, rbs);
    const GLuint fbos[] = {fbo_, resolveFbo_};
    glDeleteFramebuffers(2, fbos);
}

void RenderTarget::Finish() { glFinish(); }

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

unsigned int RenderTarget::Resolved() {
    if (samples_ == 0) return fbo_;
    // A multisampled buffer can only be resolved at its own size.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    return resolveFbo_;
}

void RenderTarget::PresentTo(unsigned int fbo, int width, int height) {
    // Resolved must run before the draw binding is set, because a resolve leaves its own buffer
    // bound for drawing.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Resolved());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    const bool same = width == width_ && height == height_;
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
}

void RenderTarget::ReadPixels(std::vector<std::uint8_t>& rgba) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Resolved());
    // Rows must be packed without gaps to match the stride. An alignment of 8 set elsewhere would
    // pad a row of 3 pixels from 12 bytes to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const std::size_t stride = static_cast<std::size_t>(width_) * 4;
    rgba.resize(stride * static_cast<std::size_t>(height_));
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run bottom-up; images top-down.
    row_.resize(stride);
    // Swaps rows from the outside in: with height 5, rows 0 and 4, then 1 and 3, while the middle
    // row stays. row_ is a member so that repeated reads can reuse its storage.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * stride;
        std::uint8_t* b = rgba.data() + static_cast<std::size_t>(height_ - 1 - y) * stride;
        std::memcpy(row_.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row_.data(), stride);
    }
    // Leaves this target bound for both reading and drawing, so later draws land here and not in
    // the resolve buffer.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

}  // namespace loom::gl
