// The process's table of declared tags; the engine's own come first, so "Untagged" is 0.
#include "platform/core/Tag.h"

#include "platform/core/NameTable.h"

namespace loom {

namespace {
constexpr std::uint32_t kMainCamera = 1;

NameTable& Tags() {
    static NameTable table = [] {
        NameTable t;
        t.Intern("Untagged");
        t.Intern("MainCamera");
        return t;
    }();
    return table;
}
}  // namespace

Tag::Tag(std::string_view name) : value_(Tags().Intern(name)) {}

Tag Tag::MainCamera() { return Tag(kMainCamera); }

std::optional<Tag> Tag::Find(std::string_view name) {
    if (auto id = Tags().Find(name)) return Tag(*id);
    return std::nullopt;
}

std::string Tag::Declared() { return Tags().List(); }

std::string_view Tag::name() const { return Tags().Name(value_); }

}  // namespace loom
