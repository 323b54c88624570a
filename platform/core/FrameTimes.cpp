// FrameTimes: the ring of recent frames and the histogram of all of them.
#include "platform/core/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace loom {

void FrameTimes::Add(double ms) {
    if (!(ms >= 0)) ms = 0;
    ++count_;
    totalMs_ += ms;
    maxMs_ = std::max(maxMs_, ms);
    const int bin = std::min(kBins - 1, static_cast<int>(ms / kBinMs));
    ++bins_[static_cast<std::size_t>(bin)];
    recent_[static_cast<std::size_t>(next_)] = ms;
    next_ = (next_ + 1) % kRecent;
    recentCount_ = std::min(kRecent, recentCount_ + 1);
}

double FrameTimes::PercentileMs(double q) const {
    if (count_ == 0) return 0;
    const auto rank = static_cast<long long>(std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(count_)));
    long long seen = 0;
    for (int i = 0; i < kBins; ++i) {
        seen += bins_[static_cast<std::size_t>(i)];
        if (seen >= std::max(rank, 1LL)) return i == kBins - 1 ? maxMs_ : std::min(maxMs_, (i + 1) * kBinMs);
    }
    return maxMs_;
}

double FrameTimes::RecentPercentileMs(double q) const {
    if (recentCount_ == 0) return 0;
    // The newest recentCount_ entries of the ring, sorted in a copy on the stack.
    std::array<double, kRecent> sorted{};
    for (int i = 0; i < recentCount_; ++i)
        sorted[static_cast<std::size_t>(i)] = recent_[static_cast<std::size_t>((next_ - 1 - i + kRecent) % kRecent)];
    std::sort(sorted.begin(), sorted.begin() + recentCount_);
    const auto at = static_cast<int>(std::ceil(std::clamp(q, 0.0, 1.0) * recentCount_)) - 1;
    return sorted[static_cast<std::size_t>(std::clamp(at, 0, recentCount_ - 1))];
}

}  // namespace loom
