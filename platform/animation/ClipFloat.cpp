// The process's table of declared clip floats.
#include "platform/animation/ClipFloat.h"

#include "platform/core/NameTable.h"

namespace loom {

namespace {
// Made on first use, so floats declared at namespace scope in any library can be made at start-up.
NameTable& Floats() {
    static NameTable table;
    return table;
}
}  // namespace

ClipFloat::ClipFloat(std::string_view name) : value_(Floats().Intern(name)) {}

std::optional<ClipFloat> ClipFloat::Find(std::string_view name) {
    if (auto id = Floats().Find(name)) return ClipFloat(*id);
    return std::nullopt;
}

std::string ClipFloat::Declared() { return Floats().List(); }

std::string_view ClipFloat::name() const { return Floats().Name(value_); }

}  // namespace loom
