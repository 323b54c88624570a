// The progress journal: what a commit writes reads back as the same progress in a store that lost it
// (the store's copy was older), deletions included; keys outside the journal are never touched; a
// journal that was tampered with or damaged changes only what it can say soundly.
#include <gtest/gtest.h>

#include <string>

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
    };
    for (const Case& c : cases) {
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

}  // namespace
}  // namespace loom::web
