// GLFW callbacks → input frames.
#include "platform/render/gl/WindowInputSource.h"

#include <GLFW/glfw3.h>

#include "platform/render/gl/GlfwWindow.h"

namespace loom::gl {

namespace {

// Turns what GLFW reports about a window into the game's input frames. While the source lives, its
// static callbacks are installed on the window; PollInput pumps GLFW, which runs them, and each
// finds its source through the window's user pointer and writes into the shared frame builder.
// Publish then hands the collected state over, so anything meant for a frame must reach the
// builder before it. Key numbers are translated to the game's codes on the way in, and keys
// without a counterpart are dropped.
KeyCode ToKeyCode(int key) {
    // The four range cases need KeyCode to list each group consecutively in GLFW's order:
    // GLFW_KEY_C is GLFW_KEY_A + 2, so it becomes KeyCode::A + 2.
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - GLFW_KEY_0));
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - GLFW_KEY_A));
    if (key >= GLFW_KEY_KP_0 && key <= GLFW_KEY_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad0) + (key - GLFW_KEY_KP_0));
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - GLFW_KEY_F1));
    switch (key) {
        case GLFW_KEY_BACKSPACE: return KeyCode::Backspace;
        case GLFW_KEY_TAB: return KeyCode::Tab;
        case GLFW_KEY_ENTER: return KeyCode::Return;
        case GLFW_KEY_ESCAPE: return KeyCode::Escape;
        case GLFW_KEY_SPACE: return KeyCode::Space;
        case GLFW_KEY_DELETE: return KeyCode::Delete;
        case GLFW_KEY_INSERT: return KeyCode::Insert;
        case GLFW_KEY_HOME: return KeyCode::Home;
        case GLFW_KEY_END: return KeyCode::End;
        case GLFW_KEY_PAGE_UP: return KeyCode::PageUp;
        case GLFW_KEY_PAGE_DOWN: return KeyCode::PageDown;
        case GLFW_KEY_UP: return KeyCode::UpArrow;
        case GLFW_KEY_DOWN: return KeyCode::DownArrow;
        case GLFW_KEY_LEFT: return KeyCode::LeftArrow;
        case GLFW_KEY_RIGHT: return KeyCode::RightArrow;
        case GLFW_KEY_KP_DECIMAL: return KeyCode::KeypadPeriod;
        case GLFW_KEY_KP_DIVIDE: return KeyCode::KeypadDivide;
        case GLFW_KEY_KP_MULTIPLY: return KeyCode::KeypadMultiply;
        case GLFW_KEY_KP_SUBTRACT: return KeyCode::KeypadMinus;
        case GLFW_KEY_KP_ADD: return KeyCode::KeypadPlus;
        case GLFW_KEY_KP_ENTER: return KeyCode::KeypadEnter;
        case GLFW_KEY_KP_EQUAL: return KeyCode::KeypadEquals;
        case GLFW_KEY_LEFT_SHIFT: return KeyCode::LeftShift;
        case GLFW_KEY_RIGHT_SHIFT: return KeyCode::RightShift;
        case GLFW_KEY_LEFT_CONTROL: return KeyCode::LeftControl;
        case GLFW_KEY_RIGHT_CONTROL: return KeyCode::RightControl;
        case GLFW_KEY_LEFT_ALT: return KeyCode::LeftAlt;
        case GLFW_KEY_RIGHT_ALT: return KeyCode::RightAlt;
        case GLFW_KEY_MINUS: return KeyCode::Minus;
        case GLFW_KEY_EQUAL: return KeyCode::Equals;
        case GLFW_KEY_COMMA: return KeyCode::Comma;
        case GLFW_KEY_PERIOD: return KeyCode::Period;
        case GLFW_KEY_SLASH: return KeyCode::Slash;
        case GLFW_KEY_BACKSLASH: return KeyCode::Backslash;
        case GLFW_KEY_SEMICOLON: return KeyCode::Semicolon;
        case GLFW_KEY_APOSTROPHE: return KeyCode::Quote;
        case GLFW_KEY_LEFT_BRACKET: return KeyCode::LeftBracket;
        case GLFW_KEY_RIGHT_BRACKET: return KeyCode::RightBracket;
        case GLFW_KEY_GRAVE_ACCENT: return KeyCode::BackQuote;
        // OnKey drops None, so an unlisted key, GLFW_KEY_UNKNOWN (-1) included, leaves the builder
        // untouched.
        default: return KeyCode::None;
    }
}

}  // namespace

WindowInputSource::WindowInputSource(GlfwWindow& window) : window_(window) {
    // Attached before the callbacks go in, since they look the source up through the window. No
    // key callback is set here: key events come to OnKey by way of GlfwWindow.
    window.Attach(this);
    GLFWwindow* w = window.handle();
    glfwSetCursorPosCallback(w, &OnCursor);
    glfwSetMouseButtonCallback(w, &OnButton);
    glfwSetScrollCallback(w, &OnScroll);
    // Gives the builder a screen size at once, so it has one before the first PollInput.
    int fw = 0, fh = 0;
    window.framebufferSize(fw, fh);
    builder().SetScreenSize(fw, fh);
}

// Uses the window's handle, so the window must outlive this source. The callbacks come off before
// the source is detached.
WindowInputSource::~WindowInputSource() {
    GLFWwindow* w = window_.handle();
    glfwSetCursorPosCallback(w, nullptr);
    glfwSetMouseButtonCallback(w, nullptr);
    glfwSetScrollCallback(w, nullptr);
    window_.Attach(nullptr);
}

// The cast is unchecked: the user pointer must be a GlfwWindow or null. A null at either step
// comes back as null, and the callbacks then ignore the event.
WindowInputSource* WindowInputSource::From(GLFWwindow* w) {
    auto* win = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
    return win ? win->input() : nullptr;
}

void WindowInputSource::PollInput() {
    // Read before polling, because glfwPollEvents is what can change the focus; comparing before
    // with after finds a loss in the very poll that brought it.
    const bool wasFocused = window_.focused();
    glfwPollEvents();
    // Buttons and keys held when the window loses focus never report their release to us.
    if (wasFocused && !window_.focused()) ReleaseAll();
    // Asked after polling, so a resize handled in this poll goes out with the same frame.
    int fw = 0, fh = 0;
    window_.framebufferSize(fw, fh);
    builder().SetScreenSize(fw, fh);
    Publish();
}

// Releases only what the builder holds as down, so nothing gets a release without a press.
// PollInput calls it before Publish, which puts the releases into the frame in which focus was
// lost.
void WindowInputSource::ReleaseAll() {
    for (int b = 0; b < InputFrame::kMouseButtons; ++b)
        if (builder().IsMouseDown(b)) builder().MouseUp(b);
    for (int k = 1; k < kKeyCodeCount; ++k)
        if (builder().IsKeyDown(static_cast<KeyCode>(k))) builder().KeyUp(static_cast<KeyCode>(k));
}

void WindowInputSource::OnCursor(GLFWwindow* w, double x, double y) {
    WindowInputSource* self = From(w);
    if (!self) return;
    // The scale turns screen coordinates into framebuffer pixels and must be applied before the
    // flip, as the height is in pixels already. With scale 2 and a framebuffer 1200 high, a cursor
    // at (100, 50) becomes (200, 1100).
    const float scale = self->window_.pixelScale();
    int fw = 0, fh = 0;
    self->window_.framebufferSize(fw, fh);
    // GLFW counts from the top-left in screen coordinates; the game from the bottom-left in pixels.
    self->builder().MouseMove({static_cast<float>(x) * scale, static_cast<float>(fh) - static_cast<float>(y) * scale});
}

void WindowInputSource::OnButton(GLFWwindow* w, int button, int action, int) {
    WindowInputSource* self = From(w);
    // GLFW can report more buttons than the frame has room for; the extra ones are ignored.
    if (!self || button < 0 || button >= InputFrame::kMouseButtons) return;
    // GLFW's 0/1/2 are left/right/middle, as ours.
    if (action == GLFW_PRESS) self->builder().MouseDown(button);
    else if (action == GLFW_RELEASE) self->builder().MouseUp(button);
}

// Offsets are passed on unscaled, as they are scroll amounts and not positions.
void WindowInputSource::OnScroll(GLFWwindow* w, double dx, double dy) {
    if (WindowInputSource* self = From(w)) self->builder().Scroll({static_cast<float>(dx), static_cast<float>(dy)});
}

void WindowInputSource::OnKey(GLFWwindow* w, int key, int, int action, int) {
    WindowInputSource* self = From(w);
    const KeyCode code = ToKeyCode(key);
    if (!self || code == KeyCode::None) return;
    // GLFW_REPEAT matches neither branch, so a key held down gives one KeyDown and no more until
    // it is released.
    if (action == GLFW_PRESS) self->builder().KeyDown(code);
    else if (action == GLFW_RELEASE) self->builder().KeyUp(code);
}

}  // namespace loom::gl
