// PropertySheet: named shader values — floats, colours, vectors and textures — as a material or a
// property block holds them. Values are kept in small arrays keyed by interned property id (see
// PropertyName); setting a property that already exists allocates nothing. Texture values are pointers
// to textures owned elsewhere (the asset database or the code that made them).
#pragma once

#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector4.h"
#include "platform/render/PropertyName.h"

namespace loom {

class Texture;

template <typename T>
struct PropertyValue {
    int id;
    T value;
};

class PropertySheet {
public:
    void SetFloat(int id, float v) { Set(floats_, id, v); }
    void SetColor(int id, Color v) { Set(colors_, id, v); }
    void SetVector(int id, Vector4 v) { Set(vectors_, id, v); }
    void SetTexture(int id, Texture* v) { Set(textures_, id, v); }

    // The stored value, or null when the sheet has no such property of that kind.
    const float* FindFloat(int id) const { return Find(floats_, id); }
    const Color* FindColor(int id) const { return Find(colors_, id); }
    const Vector4* FindVector(int id) const { return Find(vectors_, id); }
    Texture* const* FindTexture(int id) const { return Find(textures_, id); }

    // Whether a property of any kind has this id.
    bool Has(int id) const { return FindFloat(id) || FindColor(id) || FindVector(id) || FindTexture(id); }

    const std::vector<PropertyValue<float>>& floats() const { return floats_; }
    const std::vector<PropertyValue<Color>>& colors() const { return colors_; }
    const std::vector<PropertyValue<Vector4>>& vectors() const { return vectors_; }
    const std::vector<PropertyValue<Texture*>>& textures() const { return textures_; }

    bool IsEmpty() const { return floats_.empty() && colors_.empty() && vectors_.empty() && textures_.empty(); }
    // Drops every value but keeps the storage, so refilling the sheet allocates nothing.
    void Clear() {
        floats_.clear();
        colors_.clear();
        vectors_.clear();
        textures_.clear();
    }
    // Copies every value of `other` over this sheet's values of the same id and kind.
    void CopyFrom(const PropertySheet& other) {
        for (const auto& p : other.floats_) SetFloat(p.id, p.value);
        for (const auto& p : other.colors_) SetColor(p.id, p.value);
        for (const auto& p : other.vectors_) SetVector(p.id, p.value);
        for (const auto& p : other.textures_) SetTexture(p.id, p.value);
    }

    friend bool operator==(const PropertySheet& a, const PropertySheet& b) {
        return Same(a.floats_, b.floats_) && Same(a.colors_, b.colors_) && Same(a.vectors_, b.vectors_) &&
               Same(a.textures_, b.textures_);
    }

private:
    template <typename T>
    static void Set(std::vector<PropertyValue<T>>& list, int id, const T& v) {
        for (auto& p : list)
            if (p.id == id) {
                p.value = v;
                return;
            }
        list.push_back({id, v});
    }
    template <typename T>
    static const T* Find(const std::vector<PropertyValue<T>>& list, int id) {
        for (const auto& p : list)
            if (p.id == id) return &p.value;
        return nullptr;
    }
    // Same ids with the same values, whatever the order they were set in.
    template <typename T>
    static bool Same(const std::vector<PropertyValue<T>>& a, const std::vector<PropertyValue<T>>& b) {
        if (a.size() != b.size()) return false;
        for (const auto& p : a) {
            const T* v = Find(b, p.id);
            if (!v || !(*v == p.value)) return false;
        }
        return true;
    }

    std::vector<PropertyValue<float>> floats_;
    std::vector<PropertyValue<Color>> colors_;
    std::vector<PropertyValue<Vector4>> vectors_;
    std::vector<PropertyValue<Texture*>> textures_;
};

}  // namespace loom
