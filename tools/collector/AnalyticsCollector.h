// AnalyticsCollector: a small collector of the game's analytics events, for tests and for a publisher
// trying the game. It listens on 127.0.0.1 only, takes the batches the game POSTs (see the README's wire
// format: {"events": [{"id": ..., "service": ..., "event": ..., ...}, ...]}), keeps each event id once
// and appends every new event to a JSON-lines file, one event per line as it came. Ids already in that
// file when it starts count as seen, so a collector started again on the same file still takes every
// event once.
//
// Answers: 200 with {"taken": N, "duplicates": M} for a batch, 400 for a body that is not a batch of
// events with ids (nothing of it is kept), 405 for anything but POST (and OPTIONS, a browser's question
// before it posts from another origin, which is answered yes), 413 for a body over 4 MB.
// One request at a time, on a thread of its own; a client that stalls is dropped after a few seconds.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace loom::tools {

class AnalyticsCollector {
public:
    struct Options {
        int port = 0;                          // 0: a free port, see port()
        std::filesystem::path output;          // the JSON-lines file; empty: keep in memory only
        std::chrono::milliseconds answerDelay{0};  // waits this long after keeping a batch before answering
    };

    // Listens at once; throws std::runtime_error when it cannot (the port is taken, the file can't be made).
    explicit AnalyticsCollector(Options options);
    ~AnalyticsCollector();
    AnalyticsCollector(const AnalyticsCollector&) = delete;
    AnalyticsCollector& operator=(const AnalyticsCollector&) = delete;

    int port() const { return port_; }
    std::string url() const;  // http://127.0.0.1:<port>/events

    // The events taken so far, as their JSON text, in the order they came; how many were seen twice.
    std::vector<std::string> Taken() const;
    std::size_t Duplicates() const;
    std::size_t Batches() const;

private:
    void Serve();
    void Handle(int client);
    std::string Take(const std::string& body, int& status);

    Options options_;
    int listener_ = -1;
    int port_ = 0;
    std::FILE* out_ = nullptr;
    mutable std::mutex mutex_;
    std::unordered_set<std::string> seen_;
    std::vector<std::string> taken_;
    std::size_t duplicates_ = 0;
    std::size_t batches_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace loom::tools
