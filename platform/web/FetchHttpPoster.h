// The browser's HTTP transport for analytics: each request is a fetch (POST, JSON, keepalive, so a
// request made as the page is hidden or closed still completes), and its outcome comes back through the
// page's event loop between frames; the main thread never waits for it. Answers to a poster that is gone
// are ignored. A hidden page runs no frames, so whoever drives the delivery can ask to hear of each
// answer as it comes (SetOnSettled) and go on from there.
#pragma once

#include <deque>
#include <functional>

#include "platform/services/HttpPoster.h"

namespace loom::web {

class FetchHttpPoster final : public HttpPoster {
public:
    FetchHttpPoster();
    ~FetchHttpPoster() override;
    FetchHttpPoster(const FetchHttpPoster&) = delete;
    FetchHttpPoster& operator=(const FetchHttpPoster&) = delete;

    void Post(int channel, const std::string& url, std::string body) override;
    bool TakeResult(HttpResult& out) override;

    // Called from the page when a fetch settles.
    void Settled(int channel, bool ok, long status);
    // Run after each answer is queued, outside any frame.
    void SetOnSettled(std::function<void()> onSettled) { onSettled_ = std::move(onSettled); }

private:
    std::deque<HttpResult> results_;
    std::function<void()> onSettled_;
    int id_;
};

}  // namespace loom::web
