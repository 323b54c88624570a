// Running the data checks components register (ComponentRegistrar::Check) for the entries a file sets.
#pragma once

namespace loom {

class Component;
class LoadContext;

// Defers the check of component's class (if it has one) to the end of the file, at ctx's pointer.
void DeferDataCheck(const Component& component, LoadContext& ctx);

}  // namespace loom
