// The progress journal: what a commit writes reads back as the same progress in a store that lost it
// (the store's copy was older), deletions included, and the analytics events that copy lacked come back
// to its outbox; keys outside the journal are never touched; a journal that was tampered with or damaged
// changes only what it can say soundly.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/StoreTable.h"
#include "platform/web/ProgressJournal.h"

namespace loom::web {
namespace {

const ProgressJournal kJournal({"Stats_MaxFinishedLevel", "Stats_TotalPlayDuration", "GemsCount", "Name"});

TEST(ProgressJournal, WhatACommitWroteIsTakenBackByAStoreThatLostIt) {
    StoreTable now;
    now.SetInt("Stats_MaxFinishedLevel", 7);
    now.SetFloat("Stats_TotalPlayDuration", 81.25f);
    now.SetString("Name", "Ayşe");
    now.SetInt("MusicEnabled", 0);  // not a journaled key
    const std::string text = kJournal.Write(now);

    MemoryKeyValueStore older;  // the copy from before the win
    older.SetInt("Stats_MaxFinishedLevel", 6);
    older.SetInt("GemsCount", 40);  // deleted since: the journal says it is absent
    older.SetInt("MusicEnabled", 1);
    std::string why;
    ASSERT_TRUE(kJournal.Apply(text, older, why)) << why;
    EXPECT_EQ(older.GetInt("Stats_MaxFinishedLevel"), 7);
    EXPECT_FLOAT_EQ(older.GetFloat("Stats_TotalPlayDuration"), 81.25f);
    EXPECT_EQ(older.GetString("Name"), "Ayşe");
    EXPECT_FALSE(older.HasKey("GemsCount"));
    EXPECT_EQ(older.GetInt("MusicEnabled"), 1);
}

TEST(ProgressJournal, EventsTheCopyLackedComeBackToItsOutboxUnderTheirNumbers) {
    MemoryKeyValueStore now;
    now.outbox().Append("publisher", R"({"id":"a-1","event":"level_started"})");
    now.outbox().Append("progression", R"({"id":"a-2","event":"progression"})");
    now.outbox().Append("publisher", R"({"id":"a-3","event":"level_completed"})");
    now.Commit();
    const std::string text = kJournal.Write(StoreTable(), now.outbox().rows(), {2, 3, 9});  // 9: delivered since

    MemoryKeyValueStore older;  // its copy holds the first two events
    older.outbox().Load(1, "publisher", R"({"id":"a-1","event":"level_started"})");
    older.outbox().Load(2, "progression", R"({"id":"a-2","event":"progression"})");
    std::string why;
    std::size_t restored = 0;
    ASSERT_TRUE(kJournal.Apply(text, older, why, &restored)) << why;
    EXPECT_EQ(restored, 1u);
    ASSERT_EQ(older.outbox().Size(), 3u);
    const OutboxRow& back = older.outbox().rows().at(3);
    EXPECT_EQ(back.service, "publisher");
    EXPECT_EQ(back.body, R"({"id":"a-3","event":"level_completed"})");
    EXPECT_FALSE(back.durable) << "written by the next commit";
    EXPECT_EQ(older.outbox().PendingInserts(), std::vector<std::int64_t>{3});
    EXPECT_EQ(older.outbox().NextSequence(), 4) << "new events are numbered after it";
}

TEST(ProgressJournal, KeepsTheNewestEventsWithinItsBound) {
    MemoryKeyValueStore store;
    std::vector<std::int64_t> rows;
    for (std::size_t i = 0; i < ProgressJournal::kMostRows + 20; ++i)
        rows.push_back(store.outbox().Append("publisher", R"({"id":"x"})"));
    const nlohmann::json text = nlohmann::json::parse(kJournal.Write(StoreTable(), store.outbox().rows(), rows));
    ASSERT_EQ(text.at("outbox").size(), ProgressJournal::kMostRows);
    EXPECT_EQ(text["outbox"].front()[0], 21);
    EXPECT_EQ(text["outbox"].back()[0], static_cast<std::int64_t>(ProgressJournal::kMostRows + 20));
}

TEST(ProgressJournal, OnlyCommitsThatChangeAJournaledKeyRewriteIt) {
    StoreTable table;
    table.SetString("Name", "Ayşe");
    table.Settle();
    table.SetInt("MusicEnabled", 0);
    EXPECT_FALSE(kJournal.Touches(table));
    table.SetInt("GemsCount", 3);
    EXPECT_TRUE(kJournal.Touches(table));
    table.Settle();
    table.Erase("Name");
    EXPECT_TRUE(kJournal.Touches(table));
    table.Settle();
    table.EraseAll();
    EXPECT_TRUE(kJournal.Touches(table));
    EXPECT_FALSE(ProgressJournal({}).Touches(table));
}

TEST(ProgressJournal, ADamagedJournalChangesOnlyWhatItCanSaySoundly) {
    struct Case {
        const char* text;
        bool whole;
        int level;  // Stats_MaxFinishedLevel afterwards (the store held 2)
        int gems;   // GemsCount afterwards (the store held 5)
    };
    const Case cases[] = {
        {"", false, 2, 5},
        {"not json", false, 2, 5},
        {"[1, 2]", false, 2, 5},
        {R"({"Stats_MaxFinishedLevel": {"int": 4}, "GemsCount": {"int": 9}})", true, 4, 9},
        {R"({"Stats_MaxFinishedLevel": {"int": 4000000000}, "GemsCount": {"int": 9}})", false, 2, 9},
        {R"({"Stats_MaxFinishedLevel": {"int": 4.5}, "GemsCount": {"int": "9"}})", false, 2, 5},
        {R"({"Stats_MaxFinishedLevel": 4, "GemsCount": {"int": 1, "float": 2}})", false, 2, 5},
        {R"({"Stats_TotalPlayDuration": {"float": 1e300}, "GemsCount": {"int": -3}})", false, 2, -3},
        {R"({"Unknown": {"int": 1}, "Stats_MaxFinishedLevel": {"int": 3}})", true, 3, 5},
        {R"({"entries": {"Stats_MaxFinishedLevel": {"int": 4}}, "outbox": []})", true, 4, 5},
        {R"({"entries": [1], "outbox": []})", false, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MemoryKeyValueStore store;
        store.SetInt("Stats_MaxFinishedLevel", 2);
        store.SetInt("GemsCount", 5);
        std::string why;
        EXPECT_EQ(kJournal.Apply(c.text, store, why), c.whole) << c.text;
        EXPECT_EQ(why.empty(), c.whole) << c.text;
        EXPECT_EQ(store.GetInt("Stats_MaxFinishedLevel"), c.level) << c.text;
        EXPECT_EQ(store.GetInt("GemsCount"), c.gems) << c.text;
        EXPECT_FALSE(store.HasKey("Unknown")) << c.text;
        EXPECT_FALSE(store.HasKey("Stats_TotalPlayDuration")) << c.text;
    }
}

// Each bad row is left out with the line's reason; the good row beside it is still taken.
TEST(ProgressJournal, AnEventRowThatCannotBeSentSoundlyIsLeftOut) {
    const std::string good = R"([5, "publisher", "{\"id\":\"r-5\"}"])";
    const std::string longEvent = R"({\"id\":\")" + std::string(ProgressJournal::kLongestEvent, 'x') + R"(\"})";
    const std::string bad[] = {
        R"([0, "publisher", "{}"])",                          // numbers start at 1
        R"([-4, "publisher", "{}"])",
        R"([9007199254740993, "publisher", "{}"])",           // beyond any number a store hands out
        R"([6.5, "publisher", "{}"])",
        R"([6, "Pub lisher", "{}"])",                         // not a service's name
        R"([6, "", "{}"])",
        R"([6, 3, "{}"])",
        R"([6, "publisher", "{\"id\": "])",                   // not JSON: it would spoil its whole batch
        R"([6, "publisher", "[1, 2]"])",                      // not one event
        "[6, \"publisher\", \"" + longEvent + "\"]",
        R"([6, "publisher"])",
        R"({"sequence": 6})",
    };
    for (const std::string& row : bad) {
        SCOPED_TRACE(row);
        MemoryKeyValueStore store;
        std::string why;
        std::size_t restored = 0;
        EXPECT_FALSE(kJournal.Apply(R"({"entries": {}, "outbox": [)" + row + "," + good + "]}", store, why, &restored));
        EXPECT_EQ(why.rfind("/outbox/0: ", 0), 0u) << why;
        EXPECT_EQ(restored, 1u);
        ASSERT_EQ(store.outbox().Size(), 1u);
        EXPECT_EQ(store.outbox().rows().begin()->first, 5);
    }
    MemoryKeyValueStore store;
    std::string why;
    EXPECT_FALSE(kJournal.Apply(R"({"entries": {}, "outbox": {"5": "x"}})", store, why));
    EXPECT_EQ(why, "/outbox: expected a list of events");
    EXPECT_EQ(store.outbox().Size(), 0u);
}

}  // namespace
}  // namespace loom::web
