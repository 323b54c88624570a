// ShadowMap: the sun's depth picture for one camera. A depth texture compared in hardware
// (GL_COMPARE_REF_TO_TEXTURE, read through a sampler2DShadow with 2 × 2 linear filtering, which GLES 3
// and WebGL 2 both give), drawn from an orthographic box along the sunlight that is fitted to the part
// of the camera's view volume nearer than the shadow distance, and reaching back towards the sun so
// that casters above the view still cast into it. The box moves in whole texels, so shadows do not
// crawl as the camera follows the character.
#pragma once

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

namespace loom {
class Camera;
}

namespace loom::gl {

class ShadowMap {
public:
    static constexpr int kSize = 512;  // texels a side
    // How far behind the view the box reaches towards the sun for casters, in world units.
    static constexpr float kCasterReach = 40.0f;

    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Makes the texture and its framebuffer on first use (needs a current GL context); false when GL
    // cannot give a depth framebuffer.
    bool Ready();
    // The light's box for `camera` and `sunDirection` (the way the light travels), `distance` world
    // units deep.
    void Fit(const Camera& camera, Vector3 sunDirection, float distance);
    // Binds the framebuffer and clears it; the caller draws the casters with viewProj().
    void BeginDepthPass() const;

    // World to the light's clip space, and world to the texture's [0, 1] cube (what shaders sample by).
    const Matrix4x4& viewProj() const { return viewProj_; }
    const Matrix4x4& textureMatrix() const { return texture_; }
    unsigned int texture() const { return depth_; }

private:
    unsigned int fbo_ = 0, depth_ = 0;  // GL names
    bool failed_ = false;
    Matrix4x4 viewProj_, texture_;
};

}  // namespace loom::gl
