// The sun's depth texture and the fitting of its box.
#include "platform/render/gl/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/math/Vector4.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/internal/Gl.h"

namespace loom::gl {

ShadowMap::~ShadowMap() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depth_) glDeleteTextures(1, &depth_);
}

bool ShadowMap::Ready() {
    if (fbo_ || failed_) return !failed_;
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, kSize, kSize);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    failed_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return !failed_;
}

void ShadowMap::Fit(const Camera& camera, Vector3 sunDirection, float distance) {
    const Vector3 dir = sunDirection.normalized();
    const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up();
    const Matrix4x4 light = Matrix4x4::LookAt(Vector3::zero(), dir, up);
    // The view volume's corners from its near plane out to `distance`: along each corner's ray the view
    // depth grows linearly from the near plane to the far one.
    const Matrix4x4 toWorld = camera.viewProjectionMatrix().inverse();
    const float n = camera.nearClipPlane, f = std::max(camera.farClipPlane, n + 1e-3f);
    const float t = std::clamp((distance - n) / (f - n), 0.0f, 1.0f);
    Vector3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    for (int i = 0; i < 4; ++i) {
        const float x = (i & 1) ? 1.0f : -1.0f, y = (i & 2) ? 1.0f : -1.0f;
        const Vector3 nearCorner = toWorld.MultiplyPoint({x, y, -1});
        const Vector3 farCorner = toWorld.MultiplyPoint({x, y, 1});
        const Vector3 corners[2] = {nearCorner, nearCorner + (farCorner - nearCorner) * t};
        for (const Vector3& c : corners) {
            const Vector3 p = light.MultiplyPoint3x4(c);
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
    }
    // Whole texels: a box of the same size moved by less than a texel draws the same shadow edges.
    const float extent = std::max(hi.x - lo.x, hi.y - lo.y);
    const float texel = extent / static_cast<float>(kSize);
    const float cx = std::floor((lo.x + hi.x) * 0.5f / texel) * texel;
    const float cy = std::floor((lo.y + hi.y) * 0.5f / texel) * texel;
    const float half = extent * 0.5f;
    viewProj_ = Matrix4x4::Ortho(cx - half, cx + half, cy - half, cy + half, lo.z - kCasterReach, hi.z) * light;
    // Clip space -1..1 to texture space 0..1 in all three axes.
    const Matrix4x4 bias = Matrix4x4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4x4::Scale({0.5f, 0.5f, 0.5f});
    texture_ = bias * viewProj_;
}

void ShadowMap::BeginDepthPass() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, kSize, kSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace loom::gl
