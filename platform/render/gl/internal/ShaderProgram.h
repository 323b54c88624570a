// A linked GLSL ES 3.00 program and what it reads. Uniforms named "u_..." are the renderer's own (model
// matrix, camera, light, fog); every other uniform is a material property named exactly like the
// property ("_Color", "_RimMin", "_MainTex"), so materials and property blocks reach it by property id
// without the shader being known to them. Attribute locations are fixed: 0 position, 1 normal, 2 uv,
// 3 colour.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/gl/internal/Gl.h"

namespace loom::gl {

enum AttributeLocation : GLuint { kAttrPosition = 0, kAttrNormal = 1, kAttrUV = 2, kAttrColor = 3 };

class ShaderProgram {
public:
    // A material property the program reads.
    struct Property {
        int id;          // PropertyName id
        GLint location;
        GLenum type;     // GL_FLOAT, GL_FLOAT_VEC4, GL_SAMPLER_2D, ...
        int textureUnit; // for samplers, else -1
    };
    // The renderer's own uniforms; -1 when the program does not use one.
    struct Builtins {
        GLint model = -1, viewProj = -1, normalMatrix = -1, invViewProj = -1;
        GLint cameraPos = -1, cameraRight = -1, cameraUp = -1, cameraForward = -1;
        GLint lightDir = -1, lightColor = -1, ambient = -1;
        GLint fogColor = -1, fogParams = -1, time = -1, bones = -1;
        GLint shadowMatrix = -1, shadowMap = -1, focus = -1;
    };
    // The texture unit the sun's shadow map is bound to for every program that reads it.
    static constexpr int kShadowMapUnit = 7;

    // Compiles and links; on failure returns null with `error` set to one line naming the shader.
    static std::unique_ptr<ShaderProgram> Build(std::string name, std::string_view vertexSource,
                                                std::string_view fragmentSource, std::string& error);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    const std::string& name() const { return name_; }
    GLuint id() const { return program_; }
    void Use() const { glUseProgram(program_); }
    const std::vector<Property>& properties() const { return properties_; }
    const Builtins& builtins() const { return builtins_; }
    bool Reads(int propertyId) const;

private:
    ShaderProgram() = default;
    void Introspect();

    std::string name_;
    GLuint program_ = 0;
    std::vector<Property> properties_;
    Builtins builtins_;
};

}  // namespace loom::gl
