// DataField: a registered component field that data files can set. It is the core's FieldBase (which
// clones copy) plus reading from and writing to JSON. A type's field list may also hold a stand-in for a base class's
// fields (Base<B>() in LOOM_COMPONENT), which Find and Names look through.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/ComponentType.h"
#include "platform/data/JsonValue.h"

namespace loom {

class Component;
class LoadContext;
class SaveContext;

class DataField : public FieldBase {
public:
    using FieldBase::FieldBase;
    virtual void Load(const JsonValue& value, Component& owner, LoadContext& ctx) const = 0;
    // Writes the field's value into `out` (a null value).
    virtual void Save(const Component& owner, JsonValue& out, SaveContext& ctx) const = 0;
    // Non-null for the stand-in of a base class's fields.
    virtual const ComponentType* base() const { return nullptr; }

    // The field `name` of `type` or of a base it includes, or null.
    static const DataField* Find(const ComponentType& type, std::string_view name);
    // "speed, target, ..." for messages.
    static std::string Names(const ComponentType& type);
};

}  // namespace loom
