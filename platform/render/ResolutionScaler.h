// ResolutionScaler: how big and how smooth the 3D picture can be drawn, decided from the measured time
// of whole frames (from one display frame to the next, so the GPU's share is in it), the way phone
// engines keep their frame rate: when frames run over the budget, multisampling goes first, then the
// picture's scale drops in proportion to the overrun (a picture's cost goes with its pixels, the
// square of the scale), and once the scale is at its lowest, the fallbacks follow one at a time: steps
// that each give up something costly, which the shape names (the shadows in the browser). When frames keep to the budget for a while, the way back is the same
// in reverse, a step at a time: the fallbacks undone, the scale climbing, and multisampling returning
// at full size (once: if that makes frames slow, it stays off). A climb that makes frames slow again
// is undone, and the next climb waits twice as long, so the picture settles instead of pumping.
// Frames are judged in windows of kWindow frames, or of kWindowSeconds where frames are that slow, so
// a device drawing a few frames a second is helped within seconds.
// Pure arithmetic, no GL: a shape (the window on a software renderer, the browser) feeds it frame times
// and hands its answer to the renderer.
#pragma once

namespace loom {

class ResolutionScaler {
public:
    struct Limits {
        float lowest = 0.4f;   // smallest scale of the picture's sides
        float highest = 1.0f;
        int samples = 0;       // multisampling to use when the budget allows (0: never)
        double budget = 1.0 / 60.0;  // seconds per frame aimed at
        int fallbacks = 0;     // steps beyond the lowest scale (0: none)
    };
    explicit ResolutionScaler(Limits limits);

    // A frame took `seconds`. True when scale(), samples() or fallback() changed.
    bool Frame(double seconds);

    float scale() const { return scale_; }
    int samples() const { return samples_; }
    // How many fallbacks are in force, 0 to Limits::fallbacks; above 0, scale() is at its lowest.
    int fallback() const { return fallback_; }

    // Frames measured together before a decision, unless they add up to kWindowSeconds first.
    static constexpr int kWindow = 30;
    static constexpr double kWindowSeconds = 2.0;

private:
    bool Decide(double average);

    Limits limits_;
    float scale_;
    int samples_;
    int fallback_ = 0;
    double sum_ = 0;
    int count_ = 0;
    int goodWindows_ = 0;    // windows in a row within the budget
    int climbAfter_ = 2;     // how many such windows a step up waits for
    bool climbed_ = false;   // the last change was a step up
    bool samplesRefused_ = false;  // multisampling came back and made frames slow: it stays off
};

}  // namespace loom
