// FrameTimes: how long frames took, for a frame-rate readout and for choices made on it (the window's
// render scale). The last kRecent frames are kept in a ring for recent percentiles; every frame since
// the start goes into a histogram of 0.1 ms bins up to 100 ms (longer ones count in the last bin, their
// exact worst is kept) for the figures at exit. Adding a frame allocates nothing.
#pragma once

#include <array>

namespace loom {

class FrameTimes {
public:
    static constexpr int kRecent = 120;  // two seconds at 60 frames a second

    void Add(double ms);

    long long count() const { return count_; }
    double meanMs() const { return count_ ? totalMs_ / static_cast<double>(count_) : 0; }
    double maxMs() const { return maxMs_; }
    // The time below which a share q (0..1) of all frames lie, to the histogram's 0.1 ms.
    double PercentileMs(double q) const;

    int recentCount() const { return recentCount_; }
    // The same over the last recentCount() frames.
    double RecentPercentileMs(double q) const;
    // Forgets the recent frames (after a change that makes them stale).
    void ClearRecent() { recentCount_ = 0; }

private:
    static constexpr int kBins = 1000;
    static constexpr double kBinMs = 0.1;
    std::array<long long, kBins> bins_{};
    std::array<double, kRecent> recent_{};
    int next_ = 0, recentCount_ = 0;
    long long count_ = 0;
    double totalMs_ = 0, maxMs_ = 0;
};

}  // namespace loom
