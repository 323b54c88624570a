// The process's table of animator names.
#include "platform/animation/AnimatorId.h"

#include <deque>
#include <string>
#include <unordered_map>

namespace loom {

namespace {
struct Names {
    std::deque<std::string> texts;  // stable addresses: the map's keys view them
    std::unordered_map<std::string_view, std::uint32_t> ids;
};
// Made on first use, so ids declared at namespace scope in any library can be made at start-up.
Names& Table() {
    static Names names;
    return names;
}
}  // namespace

AnimatorId::AnimatorId(std::string_view name) {
    Names& t = Table();
    if (auto it = t.ids.find(name); it != t.ids.end()) {
        value_ = it->second;
        return;
    }
    value_ = static_cast<std::uint32_t>(t.texts.size());
    t.texts.emplace_back(name);
    t.ids.emplace(t.texts.back(), value_);
}

std::string_view AnimatorId::name() const { return Table().texts[value_]; }

}  // namespace loom
