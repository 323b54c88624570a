// The store's outbox: events kept across a reopen under their numbers, gone once delivered, numbers never
// given twice, and nothing in the file before the first event is kept.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/core/Log.h"
#include "platform/storage/SqliteKeyValueStore.h"
#include "tests/unit/storage/TempFolder.h"

namespace loom {
namespace {

// These tests close one SqliteKeyValueStore and open another on the same file, so what the second
// one shows must have come from disk. Rows prints the events a store holds in memory, while Tables
// looks at the file through its own read-only connection and so sees only committed tables. The
// inner scopes matter: they end one store before the next opens the file.
std::string Tables(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string names;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &stmt,
                           nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW) names += std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) + " ";
    // Both calls accept null, so a failed open or prepare takes the same way out. The statement
    // goes first, because sqlite3_close refuses a connection that still has one.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return names;
}

// Each event becomes number:service:body and a space, as in "1:publisher:{} ", so one comparison
// checks content and order together.
std::string Rows(const KeyValueStore& store) {
    std::string text;
    for (const auto& [sequence, row] : store.outbox().rows()) text += std::to_string(sequence) + ":" + row.service + ":" + row.body + " ";
    return text;
}

TEST(StoreOutbox, EventsOutliveTheProcessUntilDeliveredAndNumbersAreNeverReused) {
    Log::SetConsole(Log::ConsoleMode::Silent);
    TempFolder folder;
    const std::filesystem::path file = folder / "store.db";
    {
        SqliteKeyValueStore store(file);
        store.SetInt("GemsCount", 3);
        store.Commit();
        EXPECT_EQ(Tables(file), "entries ") << "no outbox before the first event";
        store.outbox().Append("publisher", "{\"a\":1}");
        store.outbox().Append("progression", "{\"b\":2}");
        store.Commit();
        // Number 3 is committed before it is removed, so the file has seen it although the
        // reopened store finds only 1 and 2.
        const std::int64_t third = store.outbox().Append("publisher", "{\"c\":3}");
        store.Commit();
        store.outbox().Remove(third);
        store.Commit();
    }
    {
        SqliteKeyValueStore store(file);
        EXPECT_EQ(Rows(store), "1:publisher:{\"a\":1} 2:progression:{\"b\":2} ");
        // SQLite keeps sqlite_sequence for AUTOINCREMENT tables; it remembers the highest number
        // given even after the rows are gone.
        EXPECT_EQ(Tables(file), "analytics_outbox entries sqlite_sequence ");
        EXPECT_EQ(store.GetInt("GemsCount"), 3);
        store.outbox().Remove(1);
        store.outbox().Remove(2);
        store.Commit();
    }
    SqliteKeyValueStore store(file);
    EXPECT_EQ(Rows(store), "");
    // No rows are left to count from, so 4 can only follow from the remembered 3.
    EXPECT_EQ(store.outbox().Append("publisher", "{}"), 4) << "a number once given is never given again";
}

TEST(StoreOutbox, DeletingEveryEntryKeepsTheWaitingEvents) {
    TempFolder folder;
    {
        SqliteKeyValueStore store(folder / "store.db");
        store.outbox().Append("publisher", "{}");
        store.SetInt("GemsCount", 3);
        store.Commit();
        // Both the event and the entry are already committed here, so DeleteAll must clear entries
        // in the file without touching the outbox.
        store.DeleteAll();
        store.Commit();
    }
    SqliteKeyValueStore store(folder / "store.db");
    EXPECT_FALSE(store.HasKey("GemsCount"));
    EXPECT_EQ(Rows(store), "1:publisher:{} ");
}

}  // namespace
}  // namespace loom
