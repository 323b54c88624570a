// The desktop's HTTP transport for analytics: one thread of its own that performs the requests with
// libcurl, one at a time, so the main thread only hands requests over and collects results (a mutex held
// for a push or a pop, never during a transfer). A request that gets no answer gives up after a few
// seconds; destroying the poster stops the transfer under way at once and joins the thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/services/HttpPoster.h"

namespace loom {

class CurlHttpPoster final : public HttpPoster {
public:
    CurlHttpPoster();
    ~CurlHttpPoster() override;
    CurlHttpPoster(const CurlHttpPoster&) = delete;
    CurlHttpPoster& operator=(const CurlHttpPoster&) = delete;

    void Post(int channel, const std::string& url, std::string body) override;
    bool TakeResult(HttpResult& out) override;

private:
    struct Request {
        int channel;
        std::string url;
        std::string body;
    };
    void Run();
    HttpResult Perform(const Request& request);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> requests_;
    std::deque<HttpResult> results_;
    std::atomic<bool> hasResults_{false};  // read without the lock by the main thread every frame
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace loom
