// Component registration by name.
#include "platform/data/Reflect.h"

#include "platform/core/Log.h"
#include "platform/data/ComponentCasts.h"

namespace loom::detail {

void RegisterComponentType(ComponentType& type, CastTest isA) {
    // Two classes with one short name (in different namespaces) would make data files ambiguous.
    if (ComponentType* other = ComponentType::Find(type.name); other && other != &type)
        Log::Errorf("Two component classes are registered as \"{}\"; data files reach only the last one", type.name);
    ComponentType::RegisterName(type);
    ComponentCasts::Register(type, isA);
}

}  // namespace loom::detail
