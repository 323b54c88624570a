// CurlHttpPoster: POSTs on a thread of its own.
#include "platform/services/CurlHttpPoster.h"

#include <curl/curl.h>

namespace loom {

namespace {

constexpr long kConnectSeconds = 3;
// Bounds the whole request, connecting included, so the connect limit above counts within it.
constexpr long kTransferSeconds = 10;

// Claims every byte as handled, since libcurl fails a transfer whose callback returns a smaller
// count. Without a callback the answer would be written to standard output.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

// Returning non-zero aborts the transfer: the poster is going.
int Progress(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

}  // namespace

CurlHttpPoster::CurlHttpPoster() {
    // Runs before the thread starts, so libcurl's global state is ready before Run can use it.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    thread_ = std::thread([this] { Run(); });
}

CurlHttpPoster::~CurlHttpPoster() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex although it is atomic: otherwise the worker could test the
        // condition, miss the notify and then sleep for good, hanging the join.
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void CurlHttpPoster::Post(int channel, const std::string& url, std::string body) {
    {
        std::lock_guard lock(mutex_);
        requests_.push_back({channel, url, std::move(body)});
    }
    wake_.notify_one();
}

bool CurlHttpPoster::TakeResult(HttpResult& out) {
    if (!hasResults_.load(std::memory_order_acquire)) return false;
    std::lock_guard lock(mutex_);
    if (results_.empty()) return false;
    out = std::move(results_.front());
    results_.pop_front();
    // Updated under the lock, so it cannot overwrite the `true` that Run stores for a newly pushed
    // result.
    hasResults_.store(!results_.empty(), std::memory_order_release);
    return true;
}

void CurlHttpPoster::Run() {
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !requests_.empty(); });
            // Stopping wins over waiting requests, so those still queued are dropped unsent.
            if (stop_) return;
            request = std::move(requests_.front());
            requests_.pop_front();
        }
        // Performed with no lock held, so Post and TakeResult never wait for the network.
        HttpResult result = Perform(request);
        std::lock_guard lock(mutex_);
        results_.push_back(std::move(result));
        hasResults_.store(true, std::memory_order_release);
    }
}

HttpResult CurlHttpPoster::Perform(const Request& request) {
    HttpResult result;
    result.channel = request.channel;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "cannot start a transfer";
        return result;
    }
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // libcurl keeps this pointer without copying, so `request` must outlive the perform call. The
    // explicit size below means the body needs no terminator.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTransferSeconds);
    // Keeps libcurl from using signals for its timeouts, which is unsafe off the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
    // Progress is only called when this is 0, and it is what lets the destructor interrupt a
    // transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stop_);
    const CURLcode code = curl_easy_perform(curl);
    // CURLE_OK means only that an answer arrived: a 204 counts as success, a 404 becomes an error
    // with its status kept.
    if (code == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
        result.ok = result.status >= 200 && result.status < 300;
        if (!result.ok) result.error = "the collector answered " + std::to_string(result.status);
    } else {
        result.error = curl_easy_strerror(code);
    }
    // The list is freed only after the transfer, because libcurl uses it in place.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

}  // namespace loom
