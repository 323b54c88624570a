// MaterialPropertyBlock: values that override a renderer's materials for that renderer alone, without
// touching the shared materials (this is how props get their own colours). A block is a value: the
// renderer copies it in SetPropertyBlock, so the caller may reuse or drop its block afterwards, and
// GetPropertyBlock copies the renderer's values out.
#pragma once

#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vector4.h"
#include "platform/render/PropertySheet.h"

namespace loom {

class Texture;

class MaterialPropertyBlock {
public:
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
    bool HasColor(std::string_view name) const { return props_.FindColor(PropertyName::ToId(name)) != nullptr; }
    bool HasFloat(std::string_view name) const { return props_.FindFloat(PropertyName::ToId(name)) != nullptr; }

    bool IsEmpty() const { return props_.IsEmpty(); }
    void Clear() { props_.Clear(); }

    const PropertySheet& properties() const { return props_; }
    PropertySheet& properties() { return props_; }

private:
    PropertySheet props_;
};

}  // namespace loom
