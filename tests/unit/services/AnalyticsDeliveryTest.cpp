// Analytics delivery: which events wait for a collector and under which ids, that only committed events
// leave, that a collector's answer empties the outbox, that failures are retried and said once, that a
// full outbox drops its oldest events, and — against a real collector on a loopback port — that a
// collector down for a while and then up gets every event once.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/services/AnalyticsDelivery.h"
#include "platform/services/AnalyticsService.h"
#include "platform/storage/MemoryKeyValueStore.h"
#ifndef __EMSCRIPTEN__  // the desktop's transport and the collector; the browser posts with fetch
#include "platform/services/CurlHttpPoster.h"
#include "tools/collector/AnalyticsCollector.h"
#endif

namespace loom {
namespace {

// Keeps what was posted; the test answers each request as it likes.
struct HandPoster final : HttpPoster {
    struct Posted {
        int channel;
        std::string url;
        std::string body;
    };
    void Post(int channel, const std::string& url, std::string body) override {
        posted.push_back({channel, url, std::move(body)});
    }
    bool TakeResult(HttpResult& out) override {
        if (answers.empty()) return false;
        out = answers.front();
        answers.pop_front();
        return true;
    }
    void Answer(bool ok) {
        ASSERT_FALSE(posted.empty());
        answers.push_back({posted.back().channel, ok, ok ? 200 : 0, ok ? "" : "Connection refused"});
    }
    // The ids of a posted batch.
    static std::vector<std::string> Ids(const std::string& body) {
        std::vector<std::string> ids;
        const nlohmann::json batch = nlohmann::json::parse(body);
        for (const auto& e : batch.at("events")) ids.push_back(e.at("id").get<std::string>());
        return ids;
    }
    std::vector<Posted> posted;
    std::deque<HttpResult> answers;
};

class Delivery : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(Log::ConsoleMode::Silent);
        Log::ClearRecord();
        previousDataPath_ = Application::dataPath();
        Application::setDataPath("");  // no local record written by these tests
        KeyValueStore::SetMain(&store);
    }
    void TearDown() override {
        AnalyticsService::SetSink(nullptr);
        KeyValueStore::SetMain(nullptr);
        Application::setDataPath(previousDataPath_);
    }
    // A delivery to "http://collector/p" for the publisher only, with the test's poster.
    AnalyticsDelivery& Make(std::size_t limit = 100, std::size_t batch = 100) {
        AnalyticsSettings settings;
        settings.collectors["publisher"] = "http://collector/p";
        settings.outboxLimit = limit;
        settings.batchSize = batch;
        auto hand = std::make_unique<HandPoster>();
        poster = hand.get();
        delivery = std::make_unique<AnalyticsDelivery>(settings, std::move(hand));
        AnalyticsService::SetSink(delivery.get());
        return *delivery;
    }
    void Frame() {
        store.Commit();
        delivery->Step();
    }
    std::size_t LinesWith(std::string_view text) const {
        std::size_t n = 0;
        for (const LogLine& l : Log::Record()) n += l.text.find(text) != std::string::npos;
        return n;
    }

    MemoryKeyValueStore store;
    HandPoster* poster = nullptr;
    std::unique_ptr<AnalyticsDelivery> delivery;
    std::string previousDataPath_;
};

TEST_F(Delivery, OnlyServicesWithACollectorKeepEventsEachUnderAnIdOfItsRun) {
    std::vector<std::string> ids;
    for (int run = 0; run < 2; ++run) {  // the second run's store holds the first's numbers again
        store.outbox().Reset();
        Make();
        AnalyticsService::Send("publisher", "level_started", "4");
        AnalyticsService::LevelFail("4");  // the standard service has no collector here
        AnalyticsService::Send("publisher", "level_failed", "4");
        ASSERT_EQ(store.outbox().Size(), 2u);
        for (const auto& [sequence, row] : store.outbox().rows())
            ids.push_back(nlohmann::json::parse(row.body).at("id").get<std::string>());
    }
    ASSERT_EQ(ids.size(), 4u);
    const std::string run = ids[0].substr(0, 16);
    EXPECT_EQ(ids[0], run + "-1");
    EXPECT_EQ(ids[1], run + "-2");
    EXPECT_NE(ids[2].substr(0, 16), run) << "each run draws its own";
    EXPECT_EQ(ids[2].substr(16), "-1");
}

TEST_F(Delivery, CommittedEventsLeaveInBatchesAndATakenBatchLeavesTheOutbox) {
    Make(100, 2);
    AnalyticsService::Send("publisher", "level_started", "1");
    delivery->Step();
    EXPECT_TRUE(poster->posted.empty()) << "nothing leaves before its commit";
    AnalyticsService::Send("publisher", "level_completed", "1");
    AnalyticsService::Send("publisher", "level_started", "2");
    Frame();
    ASSERT_EQ(poster->posted.size(), 1u);
    EXPECT_EQ(poster->posted[0].url, "http://collector/p");
    EXPECT_EQ(HandPoster::Ids(poster->posted[0].body).size(), 2u) << "a batch holds at most batchSize events";
    Frame();
    EXPECT_EQ(poster->posted.size(), 1u) << "one request at a time per service";
    poster->Answer(true);
    Frame();
    ASSERT_EQ(poster->posted.size(), 2u);
    EXPECT_EQ(HandPoster::Ids(poster->posted[1].body).size(), 1u);
    poster->Answer(true);
    Frame();
    Frame();
    EXPECT_EQ(store.outbox().Size(), 0u);
    EXPECT_FALSE(store.outbox().HasChanges()) << "the removals were committed";
}

TEST_F(Delivery, AFailingCollectorIsRetriedLaterAndSaidOnceEachWay) {
    Make();
    AnalyticsService::Send("publisher", "level_started", "1");
    Frame();
    for (int attempt = 0; attempt < 2; ++attempt) {
        poster->Answer(false);
        const std::size_t before = poster->posted.size();
        Frame();
        EXPECT_EQ(poster->posted.size(), before) << "no retry before the pause is over";
        delivery->SendNow();  // as if the pause were over
        EXPECT_EQ(poster->posted.size(), before + 1);
    }
    EXPECT_EQ(LinesWith("cannot deliver to the publisher collector at http://collector/p (Connection refused)"), 1u);
    EXPECT_EQ(store.outbox().Size(), 1u) << "the event waits";
    poster->Answer(true);
    Frame();
    EXPECT_EQ(LinesWith("takes events again"), 1u);
    EXPECT_EQ(store.outbox().Size(), 0u);
    EXPECT_EQ(HandPoster::Ids(poster->posted.front().body), HandPoster::Ids(poster->posted.back().body))
        << "the same event, under the same id";
}

TEST_F(Delivery, AFullOutboxDropsItsOldestEventsWithOneLine) {
    Make(3);
    AnalyticsService::Send("publisher", "level_started", "1");
    Frame();
    poster->Answer(false);
    for (int level = 2; level <= 6; ++level) {
        AnalyticsService::Send("publisher", "level_started", std::to_string(level));
        Frame();
    }
    std::vector<std::string> kept;
    for (const auto& [sequence, row] : store.outbox().rows())
        kept.push_back(nlohmann::json::parse(row.body).at("level").get<std::string>());
    EXPECT_EQ(kept, (std::vector<std::string>{"4", "5", "6"}));
    EXPECT_EQ(LinesWith("the outbox is full (3 events)"), 1u);
}

#ifndef __EMSCRIPTEN__
// A real collector on a free loopback port, gone for a while and back on the same port.
TEST(DeliveryToACollector, ACollectorDownForAWhileThenUpGetsEveryEventOnce) {
    Log::SetConsole(Log::ConsoleMode::Silent);
    const std::string previousDataPath = Application::dataPath();
    Application::setDataPath("");
    MemoryKeyValueStore store;
    KeyValueStore::SetMain(&store);
    int port = 0;
    { port = tools::AnalyticsCollector({}).port(); }  // free now, and nobody listens on it
    AnalyticsSettings settings;
    settings.collectors["progression"] = "http://127.0.0.1:" + std::to_string(port) + "/events";
    settings.batchSize = 3;
    AnalyticsDelivery delivery(settings, std::make_unique<CurlHttpPoster>());
    AnalyticsService::SetSink(&delivery);
    const auto frame = [&] {
        store.Commit();
        delivery.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    for (int level = 1; level <= 5; ++level) {
        AnalyticsService::Send("progression", "progression", std::to_string(level));
        frame();
    }
    for (int f = 0; f < 100; ++f) frame();  // a second without a collector
    EXPECT_EQ(delivery.Waiting(), 5u);

    tools::AnalyticsCollector collector({.port = port});
    for (int level = 6; level <= 7; ++level) AnalyticsService::Send("progression", "progression", std::to_string(level));
    for (int f = 0; f < 3000 && delivery.Waiting() > 0; ++f) frame();  // retries come within 2 s; bounded at 30
    EXPECT_EQ(delivery.Waiting(), 0u);
    std::vector<std::string> levels;
    std::set<std::string> ids;
    for (const std::string& line : collector.Taken()) {
        const nlohmann::json e = nlohmann::json::parse(line);
        levels.push_back(e.at("level").get<std::string>());
        ids.insert(e.at("id").get<std::string>());
    }
    EXPECT_EQ(levels, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(ids.size(), 7u);
    EXPECT_EQ(collector.Duplicates(), 0u);
    AnalyticsService::SetSink(nullptr);
    KeyValueStore::SetMain(nullptr);
    Application::setDataPath(previousDataPath);
}
#endif

}  // namespace
}  // namespace loom
