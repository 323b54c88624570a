// KeyCode: names to keys and back.
#include "platform/input/KeyCode.h"

namespace loom {

namespace {
// Expanded from the same list as the enum, so entry i is the name of value i.
constexpr std::string_view kNames[] = {
#define LOOM_KEY_NAME(name) #name,
    LOOM_KEY_CODES(LOOM_KEY_NAME)
#undef LOOM_KEY_NAME
};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == kKeyCodeCount);
}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    const int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCodeCount ? kNames[i] : std::string_view();
}

bool ParseKeyCode(std::string_view name, KeyCode& out) {
    // `out` is written only on a match, so an unknown name leaves the caller's value as it was.
    for (int i = 0; i < kKeyCodeCount; ++i)
        if (kNames[i] == name) {
            out = static_cast<KeyCode>(i);
            return true;
        }
    return false;
}

}  // namespace loom
