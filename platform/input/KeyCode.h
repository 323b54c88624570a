// KeyCode: the keys the game and its tools read. Values are dense (0 .. kKeyCodeCount - 1), so a frame
// keeps key states in a bitset; the names (KeyCodeName) are the enumerators' names, as input scripts
// write them ("Space", "Alpha1", "KeypadPlus", "F5").
#pragma once

#include <cstdint>
#include <string_view>

namespace loom {

#define LOOM_KEY_CODES(X)                                                                              \
    X(None) X(Backspace) X(Tab) X(Return) X(Escape) X(Space) X(Delete) X(Insert) X(Home) X(End)         \
    X(PageUp) X(PageDown) X(UpArrow) X(DownArrow) X(LeftArrow) X(RightArrow)                            \
    X(Alpha0) X(Alpha1) X(Alpha2) X(Alpha3) X(Alpha4) X(Alpha5) X(Alpha6) X(Alpha7) X(Alpha8) X(Alpha9) \
    X(A) X(B) X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M) X(N) X(O) X(P) X(Q) X(R) X(S)      \
    X(T) X(U) X(V) X(W) X(X) X(Y) X(Z)                                                                  \
    X(Keypad0) X(Keypad1) X(Keypad2) X(Keypad3) X(Keypad4) X(Keypad5) X(Keypad6) X(Keypad7)             \
    X(Keypad8) X(Keypad9) X(KeypadPeriod) X(KeypadDivide) X(KeypadMultiply) X(KeypadMinus)              \
    X(KeypadPlus) X(KeypadEnter) X(KeypadEquals)                                                        \
    X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12)                          \
    X(LeftShift) X(RightShift) X(LeftControl) X(RightControl) X(LeftAlt) X(RightAlt)                    \
    X(Minus) X(Equals) X(Comma) X(Period) X(Slash) X(Backslash) X(Semicolon) X(Quote)                   \
    X(LeftBracket) X(RightBracket) X(BackQuote)

enum class KeyCode : std::uint8_t {
#define LOOM_KEY_ENUM(name) name,
    LOOM_KEY_CODES(LOOM_KEY_ENUM)
#undef LOOM_KEY_ENUM
};

inline constexpr int kKeyCodeCount = 0
#define LOOM_KEY_COUNT(name) +1
    LOOM_KEY_CODES(LOOM_KEY_COUNT)
#undef LOOM_KEY_COUNT
    ;

// "Space" for KeyCode::Space; "" for a value outside the enumeration.
std::string_view KeyCodeName(KeyCode key);
// The key with exactly this name (case matters); false for an unknown name.
bool ParseKeyCode(std::string_view name, KeyCode& out);

}  // namespace loom
