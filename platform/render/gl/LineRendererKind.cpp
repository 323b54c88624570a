// Lines: a LineRenderer's points as a strip two vertices wide at every point, turned about the line to
// face the camera, streamed every frame.
#include "platform/core/Transform.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/gl/BuiltinRendererKinds.h"
#include "platform/render/gl/DrawContext.h"

namespace loom::gl {

namespace {

// Turns each line into a camera-facing triangle strip and draws it with its first material.
// CollectLine turns away lines with fewer than two points or no material, so DrawLine can rely on
// both. DrawLine computes world-space vertices into the context's scratch, then sets the program,
// properties, culling and matrix before the stream is drawn.
bool CollectLine(const Renderer& r, DrawContext& ctx) {
    if (static_cast<const LineRenderer&>(r).positionCount() < 2 || r.sharedMaterials.empty()) return false;
    ctx.Submit(r, r.sharedMaterials[0]);
    return true;
}

void DrawLine(const DrawItem& item, DrawContext& ctx) {
    const auto& line = static_cast<const LineRenderer&>(*item.renderer);
    const PassView& view = ctx.view();
    const int n = line.positionCount();
    const Matrix4x4 toWorld = line.useWorldSpace ? Matrix4x4::identity() : line.transform()->localToWorldMatrix();
    // The double modulo wraps negative indices too: with four points, -1 gives point 3 and 4 gives
    // point 0.
    auto world = [&](int i) { return toWorld.MultiplyPoint3x4(line.GetPosition(((i % n) + n) % n)); };
    // A loop visits its first point again to close the strip, so four points become five.
    const int points = n + (line.loop ? 1 : 0);
    float* out = ctx.StreamFloats(points * 2);
    for (int i = 0; i < points; ++i) {
        const Vector3 p = world(i);
        // An open line's ends use the point itself as the missing neighbour, while a loop wraps,
        // so its repeated first point gets the same direction as the original and the seam meets.
        const Vector3 prev = line.loop || i > 0 ? world(i - 1) : p;
        const Vector3 next = line.loop || i < n - 1 ? world(i + 1) : p;
        const Vector3 toCam = (view.eye - p).normalized();
        Vector3 side = Vector3::Cross(next - prev, toCam).normalized();
        // There is no sideways direction when the neighbours coincide or the line runs straight at
        // the eye, so the camera's right keeps the strip from collapsing.
        if (side.sqrMagnitude() == 0) side = view.right;
        const float half = line.WidthAt(i % n) * 0.5f;
        const Color c = line.ColorAt(i % n);
        // Runs from 0 to 1 by point number, not by length: point 2 of 5 gets 0.5 however the
        // points are spaced.
        const float u = points > 1 ? static_cast<float>(i) / static_cast<float>(points - 1) : 0;
        for (int k = 0; k < 2; ++k) {
            const Vector3 q = p + side * (k == 0 ? -half : half);
            float* o = out + static_cast<std::size_t>(i * 2 + k) * DrawContext::kStreamFloatsPerVertex;
            o[0] = q.x, o[1] = q.y, o[2] = q.z;
            o[3] = toCam.x, o[4] = toCam.y, o[5] = toCam.z;
            o[6] = u, o[7] = static_cast<float>(k);
            o[8] = c.r, o[9] = c.g, o[10] = c.b, o[11] = c.a;
        }
    }
    ctx.UseProgram(item.program);
    ctx.ApplyMaterial(item);
    // The strip turns with the camera and its winding can face either way, so both faces are drawn
    // whatever the material's "_Cull" says.
    ctx.SetCull(0);
    // The points are already in world space; another model matrix would transform them twice.
    ctx.SetModel(*item.program, Matrix4x4::identity());
    // A strip of v vertices makes v - 2 triangles: five points give ten vertices and eight
    // triangles.
    ctx.DrawStream(GL_TRIANGLE_STRIP, points * 2, points * 2 - 2);
}

}  // namespace

const RendererKind& LineRendererKind() {
    static const RendererKind kind{"LineRenderer", RenderPass::Scene, &CollectLine, &DrawLine};
    return kind;
}

}  // namespace loom::gl
