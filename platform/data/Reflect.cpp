// Component registration by name.
#include "platform/data/Reflect.h"

#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/data/ComponentCasts.h"
#include "platform/data/DataCheck.h"

namespace loom {
namespace {

std::unordered_map<const ComponentType*, detail::DataCheck>& Checks() {
    static std::unordered_map<const ComponentType*, detail::DataCheck> checks;
    return checks;
}

}  // namespace

void DeferDataCheck(const Component& component, LoadContext& ctx) {
    auto it = Checks().find(&component.type());
    if (it == Checks().end()) return;
    const detail::DataCheck& check = it->second;
    ctx.DeferCheck([&check, &component](LoadContext& at) { check(component, at); });
}

StructField::StructField(std::string_view n) : name(n) {}

}  // namespace loom

namespace loom::detail {

void RegisterDataCheck(const ComponentType& type, DataCheck check) { Checks()[&type] = std::move(check); }

void RegisterComponentType(ComponentType& type, CastTest isA) {
    // Two classes with one short name (in different namespaces) would make data files ambiguous.
    if (ComponentType* other = ComponentType::Find(type.name); other && other != &type)
        Log::Errorf("Two component classes are registered as \"{}\"; data files reach only the last one", type.name);
    ComponentType::RegisterName(type);
    ComponentCasts::Register(type, isA);
}

void AddField(ComponentType& type, std::unique_ptr<DataField> field) {
    // A component entry's "type" and "enabled" are the entry's own: such a field could never be read.
    if (field->name == "type" || field->name == "enabled")
        Log::Errorf("{} registers a field named \"{}\", which data files use for the component itself", type.name,
                    field->name);
    type.fields.push_back(std::move(field));
}

void AddField(StructType& type, std::unique_ptr<StructField> field, bool mayHoldRefs) {
    type.fields.push_back(std::move(field));
    type.mayHoldRefs = type.mayHoldRefs || mayHoldRefs;
}

}  // namespace loom::detail
