// AnimatorId: the name of an animator's parameter or state, interned once. Game code names what it
// sets through constants (`inline const AnimatorId kGliding{"Gliding"};` in one header), so a misspelt
// name in code does not compile, and a controller resolves its own names to the same ids when it loads,
// so a lookup in a frame is an index, not a string comparison.
//
// Ids are numbers for the life of the process; the same text always gives the same id.
#pragma once

#include <cstdint>
#include <string_view>

namespace loom {

class AnimatorId {
public:
    explicit AnimatorId(std::string_view name);

    std::uint32_t value() const { return value_; }
    std::string_view name() const;
    bool operator==(const AnimatorId& o) const { return value_ == o.value_; }

private:
    std::uint32_t value_;
};

}  // namespace loom
