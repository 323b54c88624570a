// take_focus: a stand-in for a person clicking another program. On the current X display it waits for
// the top-level window with the given title to be mapped, gives it the keyboard focus, and a moment later
// takes the focus away to nobody, which no window manager gives back. Exit 0 once the focus was taken,
// 1 if the window never appeared.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// The mapped top-level window named title, or 0.
Window FindMapped(Display* display, const char* title) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes{};
        char* name = nullptr;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
        if (XFetchName(display, children[i], &name) && name && std::strcmp(name, title) == 0) found = children[i];
        if (name) XFree(name);
    }
    if (children) XFree(children);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace std::chrono_literals;
    const char* title = argc > 1 ? argv[1] : "Loomline";
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "take_focus: no display\n");
        return 1;
    }
    Window window = 0;
    for (int tries = 0; tries < 600 && !window; ++tries) {
        window = FindMapped(display, title);
        if (!window) std::this_thread::sleep_for(50ms);
    }
    if (!window) {
        std::fprintf(stderr, "take_focus: no window named %s\n", title);
        XCloseDisplay(display);
        return 1;
    }
    XSetInputFocus(display, window, RevertToNone, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(300ms);
    XSetInputFocus(display, None, RevertToNone, CurrentTime);
    XSync(display, False);
    std::printf("take_focus: focus taken from %s\n", title);
    XCloseDisplay(display);
    return 0;
}
