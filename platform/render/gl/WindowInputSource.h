// WindowInputSource: the desktop window's mouse, wheel and keys as the game's input. On the desktop the
// game runs under the desktop platform's input rules, so the mouse stands in for the finger: the left
// button is the touch, its position the touch position. Positions are framebuffer pixels from the
// bottom-left corner, like every screen position of the game.
#pragma once

#include "platform/input/InputSource.h"

struct GLFWwindow;

namespace loom::gl {

class GlfwWindow;

class WindowInputSource final : public InputSource {
public:
    // Installs the window's input callbacks; they report into this source until it is destroyed.
    explicit WindowInputSource(GlfwWindow& window);
    ~WindowInputSource() override;

    // Collects the events since the last frame and publishes them as this frame's input.
    void PollInput() override;

private:
    friend class GlfwWindow;  // passes on the key events it sees first (the quit keys)
    static WindowInputSource* From(GLFWwindow* w);
    static void OnCursor(GLFWwindow* w, double x, double y);
    static void OnButton(GLFWwindow* w, int button, int action, int mods);
    static void OnScroll(GLFWwindow* w, double dx, double dy);
    static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    void ReleaseAll();

    GlfwWindow& window_;
};

}  // namespace loom::gl
