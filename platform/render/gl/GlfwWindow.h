// GlfwWindow: the desktop window and its GLES 3.0 context. The window is resizable; its framebuffer
// size is what the game draws into and what Screen reports. Focus changes are kept for the shape to
// turn into pause and resume. Escape or Q closes the window as its close button does (whatever plays:
// the mouse, a script or the bot). Input goes through WindowInputSource, which reads this window's events.
#pragma once

#include <memory>
#include <string>

struct GLFWwindow;

namespace loom::gl {

class WindowInputSource;

class GlfwWindow {
public:
    // Opens a width × height window (screen coordinates) with a GLES 3.0 context made current, vsync
    // on. Null with `error` set to one line when there is no display or no GLES 3 context.
    static std::unique_ptr<GlfwWindow> Create(int width, int height, const std::string& title, std::string& error);
    ~GlfwWindow();
    GlfwWindow(const GlfwWindow&) = delete;
    GlfwWindow& operator=(const GlfwWindow&) = delete;

    bool shouldClose() const;
    void SwapBuffers();
    // Sleeps until an event arrives or `seconds` pass (while the game is paused and draws nothing).
    void WaitEvents(double seconds);
    // Handles the events that arrived (close, focus, resize) when no WindowInputSource polls them,
    // because a script or the bot is the input.
    void PollEvents();
    // Framebuffer size in pixels (may differ from the window size on high-density screens).
    void framebufferSize(int& width, int& height) const;
    // Window size in screen coordinates over framebuffer pixels, for mouse positions.
    float pixelScale() const;

    bool focused() const { return focused_; }
    // True once per change of focus since the last call, with the new state in `focused`.
    bool TakeFocusChange(bool& focused);

    // The input source reads events through the window's callbacks while it is attached.
    void Attach(WindowInputSource* input) { input_ = input; }
    WindowInputSource* input() const { return input_; }

    GLFWwindow* handle() const { return window_; }
    const std::string& rendererName() const { return renderer_; }

private:
    GlfwWindow() = default;
    static void OnFocus(GLFWwindow* w, int focused);
    static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);

    GLFWwindow* window_ = nullptr;
    WindowInputSource* input_ = nullptr;
    bool focused_ = true;
    bool focusChanged_ = false;
    std::string renderer_;
};

}  // namespace loom::gl
