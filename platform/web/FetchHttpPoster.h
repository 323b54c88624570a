// The browser's HTTP transport for analytics: each request is a fetch (POST, JSON, keepalive, so a
// request made as the page is hidden or closed still completes), and its outcome comes back through the
// page's event loop between frames; the main thread never waits for it. Answers to a poster that is gone
// are ignored.
#pragma once

#include <deque>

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

private:
    std::deque<HttpResult> results_;
    int id_;
};

}  // namespace loom::web
