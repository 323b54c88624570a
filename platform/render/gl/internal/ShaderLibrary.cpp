// The shader sources (GLSL ES 3.00) and their compilation.
#include "platform/render/gl/internal/ShaderLibrary.h"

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
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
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
    v_worldPos = world.xyz;
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_color = a_color;
    gl_Position = u_viewProj * world;
}
)";

// Fog by distance from the camera: u_fogParams = (start, end, mode, density), mode 0 off, 1 linear,
// 2 exponential, 3 exponential squared.
constexpr const char* kFogFunction = R"(
uniform vec4 u_fogColor;
uniform vec4 u_fogParams;
uniform vec3 u_cameraPos;
vec3 ApplyFog(vec3 c, vec3 worldPos) {
    if (u_fogParams.z < 0.5) return c;
    float d = distance(worldPos, u_cameraPos);
    float f;
    if (u_fogParams.z < 1.5) f = (u_fogParams.y - d) / max(u_fogParams.y - u_fogParams.x, 1e-4);
    else if (u_fogParams.z < 2.5) f = exp(-u_fogParams.w * d);
    else f = exp(-(u_fogParams.w * d) * (u_fogParams.w * d));
    return mix(u_fogColor.rgb, c, clamp(f, 0.0, 1.0));
}
)";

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
void main() {
    if (dot(sliceNormal.xyz, sliceNormal.xyz) > 0.0 && dot(v_worldPos - sliceCentre.xyz, sliceNormal.xyz) < 0.0)
        discard;
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec4 albedo = texture(_MainTex, v_uv) * _Color * v_color;
    // Half-Lambert through a narrow ramp: two flat tones with a soft seam between them.
    float ndl = dot(n, u_lightDir) * 0.5 + 0.5;
    float ramp = smoothstep(_RampThreshold - _RampSmooth * 0.5, _RampThreshold + _RampSmooth * 0.5, ndl);
    vec3 c = albedo.rgb * mix(_SColor.rgb, _HColor.rgb, ramp);
    // Rim band: 0 below _RimMin of (1 - n.v), full at _RimMax.
    vec3 v = normalize(u_cameraPos - v_worldPos);
    float edge = 1.0 - clamp(dot(n, v), 0.0, 1.0);
    float rim = smoothstep(0.0, 1.0, clamp((edge - _RimMin) / max(_RimMax - _RimMin, 1e-4), 0.0, 1.0));
    c = mix(c, _RimColor.rgb, rim * _RimColor.a);
    o_color = vec4(ApplyFog(c, v_worldPos), albedo.a);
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
    vec4 c = texture(_MainTex, v_uv) * _Color * _TintColor * v_color;
    o_color = vec4(ApplyFog(c.rgb, v_worldPos), c.a);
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

constexpr const char* kParticleFragment = R"(#version 300 es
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

// One triangle over the whole screen at the far plane; the view direction comes from the inverse
// view-projection.
constexpr const char* kSkyVertex = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
uniform vec4 _TintColor;
uniform mat4 u_invViewProj;
in vec2 v_ndc;
out vec4 o_color;
void main() {
    vec4 a = u_invViewProj * vec4(v_ndc, -1.0, 1.0);
    vec4 b = u_invViewProj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 horizon = _TintColor.rgb;
    vec3 zenith = mix(horizon, horizon * vec3(0.72, 0.80, 0.95), 0.85);
    vec3 ground = horizon * 0.92;
    float up = clamp(dir.y, -1.0, 1.0);
    vec3 c = up >= 0.0 ? mix(horizon, zenith, smoothstep(0.0, 0.75, up)) : mix(horizon, ground, smoothstep(0.0, 0.3, -up));
    o_color = vec4(c, 1.0);
}
)";

struct Source {
    const char* name;
    const char* vertex;
    std::string fragment;
    bool skinnable;
};

const std::array<Source, 4>& Sources() {
    static const std::string fragHeader = "#version 300 es\nprecision highp float;\n";
    static const std::array<Source, 4> sources = {{
        {"Toon", kMeshVertex, fragHeader + kFogFunction + kToonFragment, true},
        {"Unlit", kMeshVertex, fragHeader + kFogFunction + kUnlitFragment, true},
        {"Particle", kParticleVertex, kParticleFragment, false},
        {"Skybox", kSkyVertex, kSkyFragment, false},
    }};
    return sources;
}

const Source* FindSource(std::string_view name) {
    for (const Source& s : Sources())
        if (name == s.name) return &s;
    return nullptr;
}

}  // namespace

bool ShaderLibrary::Knows(std::string_view name) { return FindSource(name) != nullptr; }

ShaderProgram* ShaderLibrary::Get(std::string_view name, bool skinned) {
    const Source* source = FindSource(name);
    if (!source) source = FindSource("Toon");
    skinned = skinned && source->skinnable;
    std::unique_ptr<ShaderProgram>& slot = (skinned ? skinnedPrograms_ : programs_)[source->name];
    if (slot || failed_.count(std::string(source->name) + (skinned ? "+" : ""))) return slot.get();
    std::string vertex = "#version 300 es\n";
    if (skinned) vertex += "#define SKINNED\n#define MAX_BONES " + std::to_string(kMaxBones) + "\n";
    vertex += source->vertex;
    std::string error;
    slot = ShaderProgram::Build(source->name, vertex, source->fragment, error);
    if (!slot) {
        lastError_ = error;
        failed_.insert(std::string(source->name) + (skinned ? "+" : ""));
    }
    return slot.get();
}

bool ShaderLibrary::BuildAll(std::string& error) {
    for (const Source& s : Sources()) {
        if (!Get(s.name, false) || (s.skinnable && !Get(s.name, true))) {
            error = lastError_;
            return false;
        }
    }
    return true;
}

}  // namespace loom::gl
