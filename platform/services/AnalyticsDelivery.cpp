// AnalyticsDelivery: the outbox's events to their collectors.
#include "platform/services/AnalyticsDelivery.h"

#include <algorithm>
#include <random>
#include <thread>

#include <fmt/format.h>

#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/services/AnalyticsEventCodec.h"
#include "platform/storage/KeyValueStore.h"

namespace loom {

namespace {
// Not owned: SetActive() stores the pointer and the destructor clears it.
PerContext<AnalyticsDelivery*> gActive;  // each engine context's

// 64 random bits as hex: unique enough that no two runs of any two games share one.
std::string NewRunId() {
    std::random_device device;
    // The first draw fills the upper 32 bits and the second the lower ones. The format below pads
    // to 16 digits, so every run id has the same length.
    const std::uint64_t bits = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    return fmt::format("{:016x}", bits);
}
}  // namespace

AnalyticsDelivery* AnalyticsDelivery::Active() { return gActive; }
void AnalyticsDelivery::SetActive(AnalyticsDelivery* delivery) { gActive = delivery; }

AnalyticsDelivery::AnalyticsDelivery(AnalyticsSettings settings, std::unique_ptr<HttpPoster> poster)
    : settings_(std::move(settings)), poster_(std::move(poster)), run_(NewRunId()) {
    // Only a service with a collector address gets a channel. The list does not change afterwards,
    // so a channel's index can travel with its request and identify it in the answer.
    for (std::string_view service : AnalyticsSettings::Services())
        if (std::string_view url = settings_.CollectorFor(service); !url.empty())
            channels_.push_back(Channel{std::string(service), std::string(url)});
}

AnalyticsDelivery::~AnalyticsDelivery() {
    // Another delivery may have been made active meanwhile; that one stays.
    if (gActive == this) gActive = nullptr;
}

AnalyticsDelivery::Channel* AnalyticsDelivery::ChannelFor(std::string_view service) {
    for (Channel& c : channels_)
        if (c.service == service) return &c;
    return nullptr;
}

AnalyticsResult AnalyticsDelivery::Send(const AnalyticsEvent& event) {
    // Without a channel the event goes to the local record alone, and the record's result is
    // returned.
    if (!ChannelFor(event.service)) return record_.Send(event);
    KeyValueStore& store = KeyValueStore::Main();
    if (!store.KeepsAcrossRestarts() && !saidMemoryOnly_) {
        Log::Warning("Analytics: the save store keeps nothing across restarts, so events are sent from memory; "
                     "those not delivered when the game ends are lost");
        saidMemoryOnly_ = true;
    }
    StoreOutbox& outbox = store.outbox();
    AnalyticsEvent kept = event;
    // The id must be set before encoding because it is part of the stored body. The record gets
    // the same copy, so both carry the same id.
    kept.id = fmt::format("{}-{}", run_, outbox.NextSequence());
    outbox.Append(kept.service, EncodeAnalyticsEvent(kept));
    record_.Send(kept);
    return AnalyticsResult::Ok;
}

// The order matters: answers come first, so delivered events no longer count towards the bound and
// a freed channel can send its next batch in this same step. One `now` serves all decisions.
void AnalyticsDelivery::Step() {
    const Clock::time_point now = Clock::now();
    HttpResult result;
    while (poster_->TakeResult(result)) OnResult(result, now);
    KeepWithinBound();
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        Channel& c = channels_[i];
        if (!c.busy && now >= c.retryAt) Dispatch(static_cast<int>(i), c);
    }
}

void AnalyticsDelivery::SendNow() {
    // The clock's epoch lies in the past, so each pause counts as over. A busy channel still waits
    // for its answer, and the length of the next pause is not reset.
    for (Channel& c : channels_) c.retryAt = {};
    Step();
}

void AnalyticsDelivery::OnResult(const HttpResult& result, Clock::time_point now) {
    // A result whose number names no channel is ignored.
    if (result.channel < 0 || static_cast<std::size_t>(result.channel) >= channels_.size()) return;
    Channel& c = channels_[static_cast<std::size_t>(result.channel)];
    c.busy = false;
    if (result.ok) {
        StoreOutbox& outbox = KeyValueStore::Main().outbox();
        for (std::int64_t sequence : c.inFlight) outbox.Remove(sequence);
        if (c.failing) Log::Infof("Analytics: the {} collector at {} takes events again", c.service, c.url);
        c.failing = false;
        c.pause = kFirstPause;
        // Step() compares against this same `now`, so the next batch leaves at once.
        c.retryAt = now;
        dropping_ = false;
    } else {
        if (!c.failing)
            Log::Warningf("Analytics: cannot deliver to the {} collector at {} ({}); the events wait in the outbox "
                          "and delivery is tried again",
                          c.service, c.url, result.error);
        c.failing = true;
        c.failedInFlush = true;
        // The current pause is used before it is doubled: the waits run 0.5, 1, 2, 4, 8 and 16
        // seconds, then 30, since 32 is capped.
        c.retryAt = now + c.pause;
        c.pause = std::min(c.pause * 2, kLongestPause);
    }
    // Needed after success and failure alike, because Dispatch() appends to this list. After a
    // failure the rows are still in the outbox, and the next batch is gathered anew from the
    // oldest.
    c.inFlight.clear();
}

void AnalyticsDelivery::KeepWithinBound() {
    StoreOutbox& outbox = KeyValueStore::Main().outbox();
    // The limit counts the outbox as a whole, not each service; exactly outboxLimit events may
    // stay.
    if (outbox.Size() <= settings_.outboxLimit) return;
    while (outbox.Size() > settings_.outboxLimit) outbox.Remove(outbox.rows().begin()->first);
    if (!dropping_)
        Log::Warningf("Analytics: the outbox is full ({} events) while a collector cannot be reached; the oldest "
                      "events are dropped",
                      settings_.outboxLimit);
    // Holds the warning back until a delivery succeeds, so a long outage writes it once.
    dropping_ = true;
}

// The oldest committed events of the channel's service, up to a batch.
void AnalyticsDelivery::Dispatch(int index, Channel& c) {
    const StoreOutbox& outbox = KeyValueStore::Main().outbox();
    for (const auto& [sequence, row] : outbox.rows()) {
        if (c.inFlight.size() >= settings_.batchSize) break;
        // Rows not yet committed are passed over and wait for a later step. Step() calls this only
        // for a channel that is not busy, so inFlight starts empty.
        if (row.durable && row.service == c.service) c.inFlight.push_back(sequence);
    }
    if (c.inFlight.empty()) return;
    // The bodies are already JSON text and are only joined: A and B become {"events":[A,B]}.
    // assign() reuses the string's capacity.
    batch_.assign("{\"events\":[");
    for (std::size_t i = 0; i < c.inFlight.size(); ++i) {
        if (i > 0) batch_.push_back(',');
        batch_.append(outbox.rows().at(c.inFlight[i]).body);
    }
    batch_.append("]}");
    c.busy = true;
    poster_->Post(index, c.url, batch_);
}

std::size_t AnalyticsDelivery::Waiting() const {
    std::size_t n = 0;
    // Counts uncommitted rows and those of a request under way too, since a row leaves only when
    // it is taken or dropped.
    for (const auto& [sequence, row] : KeyValueStore::Main().outbox().rows())
        for (const Channel& c : channels_) n += c.service == row.service ? 1 : 0;
    return n;
}

bool AnalyticsDelivery::Flush(double seconds) {
#ifdef __EMSCRIPTEN__
    // The browser's answers arrive between frames, never while this waits: what waits goes now.
    static_cast<void>(seconds);
    // Dispatch() takes committed rows only, so without this commit the newest events would stay
    // behind.
    KeyValueStore::Main().Commit();
    SendNow();
    return Waiting() == 0;
#endif
    // A negative time counts as zero; the loop below still makes one full round.
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(std::max(0.0, seconds)));
    for (Channel& c : channels_) {
        c.retryAt = {};
        // Starts the count afresh: a collector that failed earlier gets one more try, and a
        // failure from now on ends the wait for it.
        c.failedInFlush = false;
    }
    // Done when no request is under way and what waits is only for collectors that failed meanwhile.
    const auto pending = [this] {
        for (const Channel& c : channels_)
            if (c.busy) return true;
        for (const auto& [sequence, row] : KeyValueStore::Main().outbox().rows())
            for (const Channel& c : channels_)
                if (c.service == row.service && !c.failedInFlush) return true;
        return false;
    };
    for (;;) {
        // Makes new events ready to send and writes the removals of the previous round.
        KeyValueStore::Main().Commit();
        Step();
        if (!pending() || Clock::now() >= end) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Writes the removals of the last step, so that events already taken are not sent again after
    // a restart.
    KeyValueStore::Main().Commit();
    return Waiting() == 0;
}

}  // namespace loom
