// StructType: the registered fields of a plain struct used as a field type (LOOM_STRUCT), e.g. a
// colour pair in a palette. A struct is read from a JSON object field by field (and written as one); members it does not
// register keep their defaults. Cloning copies the whole struct, then points its references into the
// clone like any other field.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/ComponentType.h"
#include "platform/data/JsonValue.h"

namespace loom {

class LoadContext;
class SaveContext;

class StructField {
public:
    explicit StructField(std::string_view n);  // out of line, as FieldBase's
    virtual ~StructField() = default;
    virtual void Load(const JsonValue& value, void* object, LoadContext& ctx) const = 0;
    virtual void Save(const void* object, JsonValue& out, SaveContext& ctx) const = 0;
    // After the struct was copied whole: re-point references into a clone.
    virtual void CopyRefs(const void* src, void* dst, const CloneMap& map) const = 0;
    virtual bool mayHoldRefs() const = 0;
    std::string name;
};

struct StructType {
    std::string name;
    bool registered = false;
    bool mayHoldRefs = false;  // some field is or contains a Ref: copies must re-point them
    std::vector<std::unique_ptr<StructField>> fields;

    const StructField* Find(std::string_view field) const {
        for (const auto& f : fields)
            if (f->name == field) return f.get();
        return nullptr;
    }
    std::string FieldNames() const {
        std::string out;
        for (const auto& f : fields) out += (out.empty() ? "" : ", ") + f->name;
        return out;
    }
};

template <typename S>
StructType& StructTypeOf() {
    static StructType type = [] {
        StructType t;
        t.name = detail::ShortTypeName(typeid(S));
        return t;
    }();
    return type;
}

}  // namespace loom
