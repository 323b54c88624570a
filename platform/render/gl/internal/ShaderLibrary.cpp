// The shader sources (GLSL ES 3.00) and their compilation.
#include "platform/render/gl/internal/ShaderLibrary.h"

#include <algorithm>
#include <array>

namespace loom::gl {

namespace {

// Shared by the lit and unlit mesh shaders. With SKINNED, up to kMaxBones bone matrices (bone
// localToWorld × bindpose) carry the vertices straight to world space and u_model is not used.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
#ifdef SKINNED
layout(location = 4) in vec4 a_boneIndices;
layout(location = 5) in vec4 a_boneWeights;
uniform mat4 u_bones[MAX_BONES];
#endif
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMatrix;
uniform vec4 _MainTex_ST;
#if FOG_MODE != 0
// The fog's amount by the depth along the camera's view (not the distance to the eye): that is linear
// over a triangle, so worked out per vertex it interpolates exactly and the pixel only mixes.
uniform vec4 u_fogParams;
uniform vec3 u_cameraPos;
uniform vec3 u_cameraForward;
out float v_fog;
#endif
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
#ifdef SHADOWED
// World to the shadow map's [0, 1] cube; the light's projection is orthographic, so this interpolates
// exactly and the pixel does no matrix work.
uniform mat4 u_shadowMatrix;
out vec3 v_shadowPos;
#endif
#ifdef VERTEX_LIT
// The toon ramp of a flat face: the same at its three corners, so worked out here it is exact and the
// pixel is spared the normal's length, the light's angle and the ramp.
uniform vec3 u_lightDir;
uniform float _RampThreshold;
uniform float _RampSmooth;
out float v_ramp;
#endif
void main() {
#ifdef SKINNED
    mat4 skin = u_bones[int(a_boneIndices.x)] * a_boneWeights.x + u_bones[int(a_boneIndices.y)] * a_boneWeights.y +
                u_bones[int(a_boneIndices.z)] * a_boneWeights.z + u_bones[int(a_boneIndices.w)] * a_boneWeights.w;
    vec4 world = skin * vec4(a_position, 1.0);
    v_normal = mat3(skin) * a_normal;
#else
    vec4 world = u_model * vec4(a_position, 1.0);
    v_normal = u_normalMatrix * a_normal;
#endif
#ifdef VERTEX_LIT
    v_normal = normalize(v_normal);
    float ndl = dot(v_normal, u_lightDir) * 0.5 + 0.5;
    v_ramp = smoothstep(_RampThreshold - _RampSmooth * 0.5, _RampThreshold + _RampSmooth * 0.5, ndl);
#endif
    v_worldPos = world.xyz;
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_color = a_color;
#ifdef SHADOWED
    v_shadowPos = (u_shadowMatrix * world).xyz;
#endif
#if FOG_MODE != 0
    float d = dot(world.xyz - u_cameraPos, u_cameraForward);
#if FOG_MODE == 1
    v_fog = (u_fogParams.y - d) / max(u_fogParams.y - u_fogParams.x, 1e-4);
#elif FOG_MODE == 2
    v_fog = exp(-u_fogParams.w * d);
#else
    v_fog = exp(-(u_fogParams.w * d) * (u_fogParams.w * d));
#endif
#endif
    gl_Position = u_viewProj * world;
}
)";

// The shadow map's depth pass: positions only, nothing shaded.
constexpr const char* kCasterVertex = R"(
layout(location = 0) in vec3 a_position;
#ifdef SKINNED
layout(location = 4) in vec4 a_boneIndices;
layout(location = 5) in vec4 a_boneWeights;
uniform mat4 u_bones[MAX_BONES];
#endif
uniform mat4 u_model;
uniform mat4 u_viewProj;
void main() {
#ifdef SKINNED
    mat4 skin = u_bones[int(a_boneIndices.x)] * a_boneWeights.x + u_bones[int(a_boneIndices.y)] * a_boneWeights.y +
                u_bones[int(a_boneIndices.z)] * a_boneWeights.z + u_bones[int(a_boneIndices.w)] * a_boneWeights.w;
    gl_Position = u_viewProj * (skin * vec4(a_position, 1.0));
#else
    gl_Position = u_viewProj * (u_model * vec4(a_position, 1.0));
#endif
}
)";

constexpr const char* kCasterFragment = R"(
out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";

// Screen-door transparency for what stands between the camera and the focus: a 4 × 4 ordered pattern
// leaves out about two pixels in three. Opaque drawing, the depth test and the draw order stay as they
// are (no sorting, no blending); only the draws that need it carry the discard.
constexpr const char* kFadeFunction = R"(
#ifdef FADED
const float kDoor[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0, 3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);
void ScreenDoor() {
    ivec2 q = ivec2(gl_FragCoord.xy) & 3;
    if (kDoor[q.y * 4 + q.x] < 10.5) discard;
}
#endif
)";

// Fog by depth from the camera, FOG_MODE 0 off, 1 linear, 2 exponential, 3 exponential squared;
// u_fogParams = (start, end, mode, density). The mode is compiled in rather than branched on: a software
// rasteriser runs every side of a branch for every pixel. The amount comes from the vertices (v_fog).
constexpr const char* kFogFunction = R"(
uniform vec4 u_fogColor;
uniform vec3 u_cameraPos;
#if FOG_MODE != 0
in float v_fog;
#endif
vec3 ApplyFog(vec3 c) {
#if FOG_MODE == 0
    return c;
#else
    return mix(u_fogColor.rgb, c, clamp(v_fog, 0.0, 1.0));
#endif
}
)";

// Receiving the sun's shadow (SHADOWED): the map's hardware 2 × 2 comparison gives 0 in shadow, 1 lit,
// soft at the edges; outside the map everything is lit. The contact shadow (CONTACT) is a soft dark disc
// on upward faces just under the focus's feet (u_focus: feet, radius), worked out here rather than
// drawn. Each is compiled only into the draws that can show it (the renderer chooses), as both are paid
// for on every pixel of a draw that has them.
constexpr const char* kToonFragment = R"(
uniform vec4 _Color;
uniform vec4 _HColor;
uniform vec4 _SColor;
uniform vec4 _RimColor;
uniform float _RimMin;
uniform float _RimMax;
uniform float _RampThreshold;
uniform float _RampSmooth;
uniform sampler2D _MainTex;
uniform vec4 sliceCentre;
uniform vec4 sliceNormal;
uniform vec3 u_lightDir;
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
#ifdef VERTEX_LIT
in float v_ramp;
#endif
#ifdef SHADOWED
uniform highp sampler2DShadow u_shadowMap;
in vec3 v_shadowPos;
float SunLight() {
    vec3 p = v_shadowPos;
    vec3 inside = step(vec3(0.0), p) * step(p, vec3(1.0));
    return mix(1.0, texture(u_shadowMap, p), inside.x * inside.y * inside.z);
}
#endif
#ifdef CONTACT
uniform vec4 u_focus;
float ContactShade(vec3 n) {
    vec2 d = v_worldPos.xz - u_focus.xz;
    float below = u_focus.y - v_worldPos.y;
    float disc = 1.0 - smoothstep(0.25 * u_focus.w, u_focus.w, length(d));
    float near = 1.0 - smoothstep(0.05, 1.2, abs(below + 0.05));
    return 1.0 - 0.45 * disc * near * step(0.6, n.y);
}
#endif
void main() {
#ifdef FADED
    ScreenDoor();
#endif
#ifdef SLICED
    // Only materials being sliced get this: a shader that may discard loses the early depth test.
    if (dot(v_worldPos - sliceCentre.xyz, sliceNormal.xyz) < 0.0) discard;
#endif
#ifdef VERTEX_LIT
    vec3 n = v_normal;  // one side of a flat face: already of unit length and facing the camera
#else
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
#endif
#ifdef TEXTURED
    vec4 albedo = texture(_MainTex, v_uv) * _Color * v_color;
#else
    vec4 albedo = _Color * v_color;
#endif
#ifdef VERTEX_LIT
    float ramp = v_ramp;
#else
    // Half-Lambert through a narrow ramp: two flat tones with a soft seam between them.
    float ndl = dot(n, u_lightDir) * 0.5 + 0.5;
    float ramp = smoothstep(_RampThreshold - _RampSmooth * 0.5, _RampThreshold + _RampSmooth * 0.5, ndl);
#endif
#ifdef SHADOWED
    ramp *= SunLight();
#endif
    vec3 c = albedo.rgb * mix(_SColor.rgb, _HColor.rgb, ramp);
#ifdef CONTACT
    c *= ContactShade(n);
#endif
#ifdef RIM
    // Rim band: 0 below _RimMin of (1 - n.v), full at _RimMax.
    vec3 v = normalize(u_cameraPos - v_worldPos);
    float edge = 1.0 - clamp(dot(n, v), 0.0, 1.0);
    float rim = smoothstep(0.0, 1.0, clamp((edge - _RimMin) / max(_RimMax - _RimMin, 1e-4), 0.0, 1.0));
    c = mix(c, _RimColor.rgb, rim * _RimColor.a);
#endif
    o_color = vec4(ApplyFog(c), albedo.a);
}
)";

constexpr const char* kUnlitFragment = R"(
uniform vec4 _Color;
uniform vec4 _TintColor;
uniform sampler2D _MainTex;
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
#ifdef FADED
    ScreenDoor();
#endif
#ifdef TEXTURED
    vec4 c = texture(_MainTex, v_uv) * _Color * _TintColor * v_color;
#else
    vec4 c = _Color * _TintColor * v_color;
#endif
    o_color = vec4(ApplyFog(c.rgb), c.a);
}
)";

// Particles arrive as camera-facing quads already expanded on the CPU (position, uv, colour).
constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

constexpr const char* kParticleFragment = R"(
precision mediump float;
uniform vec4 _TintColor;
uniform sampler2D _MainTex;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
    o_color = texture(_MainTex, v_uv) * _TintColor * v_color;
}
)";

// The sky: a grid of cells over the whole screen at the far plane, its colour worked out at their
// corners from the view direction (the inverse view-projection gives the near and far points under a
// screen position). The colour changes slowly and smoothly across the picture, so interpolated between
// corners it looks as worked out per pixel, and the pixel only writes it: on a software rasteriser the
// sky then costs about what a flat colour does.
constexpr const char* kSkyVertex = R"(
uniform mat4 u_invViewProj;
uniform vec4 _TintColor;
out vec3 v_color;
const int kColumns = 4;
const int kRows = 24;
const ivec2 kCorners[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1), ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));
void main() {
    int cell = gl_VertexID / 6;
    ivec2 corner = ivec2(cell % kColumns, cell / kColumns) + kCorners[gl_VertexID % 6];
    vec2 p = vec2(corner) / vec2(float(kColumns), float(kRows)) * 2.0 - 1.0;
    vec4 nearPoint = u_invViewProj * vec4(p, -1.0, 1.0);
    vec4 farPoint = u_invViewProj * vec4(p, 1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    vec3 horizon = _TintColor.rgb;
    vec3 zenith = mix(horizon, horizon * vec3(0.72, 0.80, 0.95), 0.85);
    vec3 ground = horizon * 0.92;
    float up = clamp(dir.y, -1.0, 1.0);
    v_color = up >= 0.0 ? mix(horizon, zenith, smoothstep(0.0, 0.75, up)) : mix(horizon, ground, smoothstep(0.0, 0.3, -up));
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(
in vec3 v_color;
out vec4 o_color;
void main() { o_color = vec4(v_color, 1.0); }
)";

struct Source {
    const char* name;
    const char* vertex;
    std::string fragment;
    bool skinnable;
    bool sliceable;
    bool fogged;
    bool shadowable;  // receives the sun's shadow and the contact shadow
    bool fadeable;
    bool trimmable;  // leaves out its texture (and a rim band it has) where the draw has none
};

const std::array<Source, ShaderLibrary::kSources>& Sources() {
    static const std::string lit = [] {
        std::string text = kFogFunction;
        text.append(kFadeFunction);
        return text;
    }();
    static const std::array<Source, ShaderLibrary::kSources> sources = {{
        {"Toon", kMeshVertex, lit + kToonFragment, true, true, true, true, true, true},
        {"Unlit", kMeshVertex, lit + kUnlitFragment, true, false, true, false, true, true},
        {"Particle", kParticleVertex, kParticleFragment, false, false, false, false, false, false},
        {"Skybox", kSkyVertex, kSkyFragment, false, false, false, false, false, false},
        {"ShadowCaster", kCasterVertex, kCasterFragment, true, false, false, false, false, false},
    }};
    return sources;
}

int FindSource(std::string_view name) {
    for (std::size_t i = 0; i < Sources().size(); ++i)
        if (name == Sources()[i].name) return static_cast<int>(i);
    return -1;
}

// What a source does not have is not asked of it: an unlit draw of a sliced material is not sliced.
ShaderVariant Supported(const Source& s, ShaderVariant v) {
    return {v.skinned && s.skinnable, v.sliced && s.sliceable, s.fogged ? std::clamp(v.fogMode, 0, 3) : 0,
            v.shadowed && s.shadowable, v.faded && s.fadeable, v.textured || !s.trimmable, v.rim || !s.trimmable,
            v.contact && s.shadowable, v.vertexLit && s.shadowable && !v.skinned && !v.rim};
}

int SlotOf(ShaderVariant v) {
    return (v.vertexLit ? 512 : 0) + (v.contact ? 256 : 0) + (v.skinned ? 128 : 0) + (v.sliced ? 64 : 0) + (v.shadowed ? 32 : 0) + (v.faded ? 16 : 0) +
           (v.textured ? 8 : 0) + (v.rim ? 4 : 0) + v.fogMode;
}

}  // namespace

bool ShaderLibrary::Knows(std::string_view name) { return FindSource(name) >= 0; }

ShaderProgram* ShaderLibrary::Get(std::string_view name, ShaderVariant variant) {
    int index = FindSource(name);
    if (index < 0) index = FindSource("Toon");
    const Source& source = Sources()[static_cast<std::size_t>(index)];
    variant = Supported(source, variant);
    Slot& slot = slots_[static_cast<std::size_t>(index)][static_cast<std::size_t>(SlotOf(variant))];
    if (slot.program || slot.failed) return slot.program.get();
    std::string vertex = "#version 300 es\n";
    if (source.fogged) vertex += "#define FOG_MODE " + std::to_string(variant.fogMode) + "\n";
    if (variant.skinned) vertex += "#define SKINNED\n#define MAX_BONES " + std::to_string(kMaxBones) + "\n";
    vertex += source.vertex;
    std::string fragment = "#version 300 es\nprecision highp float;\n";
    if (source.fogged) fragment += "#define FOG_MODE " + std::to_string(variant.fogMode) + "\n";
    if (variant.sliced) fragment += "#define SLICED\n";
    if (variant.shadowed) {
        vertex = "#version 300 es\n#define SHADOWED\n" + vertex.substr(vertex.find('\n') + 1);
        fragment += "#define SHADOWED\n";
    }
    if (variant.contact) fragment += "#define CONTACT\n";
    if (variant.vertexLit) {
        vertex = "#version 300 es\n#define VERTEX_LIT\n" + vertex.substr(vertex.find('\n') + 1);
        fragment += "#define VERTEX_LIT\n";
    }
    if (variant.faded) fragment += "#define FADED\n";
    if (variant.textured && source.trimmable) fragment += "#define TEXTURED\n";
    if (variant.rim && source.trimmable) fragment += "#define RIM\n";
    fragment += source.fragment;
    std::string error;
    slot.program = ShaderProgram::Build(source.name, vertex, fragment, error);
    if (!slot.program) {
        lastError_ = error;
        slot.failed = true;
    }
    return slot.program.get();
}

bool ShaderLibrary::BuildAll(std::string& error) {
    // Every source plain, and each of its features on its own, so every piece of every source has
    // compiled before the first frame; the combinations a scene draws follow on first use.
    for (const Source& s : Sources()) {
        ShaderVariant variants[] = {{},
                                    {true, false, 0},
                                    {false, true, 0},
                                    {false, false, 1},
                                    {false, false, 2},
                                    {false, false, 3},
                                    {false, false, 0, true, false},
                                    {false, false, 0, false, true},
                                    {false, false, 0, false, false, false, false},
                                    {false, false, 0, false, false, true, true, true},
                                    {false, false, 0, false, false, false, false, false, true}};
        for (ShaderVariant v : variants) {
            if (!Get(s.name, v)) {
                error = lastError_;
                return false;
            }
        }
    }
    return true;
}

}  // namespace loom::gl
