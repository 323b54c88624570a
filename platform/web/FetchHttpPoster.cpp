// FetchHttpPoster: fetch from the page, answers through an exported function.
#include "platform/web/FetchHttpPoster.h"

#include <emscripten.h>

#include <string>

namespace loom::web {

namespace {
// The live poster and its number: an answer names the poster it was for, and one for an earlier poster
// (a session that has ended) finds no match.
FetchHttpPoster* gLive = nullptr;
int gLiveId = 0;
int gNextId = 1;
// keepalive bodies are limited (64 KB in flight per page), so a larger batch goes without it.
EM_JS(void, PostWithFetch, (int poster, int channel, const char* url, const char* body), {
    var settle = function(ok, status) { Module["_loom_fetch_settled"](poster, channel, ok, status); };
    var text = UTF8ToString(body);
    try {
        fetch(UTF8ToString(url), {
            method: "POST",
            headers: {"Content-Type": "application/json"},
            body: text,
            keepalive: text.length < 60000,
            credentials: "omit"
        }).then(function(r) { settle(r.ok ? 1 : 0, r.status); }, function() { settle(0, 0); });
    } catch (e) {
        settle(0, 0);
    }
});

}  // namespace

FetchHttpPoster::FetchHttpPoster() : id_(gNextId++) {
    gLive = this;
    gLiveId = id_;
}

FetchHttpPoster::~FetchHttpPoster() {
    if (gLive == this) gLive = nullptr;
}

void FetchHttpPoster::Post(int channel, const std::string& url, std::string body) {
    PostWithFetch(id_, channel, url.c_str(), body.c_str());
}

bool FetchHttpPoster::TakeResult(HttpResult& out) {
    if (results_.empty()) return false;
    out = std::move(results_.front());
    results_.pop_front();
    return true;
}

void FetchHttpPoster::Settled(int channel, bool ok, long status) {
    HttpResult r;
    r.channel = channel;
    r.ok = ok;
    r.status = status;
    if (!ok) r.error = status == 0 ? "no answer" : "the collector answered " + std::to_string(status);
    results_.push_back(std::move(r));
    if (onSettled_) onSettled_();
}

}  // namespace loom::web

extern "C" EMSCRIPTEN_KEEPALIVE void loom_fetch_settled(int poster, int channel, int ok, int status) {
    if (loom::web::gLive && loom::web::gLiveId == poster) loom::web::gLive->Settled(channel, ok != 0, status);
}
