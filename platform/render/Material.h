// Material: a shader (by name) and the values it draws with. Materials loaded from "materials/*.json"
// are shared assets: every renderer that lists one draws with the same object, so changing it changes
// them all. A renderer's material instance (Renderer::material()) is a copy owned by that renderer.
//
// Values are addressed by shader property name ("_Color", "_RimMin", "sliceCentre") or by the id
// PropertyName::ToId gives the name. Reading a property the material does not have gives 0, transparent
// black, the zero vector or null.
#pragma once


#include <string>
#include <string_view>

#include "platform/data/AssetPointerCodec.h"
#include "platform/math/Color.h"
#include "platform/math/Vector4.h"
#include "platform/render/PropertySheet.h"

namespace loom {

class Texture;

class Material {
public:
    // Draw order buckets; lower queues draw first.
    static constexpr int kGeometryQueue = 2000;
    static constexpr int kTransparentQueue = 3000;

    Material() = default;
    explicit Material(std::string shader) : shader_(std::move(shader)) {}
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& shader() const { return shader_; }
    void setShader(std::string s) { shader_ = std::move(s); }

    // Transparent materials blend and draw after the opaque ones, back to front.
    bool transparent() const { return transparent_; }
    void setTransparent(bool t) { transparent_ = t; }
    // The explicit queue, or the default of the transparent flag.
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : (transparent_ ? kTransparentQueue : kGeometryQueue); }
    void setRenderQueue(int q) { renderQueue_ = q; }  // -1 goes back to the default

    void SetFloat(std::string_view name, float v) { props_.SetFloat(PropertyName::ToId(name), v); }
    void SetFloat(int id, float v) { props_.SetFloat(id, v); }
    float GetFloat(std::string_view name) const { return GetFloat(PropertyName::ToId(name)); }
    float GetFloat(int id) const { const float* v = props_.FindFloat(id); return v ? *v : 0.0f; }

    void SetColor(std::string_view name, Color c) { props_.SetColor(PropertyName::ToId(name), c); }
    void SetColor(int id, Color c) { props_.SetColor(id, c); }
    Color GetColor(std::string_view name) const { return GetColor(PropertyName::ToId(name)); }
    Color GetColor(int id) const { const Color* v = props_.FindColor(id); return v ? *v : Color(); }

    void SetVector(std::string_view name, Vector4 v) { props_.SetVector(PropertyName::ToId(name), v); }
    void SetVector(int id, Vector4 v) { props_.SetVector(id, v); }
    Vector4 GetVector(std::string_view name) const { return GetVector(PropertyName::ToId(name)); }
    Vector4 GetVector(int id) const { const Vector4* v = props_.FindVector(id); return v ? *v : Vector4(); }

    void SetTexture(std::string_view name, Texture* t) { props_.SetTexture(PropertyName::ToId(name), t); }
    void SetTexture(int id, Texture* t) { props_.SetTexture(id, t); }
    Texture* GetTexture(std::string_view name) const { return GetTexture(PropertyName::ToId(name)); }
    Texture* GetTexture(int id) const { Texture* const* v = props_.FindTexture(id); return v ? *v : nullptr; }

    bool HasProperty(std::string_view name) const { return props_.Has(PropertyName::ToId(name)); }
    bool HasProperty(int id) const { return props_.Has(id); }

    // The main colour "_Color" and the main texture "_MainTex".
    Color color() const { return GetColor(ColorId()); }
    void setColor(Color c) { SetColor(ColorId(), c); }
    Texture* mainTexture() const { return GetTexture(MainTexId()); }
    void setMainTexture(Texture* t) { SetTexture(MainTexId(), t); }

    // Takes over every value of `other` (values only other has are added; shader and flags are kept).
    void CopyPropertiesFromMaterial(const Material& other) { props_.CopyFrom(other.props_); }

    const PropertySheet& properties() const { return props_; }

    static int ColorId();
    static int MainTexId();

private:
    std::string name_;
    std::string shader_ = "Standard";
    bool transparent_ = false;
    int renderQueue_ = -1;
    PropertySheet props_;
};

// Data files name a material by asset path, {"asset": "materials/Toon.json"}, or null; it is written back the same way.
template <typename T> struct FieldCodec;
template <> struct FieldCodec<Material*> : AssetPointerCodec<Material> {};

}  // namespace loom
