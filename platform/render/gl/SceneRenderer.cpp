// Cameras, passes, collecting and sorting; the drawing itself is the renderer kinds'.
#include "platform/render/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/RendererKinds.h"

namespace loom::gl {

// Turns the live renderers of a scene into sorted lists of draw items and has their kinds draw
// them through one shared DrawContext. A scene frame goes from BeginFrame to one RenderCamera per
// camera, which may first fill the shadow map, then collects, sorts, and draws opaque items, sky
// and transparent items. The overlay follows with its own pass and its own sort. Collect reads the
// view, the shadow flag and the focus line from members, so BeginPass and those members must be
// set before it runs. GL state is set where a pass needs it, and later steps build on what earlier
// ones left.
SceneRenderer::SceneRenderer() = default;

// Needs the GL context still current if Init got as far as making the vertex array; a name of 0
// means it did not, and no GL call is made here.
SceneRenderer::~SceneRenderer() {
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

bool SceneRenderer::Init(std::string& error) {
    if (!context_.Init(error)) return false;
    // The sky is drawn with this vertex array bound. No buffer or attribute is attached to it
    // here.
    glGenVertexArrays(1, &skyVao_);
    const std::string glErrors = TakeErrors();
    if (!glErrors.empty()) {
        error = "renderer set-up: " + glErrors;
        return false;
    }
    return true;
}

// The overlay does not begin a frame, so its counts add to those of the cameras.
void SceneRenderer::RenderCameras(const Scene& scene, int width, int height) {
    RenderScene(scene, width, height);
    RenderOverlay(scene, width, height);
}

void SceneRenderer::RenderScene(const Scene& scene, int width, int height) {
    context_.BeginFrame();
    // Cameras by depth; a handful at most, so a small insertion sort on a fixed array.
    const Camera* cams[8];
    int n = 0;
    for (const Camera* c : Camera::All()) {
        // The array holds eight cameras; once it is full, later ones in Camera::All() are passed
        // over.
        if (n == 8 || !c->gameObject() || c->scene() != &scene || !c->isActiveAndEnabled()) continue;
        int i = n++;
        // The strict comparison leaves cameras of equal depth in the order of Camera::All(). With
        // depths 0, 1, 0 the third moves in front of the second but stays behind the first.
        while (i > 0 && cams[i - 1]->depth > c->depth) { cams[i] = cams[i - 1]; --i; }
        cams[i] = c;
    }
    if (n == 0) {
        const Color fog = RenderSettings::fogColor();
        glViewport(0, 0, width, height);
        glClearColor(fog.r, fog.g, fog.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (int i = 0; i < n; ++i) RenderCamera(scene, *cams[i], width, height);
}

// Draws the given camera without asking whether it is enabled or belongs to the scene; that choice
// is the caller's.
void SceneRenderer::Render(const Scene& scene, const Camera& camera, int width, int height) {
    context_.BeginFrame();
    RenderCamera(scene, camera, width, height);
}

void SceneRenderer::RenderCamera(const Scene& scene, const Camera& camera, int width, int height) {
    // Ready() comes last in the chain, so the depth texture is made only once shadows are both
    // allowed and switched on.
    context_.shadowed_ = shadowsAllowed_ && RenderSettings::shadows() && shadowMap_.Ready();
    // Must come before the viewport and scissor are set: the depth pass changes the viewport to
    // the map's size, and an enabled scissor would crop its clear.
    if (context_.shadowed_) RenderShadowMap(scene, camera);
    const Rect r = camera.rect;
    const GLint x = static_cast<GLint>(r.x * width), y = static_cast<GLint>(r.y * height);
    // Rounded to the nearest pixel and at least 1, while the origin is cut down. A rect with x and
    // width 0.5 on a picture 1281 wide gives x = 640 and w = 641, which reaches the right edge
    // exactly.
    const GLsizei w = std::max(1, static_cast<int>(r.width * width + 0.5f));
    const GLsizei h = std::max(1, static_cast<int>(r.height * height + 0.5f));
    glViewport(x, y, w, h);
    // glClear ignores the viewport; the scissor is what keeps this camera's clear inside its own
    // rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);

    const Transform* t = camera.transform();
    context_.BeginPass(RenderPass::Scene,
                       {camera.viewProjectionMatrix(), t->position(), t->right(), t->up(), t->forward()});

    // glClear obeys the write masks, so both must be open before it or the old depth or colour
    // would stay.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GLbitfield clear = GL_DEPTH_BUFFER_BIT;
    if (camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor) {
        // A camera that asks for a sky when no sky material is set gets the fog colour instead.
        // Flags other than Skybox, SolidColor and Nothing clear depth alone, which keeps the
        // picture below.
        const Color bg = camera.clearFlags == CameraClearFlags::Skybox && !RenderSettings::skybox()
                             ? RenderSettings::fogColor()
                             : camera.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (camera.clearFlags != CameraClearFlags::Nothing) glClear(clear);

    const Vector3 eye = t->position();
    // Set after the shadow pass, so that pass collects nothing as fading.
    fadeFocus_ = RenderSettings::hasFocus();
    if (fadeFocus_) {
        const RenderSettings::Focus& f = RenderSettings::focus();
        focusTo_ = f.feet + Vector3::up() * (f.height * 0.5f);
        // The line stops short of the focus, so the ground it stands on and a wall it touches are not
        // counted as in front of it.
        const Vector3 toFocus = focusTo_ - eye;
        const float length = toFocus.magnitude();
        focusFrom_ = eye;
        // For a distance of 5 the factor is 4.4 / 5 = 0.88, so the line ends 0.6 units early. At 1
        // unit or less it shrinks to the eye, and then only a box that holds the eye counts as
        // hiding the focus.
        focusTo_ = length > 1.0f ? eye + toFocus * ((length - 0.6f) / length) : eye;
        // Feet position in x, y, z and the contact shadow's radius in w: a height of 1.8 gives
        // 0.684, a height of 1 gives the minimum of 0.4.
        context_.focus_ = {f.feet.x, f.feet.y, f.feet.z, std::max(0.4f, f.height * 0.38f)};
    } else {
        context_.focus_ = {0, 1e6f, 0, 1};
    }
    Collect(scene, camera);
    fadeFocus_ = false;
    Sort();
    if (context_.shadowed_) {
        // Taken after collecting, but Fit() has already run for this camera, so matrix and texture
        // belong together.
        context_.shadowTexture_ = shadowMap_.textureMatrix();
        glActiveTexture(GL_TEXTURE0 + ShaderProgram::kShadowMapUnit);
        glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
        // Unit 0 is made active again, so later texture binds do not replace the shadow map.
        glActiveTexture(GL_TEXTURE0);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawItems(context_.opaque_);
    // The sky after the opaque scene, only where nothing stands (it lies on the far plane and the depth
    // test keeps it behind everything): shading it first would shade every pixel twice. Transparent
    // things come after it, as they blend over it.
    if (camera.clearFlags == CameraClearFlags::Skybox && RenderSettings::skybox()) DrawSky(camera);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent items are still tested against the opaque depth but write none, so one cannot
    // cut out another behind it.
    glDepthMask(GL_FALSE);
    DrawItems(context_.transparent_);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    // Cleared so that the overlay pass, which follows without a RenderCamera of its own, does not
    // run as shadowed.
    context_.shadowed_ = false;
}

// The opaque meshes inside the light's box, as depth only, into the shadow map; then the framebuffer
// that was bound before. Both faces are drawn and pushed back a little, so lit faces do not shadow
// themselves.
void SceneRenderer::RenderShadowMap(const Scene& scene, const Camera& camera) {
    // The box must be fitted first, as both the view below and the boxes from ToLight use its
    // matrix.
    shadowMap_.Fit(camera, RenderSettings::sunDirection(), RenderSettings::shadowDistance());
    const Transform* t = camera.transform();
    // Off while collecting, so Collect skips Receives, which would test against the casters of an
    // earlier pass. It is switched on again at the end for the camera's own pass.
    context_.shadowed_ = false;
    // The matrix is the light's, so Collect culls against the light's box; the eye and axes remain
    // the camera's.
    context_.BeginPass(RenderPass::Scene, {shadowMap_.viewProj(), t->position(), t->right(), t->up(), t->forward()});
    Collect(scene, camera);
    GLint previous = 0;
    // The caller may be drawing into a framebuffer other than 0, so the bound one is remembered.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glActiveTexture(GL_TEXTURE0 + ShaderProgram::kShadowMapUnit);
    // A texture must not be bound for sampling while it is the depth target, as GL leaves the
    // result of such a loop undefined.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    shadowMap_.BeginDepthPass();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    context_.SetCull(0);
    casters_.clear();
    const Renderer* last = nullptr;
    for (const DrawItem& item : context_.opaque_) {
        // Kinds without a depth function and items without a mesh cast no shadow.
        if (!item.kind->drawDepth || !item.mesh || !item.renderer->castShadows) continue;
        item.kind->drawDepth(item, context_);
        ++context_.stats_.shadowCasters;
        // The list is still in collection order, so the items of one renderer lie side by side and
        // comparing with the last one gives a single box per renderer.
        if (item.renderer != last) casters_.push_back(ToLight(item.renderer->bounds()));
        last = item.renderer;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    context_.shadowed_ = true;
}

// Slabs against the renderer's box, widened by a little so that a thin panel beside the line counts.
bool SceneRenderer::Hides(const Renderer& r) const {
    const RenderSettings::Focus& f = RenderSettings::focus();
    // The focus's own object and its children never count as hiding it. Without a root there is no
    // such exemption.
    if (const Transform* root = f.root.get())
        if (r.transform() == root || r.transform()->IsChildOf(root)) return false;
    const Bounds b = r.bounds();
    const Vector3 lo = b.min() - Vector3::one() * 0.25f, hi = b.max() + Vector3::one() * 0.25f;
    const Vector3 d = focusTo_ - focusFrom_;
    // The part of the line inside all slabs so far, as fractions from the eye (0) to the line's
    // end (1). A line from z = 0 to z = 10 through a widened box from z = 4 to 6 narrows to
    // 0.4..0.6.
    float enter = 0.0f, leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = focusFrom_[axis], dir = d[axis];
        // The line runs along this slab, so dividing would blow up; it is either between the two
        // planes for its whole length or misses the box.
        if (std::fabs(dir) < 1e-6f) {
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - o) / dir, t1 = (hi[axis] - o) / dir;
        // A line running towards lower coordinates meets the high plane first.
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

SceneRenderer::LightBox SceneRenderer::ToLight(const Bounds& bounds) const {
    // Starts inside out, so the first corner replaces both ends.
    LightBox box{Vector3(1e30f, 1e30f, 1e30f), Vector3(-1e30f, -1e30f, -1e30f)};
    const Vector3 lo = bounds.min(), hi = bounds.max();
    // The bits of i pick the corner: i = 5 takes high x, low y and high z. All eight are needed,
    // since a turned box can have its extremes at any of them.
    for (int i = 0; i < 8; ++i) {
        const Vector3 p = shadowMap_.viewProj().MultiplyPoint(
            {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
        box.lo = Vector3::Min(box.lo, p);
        box.hi = Vector3::Max(box.hi, p);
    }
    return box;
}

// Seen from the sun, a caster's box must overlap the receiver's and reach nearer to the sun than the
// receiver's far side.
bool SceneRenderer::Receives(const Bounds& bounds) const {
    // Smaller z is nearer to the sun. A caster also matches its own box, so it can shadow itself;
    // with no casters the answer is false.
    const LightBox r = ToLight(bounds);
    for (const LightBox& c : casters_)
        if (c.lo.x <= r.hi.x && c.hi.x >= r.lo.x && c.lo.y <= r.hi.y && c.hi.y >= r.lo.y && c.lo.z <= r.hi.z)
            return true;
    return false;
}

// The contact shadow reaches the focus's radius round her feet and 1.2 units above and below them.
bool SceneRenderer::UnderFocus(const Renderer& r, const Bounds& bounds) const {
    const Vector4& f = context_.focus_;
    const Vector3 lo = bounds.min(), hi = bounds.max();
    // Slightly more than the shadow's reach, so its edge is not lost. With feet at y = 0, a floor
    // whose top is at -1 passes and one at -1.5 does not.
    if (lo.y > f.y + 1.25f || hi.y < f.y - 1.25f) return false;
    if (f.x < lo.x - f.w || f.x > hi.x + f.w || f.z < lo.z - f.w || f.z > hi.z + f.w) return false;
    const Transform* root = RenderSettings::focus().root.get();
    // The focus does not take its own contact shadow.
    return !root || (r.transform() != root && !r.transform()->IsChildOf(root));
}

// Screen space over the whole picture: pixels from the bottom-left corner, nothing hidden by depth.
void SceneRenderer::RenderOverlay(const Scene& scene, int width, int height) {
    const Matrix4x4 pixels = Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
    context_.BeginPass(RenderPass::Overlay, {pixels, Vector3(), Vector3::right(), Vector3::up(), Vector3::forward()});
    for (const Renderer* r : Renderer::Enabled()) {
        const RendererKind* kind = RendererKinds::Find(*r);
        // No frustum, layer mask or distance applies here: every drawable overlay renderer is
        // collected, with distance 0.
        if (kind && kind->pass == RenderPass::Overlay && Drawable(*r, scene)) CollectOne(*r, *kind, 0);
    }
    auto& items = context_.overlay_;
    // Returns before any GL state is touched.
    if (items.empty()) return;
    // Without depth, the order of drawing alone decides what lies on top: queue, then
    // sortingOrder, then order of collection.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        return a.order < b.order;
    });
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    context_.SetCull(0);
    DrawItems(items);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void SceneRenderer::RenderInterface(const Scene& scene, int width, int height) {
    // RenderOverlay begins no frame, so this does it to start fresh counts.
    context_.BeginFrame();
    RenderOverlay(scene, width, height);
}

float SceneRenderer::Prewarm(const Scene& scene, std::size_t& cursor, int budget) {
    const auto& all = Renderer::All();
    // Renderers of other scenes move the cursor but cost no budget. With 100 renderers, all of
    // this scene, and a budget of 48, three calls return 0.48, 0.96 and 1.
    for (int done = 0; cursor < all.size() && done < budget; ++cursor) {
        const Renderer* r = all[cursor];
        if (!r->gameObject() || r->scene() != &scene) continue;
        if (const auto* mr = dynamic_cast<const MeshRenderer*>(r))
            if (const Mesh* m = mr->mesh()) context_.Upload(*m);
        for (const Material* m : r->sharedMaterials)
            if (m && m->mainTexture()) context_.Upload(m->mainTexture());
        ++done;
    }
    return all.empty() ? 1.0f : static_cast<float>(cursor) / static_cast<float>(all.size());
}

bool SceneRenderer::Drawable(const Renderer& r, const Scene& scene) {
    return r.gameObject() && r.scene() == &scene && r.isActiveAndEnabled();
}

void SceneRenderer::Collect(const Scene& scene, const Camera& camera) {
    // Built from the pass's current view, so the same walk serves the camera and the light;
    // BeginPass must come first.
    const Frustum frustum = Frustum::FromMatrix(context_.view().viewProj);
    const Vector3 eye = context_.view().eye;
    for (const Renderer* r : Renderer::Enabled()) {
        const RendererKind* kind = RendererKinds::Find(*r);
        if (!kind || kind->pass != RenderPass::Scene || !Drawable(*r, scene)) continue;
        const int layer = r->gameObject()->layer();
        // A layer outside 0..31 has no bit in the mask, and shifting by it would be undefined, so
        // such a renderer is not filtered.
        if (layer >= 0 && layer < 32 && !(camera.cullingMask & (1u << layer))) continue;
        const Bounds bounds = r->bounds();
        if (!frustum.Intersects(bounds)) {
            ++context_.stats_.culled;
            continue;
        }
        context_.fading_ = fadeFocus_ && Hides(*r);
        if (context_.fading_) ++context_.stats_.faded;
        if (context_.shadowed_) {
            context_.receiving_ = r->receiveShadows && Receives(bounds);
            context_.contact_ = RenderSettings::hasFocus() && UnderFocus(*r, bounds);
        }
        // Squared distance to the centre of the bounds: it sorts the same as the true distance and
        // saves the root.
        CollectOne(*r, *kind, (bounds.center - eye).sqrMagnitude());
        // Reset so the flags do not leak into the overlay, whose collecting never sets them.
        context_.fading_ = context_.receiving_ = context_.contact_ = false;
    }
}

// The kind and distance are left in the context for the length of the collect call. A renderer
// counts once as drawn, however many items it submits.
void SceneRenderer::CollectOne(const Renderer& r, const RendererKind& kind, float distance) {
    context_.collecting_ = &kind;
    context_.distance_ = distance;
    if (kind.collect(r, context_)) ++context_.stats_.drawn;
    context_.collecting_ = nullptr;
}

void SceneRenderer::Sort() {
    std::sort(context_.opaque_.begin(), context_.opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        // Front to back across programs: a software rasteriser pays for every pixel it shades, and one
        // hidden by what was drawn before fails the depth test before its shader runs. The ground far
        // below and the scenery come after the track that covers most of them.
        if (a.distance != b.distance) return a.distance < b.distance;
        // Items at one distance, such as the parts of a single renderer, are grouped by program to
        // save switches.
        if (a.program != b.program) return a.program < b.program;
        return a.order < b.order;
    });
    // Ties go by collection order (not stable_sort, which would allocate every frame).
    std::sort(context_.transparent_.begin(), context_.transparent_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        if (a.distance != b.distance) return a.distance > b.distance;  // back to front, so blending stacks
        return a.order < b.order;
    });
}

void SceneRenderer::DrawSky(const Camera& camera) {
    const Material* sky = RenderSettings::skybox();
    ShaderProgram* p = context_.shaders().Get("Skybox");
    // Without the program the cleared background simply stays.
    if (!p) return;
    context_.UseProgram(p);
    // The sky ignores the camera's position: only its rotation and lens matter.
    const Matrix4x4 rotOnly = camera.projectionMatrix() *
                              Matrix4x4::Rotate(Quaternion::Inverse(camera.transform()->rotation()));
    // A location below 0 means the linked program does not use this uniform.
    if (p->builtins().invViewProj >= 0)
        glUniformMatrix4fv(p->builtins().invViewProj, 1, GL_FALSE, rotOnly.inverse().data());
    static const MaterialPropertyBlock kNoBlock;
    context_.ApplyProperties(*p, sky, kNoBlock);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    context_.SetCull(0);
    glDisable(GL_BLEND);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, ShaderLibrary::kSkyTriangles * 3);
    ++context_.stats_.drawCalls;
    context_.stats_.triangles += ShaderLibrary::kSkyTriangles;
    // Depth writes are opened again here; the transparent pass closes them itself.
    glDepthMask(GL_TRUE);
}

// Each item carries its kind, so one list can mix kinds and is drawn strictly in its sorted order.
void SceneRenderer::DrawItems(const std::vector<DrawItem>& items) {
    for (const DrawItem& item : items) item.kind->draw(item, context_);
}

}  // namespace loom::gl
