// The picture's scale, multisampling and fallbacks from frame times.
#include "platform/render/ResolutionScaler.h"

#include <algorithm>
#include <cmath>

namespace loom {

namespace {
constexpr double kSlow = 1.2;      // a window averaging this over the budget is too slow
constexpr double kWithin = 1.08;   // and this under it keeps to the budget (display pacing jitters)
constexpr double kStalled = 0.5;   // seconds: a frame this long is a stall (a hidden tab, a GC), not load
constexpr float kStepUp = 0.05f;
constexpr float kLargestStepDown = 0.25f;
constexpr int kLongestWait = 32;   // windows
}  // namespace

ResolutionScaler::ResolutionScaler(Limits limits)
    : limits_(limits), scale_(limits.highest), samples_(std::max(0, limits.samples)) {
    limits_.lowest = std::clamp(limits_.lowest, 0.1f, 1.0f);
    limits_.highest = std::clamp(limits_.highest, limits_.lowest, 1.0f);
    limits_.fallbacks = std::max(0, limits_.fallbacks);
    scale_ = limits_.highest;
}

bool ResolutionScaler::Frame(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0 || seconds > kStalled) return false;
    sum_ += seconds;
    if (++count_ < kWindow && sum_ < kWindowSeconds) return false;
    const double average = sum_ / count_;
    sum_ = 0;
    count_ = 0;
    return Decide(average);
}

bool ResolutionScaler::Decide(double average) {
    const double budget = limits_.budget;
    if (average > budget * kSlow) {
        goodWindows_ = 0;
        const bool undoesClimb = climbed_;
        if (climbed_) climbAfter_ = std::min(climbAfter_ * 2, kLongestWait);
        climbed_ = false;
        if (samples_ > 0) {
            samples_ = 0;
            samplesRefused_ = undoesClimb;  // they were tried again and could not be afforded
            return true;
        }
        if (scale_ <= limits_.lowest) {
            if (fallback_ >= limits_.fallbacks) return false;
            ++fallback_;
            return true;
        }
        const float aimed = scale_ * static_cast<float>(std::sqrt(budget / average));
        scale_ = std::clamp(aimed, std::max(limits_.lowest, scale_ - kLargestStepDown), scale_ - kStepUp);
        scale_ = std::max(scale_, limits_.lowest);
        return true;
    }
    if (average > budget * kWithin) {
        goodWindows_ = 0;
        return false;
    }
    climbed_ = false;  // the last climb held
    if (++goodWindows_ < climbAfter_) return false;
    goodWindows_ = 0;
    if (fallback_ > 0) {
        --fallback_;
        climbed_ = true;
        return true;
    }
    if (scale_ < limits_.highest) {
        scale_ = std::min(limits_.highest, scale_ + kStepUp);
        climbed_ = true;
        return true;
    }
    if (samples_ < limits_.samples && !samplesRefused_) {
        samples_ = limits_.samples;
        climbed_ = true;
        return true;
    }
    return false;
}

}  // namespace loom
