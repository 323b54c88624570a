// AnalyticsDelivery: the analytics sink of a game that sends to collectors. Every event goes to the local
// JSON-lines record as without collectors; an event of a service that has a collector also goes into the
// save store's outbox (StoreOutbox) under an id of its own, "<run>-<number>" (the run: 64 random bits
// drawn when the delivery is made; the number: the event's in the outbox), so it is written in the
// frame's commit with the frame's progress. The id travels inside the kept event, so a resend after a
// restart carries it unchanged, while a new run's events can never take an earlier run's ids — not even
// when a store copy older than what was sent comes back (a browser tab killed before its copy landed).
//
// After each commit, Step() (main thread, never waiting) collects the transport's answers, removes what
// a collector took (that removal is committed next frame), and hands each service's next batch of
// committed events to the transport, one request per service at a time:
//
//   POST <collector>   Content-Type: application/json
//   {"events": [<event>, ...]}        each event as AnalyticsEventCodec writes it, with its "id"
//
// Any 2xx answer means the collector has the whole batch. A collector that cannot be reached or answers
// otherwise is tried again after a pause that doubles from half a second up to thirty; one log line says
// it fails and one that it works again. While it fails the outbox keeps at most outboxLimit events and
// drops the oldest beyond that, saying so in one log line. An event is sent again after a restart when
// the process ended between a collector's answer and the next commit; collectors de-duplicate by id.
//
// A store that keeps nothing across restarts (memory only) has no file for the events to wait for: they
// leave once committed, and one log line says that what is not delivered by the end is lost.
//
// A steady frame with nothing to send allocates nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/AnalyticsEventLog.h"
#include "platform/services/AnalyticsSettings.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/HttpPoster.h"

namespace loom {

class KeyValueStore;

class AnalyticsDelivery final : public AnalyticsSink {
public:
    using Clock = std::chrono::steady_clock;

    AnalyticsDelivery(AnalyticsSettings settings, std::unique_ptr<HttpPoster> poster);
    ~AnalyticsDelivery() override;
    AnalyticsDelivery(const AnalyticsDelivery&) = delete;
    AnalyticsDelivery& operator=(const AnalyticsDelivery&) = delete;

    AnalyticsResult Send(const AnalyticsEvent& event) override;

    // After the frame's commit: answers, the outbox's bound, the next batches.
    void Step();
    // What waits goes out now, pauses after failures notwithstanding (the page being hidden or left).
    void SendNow();
    // At quit: steps and commits until every waiting event was taken or each failing collector failed
    // once more, for at most `seconds`. True when nothing is left waiting.
    bool Flush(double seconds);
    // Events in the outbox for a service that has a collector.
    std::size_t Waiting() const;

    // The delivery the game's end-of-frame step drives (GameSession sets it); null when none.
    static AnalyticsDelivery* Active();
    static void SetActive(AnalyticsDelivery* delivery);

private:
    struct Channel {
        std::string service;
        std::string url;
        std::vector<std::int64_t> inFlight;  // the numbers of the batch under way
        bool busy = false;
        bool failing = false;
        bool failedInFlush = false;
        Clock::time_point retryAt{};
        std::chrono::milliseconds pause{kFirstPause};
    };
    static constexpr std::chrono::milliseconds kFirstPause{500};
    static constexpr std::chrono::milliseconds kLongestPause{30000};

    void OnResult(const HttpResult& result, Clock::time_point now);
    void KeepWithinBound();
    void Dispatch(int index, Channel& channel);
    Channel* ChannelFor(std::string_view service);

    AnalyticsSettings settings_;
    std::unique_ptr<HttpPoster> poster_;
    AnalyticsEventLog record_;
    std::vector<Channel> channels_;
    std::string run_;
    std::string batch_;        // reused for each request's body
    bool dropping_ = false;    // dropped events since the last delivery: the line was written
    bool saidMemoryOnly_ = false;  // the store keeps nothing across restarts: said once
};

}  // namespace loom
