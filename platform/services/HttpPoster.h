// What analytics delivery needs of a transport: send one JSON body by HTTP POST, without the caller
// waiting, and report later how it went. The desktop's poster works on a thread of its own (libcurl);
// the browser's uses fetch. Both are driven from the main thread: Post hands a request over, TakeResult
// collects finished ones; neither blocks.
#pragma once

#include <string>

namespace loom {

struct HttpResult {
    int channel = 0;    // the caller's number for the request, given back
    bool ok = false;    // the collector answered with a 2xx status
    long status = 0;    // the HTTP status, 0 when no answer came
    std::string error;  // why not, when not ok
};

class HttpPoster {
public:
    virtual ~HttpPoster() = default;
    // Sends body to url as application/json. One request per channel at a time (the caller waits for its
    // result before posting on that channel again).
    virtual void Post(int channel, const std::string& url, std::string body) = 0;
    // The next finished request, if any; never waits.
    virtual bool TakeResult(HttpResult& out) = 0;
};

}  // namespace loom
