// Opening the window with a GLES 3.0 context: through EGL first (Mesa offers it on X11 and Xvfb), then
// through the native context API.
#include "platform/render/gl/GlfwWindow.h"

#include <GLFW/glfw3.h>
#include <fmt/format.h>

#include "platform/render/gl/WindowInputSource.h"
#include "platform/render/gl/internal/Gl.h"

namespace loom::gl {

namespace {
// Opens a GLFW window with a GL ES 3 context and turns focus callbacks into a flag that can be
// polled. The error callback keeps GLFW's latest message here, and Create adds it to its own error
// line. Events reach OnFocus through the window's user pointer while WaitEvents or PollEvents
// runs, and TakeFocusChange later hands the change over once. GLFW's set-up is global: Create
// starts it and the destructor ends it, so one such window at a time is assumed.
std::string lastGlfwError;
void OnGlfwError(int, const char* description) { lastGlfwError = description ? description : "unknown"; }

GLFWwindow* OpenWith(int api, int width, int height, const std::string& title) {
    // Hints persist between window creations, so they are reset to give the second attempt the
    // same starting point as the first.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, api);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    // No multisampled window: smoothing, when the renderer can afford it, goes through RenderSystem's
    // offscreen picture, chosen once the context can say which renderer it is.
    glfwWindowHint(GLFW_SAMPLES, 0);
    return glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
}
}  // namespace

std::unique_ptr<GlfwWindow> GlfwWindow::Create(int width, int height, const std::string& title, std::string& error) {
    glfwSetErrorCallback(&OnGlfwError);
    if (!glfwInit()) {
        error = "window: no display (" + lastGlfwError + ")";
        return nullptr;
    }
    GLFWwindow* w = OpenWith(GLFW_EGL_CONTEXT_API, width, height, title);
    if (!w) w = OpenWith(GLFW_NATIVE_CONTEXT_API, width, height, title);
    if (!w) {
        error = "window: no OpenGL ES 3.0 context (" + lastGlfwError + ")";
        glfwTerminate();
        return nullptr;
    }
    std::unique_ptr<GlfwWindow> win(new GlfwWindow());
    win->window_ = w;
    glfwSetWindowUserPointer(w, win.get());
    glfwSetWindowFocusCallback(w, &GlfwWindow::OnFocus);
    glfwSetKeyCallback(w, &GlfwWindow::OnKey);
    glfwMakeContextCurrent(w);
    glfwSwapInterval(1);
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    win->renderer_ = name ? name : "unknown";
    return win;
}

GlfwWindow::~GlfwWindow() {
    if (window_) glfwDestroyWindow(window_);
    glfwTerminate();
}

bool GlfwWindow::shouldClose() const { return glfwWindowShouldClose(window_); }

void GlfwWindow::SwapBuffers() { glfwSwapBuffers(window_); }

void GlfwWindow::WaitEvents(double seconds) { glfwWaitEventsTimeout(seconds); }

void GlfwWindow::PollEvents() { glfwPollEvents(); }

void GlfwWindow::framebufferSize(int& width, int& height) const { glfwGetFramebufferSize(window_, &width, &height); }

float GlfwWindow::pixelScale() const {
    int ww = 0, wh = 0, fw = 0, fh = 0;
    glfwGetWindowSize(window_, &ww, &wh);
    glfwGetFramebufferSize(window_, &fw, &fh);
    // Gives framebuffer pixels per window unit: a 1600 pixel framebuffer on an 800 unit window
    // gives 2. A window of zero width gives 1 and avoids dividing by zero.
    return ww > 0 ? static_cast<float>(fw) / static_cast<float>(ww) : 1.0f;
}

bool GlfwWindow::TakeFocusChange(bool& focused) {
    // Changes are not queued. Losing and regaining focus between two calls gives a single true,
    // with the latest state.
    if (!focusChanged_) return false;
    focusChanged_ = false;
    focused = focused_;
    return true;
}

void GlfwWindow::OnFocus(GLFWwindow* w, int focused) {
    auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
    // Repeated reports of the same state are dropped. Since focused_ starts as true, a first event
    // saying the window has focus is no change.
    if (!self || self->focused_ == (focused == GLFW_TRUE)) return;
    self->focused_ = focused == GLFW_TRUE;
    self->focusChanged_ = true;
}

// The quit keys close the window; every key then goes on to the input source, if one reads this window.
void GlfwWindow::OnKey(GLFWwindow* w, int key, int scancode, int action, int mods) {
    if (action == GLFW_PRESS && (key == GLFW_KEY_ESCAPE || key == GLFW_KEY_Q)) glfwSetWindowShouldClose(w, GLFW_TRUE);
    auto* win = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
    if (win && win->input_) WindowInputSource::OnKey(w, key, scancode, action, mods);
}

}  // namespace loom::gl
