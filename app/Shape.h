// Shape: one way of running the game — headless, the desktop window, a screenshot; the browser's page is
// one more. A shape owns no loop: whoever drives it calls Start once, Frame until it returns false, and
// Finish once. On the desktop that is RunShape below; in the browser it is the page's main-loop
// callback, one Frame per animation frame, with Finish when the game quits.
#pragma once

namespace loomline::app {

class Shape {
public:
    virtual ~Shape() = default;
    // Everything before the first frame. 0, or the exit status to stop with (2 bad data or input, 1 no
    // window, GL or file), after printing the one-line reason.
    virtual int Start() = 0;
    // One frame; false once the shape is done (the game quit, the frames asked for ran, the window was
    // closed), and then no frame ran.
    virtual bool Frame() = 0;
    // After the last frame: the game's quit and what the shape leaves behind (a picture). The exit status.
    virtual int Finish() = 0;
};

// Start, frames until done, Finish: the process exit status.
int RunShape(Shape& shape);

}  // namespace loomline::app
