// The process's table of animator names.
#include "platform/animation/AnimatorId.h"

#include "platform/core/NameTable.h"

namespace loom {

namespace {
// Made on first use, so ids declared at namespace scope in any library can be made at start-up.
NameTable& Table() {
    static NameTable names;
    return names;
}
}  // namespace

AnimatorId::AnimatorId(std::string_view name) : value_(Table().Intern(name)) {}

std::string_view AnimatorId::name() const { return Table().Name(value_); }

}  // namespace loom
