// A damaged store file is set aside, never deleted: renamed with its companions, reported in one log
// line that names the file and what was wrong, and the game starts from defaults in a fresh file. A
// database that is not ours is left exactly as it is; rows a newer build wrote are read where they can
// be and kept untouched where they cannot.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/SqliteKeyValueStore.h"
#include "tests/unit/storage/TempFolder.h"

namespace loom {
namespace {

namespace fs = std::filesystem;

// Runs sql on a plain SQLite file (rollback journal, so no -wal is left behind).
void MakeDatabase(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A database in WAL mode whose last transaction is still only in its -wal, as a crash leaves it.
void MakeDatabaseWithLog(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
}

// A real store with enough keys to span several pages, then one page in the middle overwritten.
void MakeDamagedStore(const fs::path& file) {
    {
        SqliteKeyValueStore store(file);
        for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(40, 'v'));
    }
    std::string bytes = TempFolder::ReadBytes(file);
    ASSERT_GT(bytes.size(), 4u * 4096u);
    for (std::size_t i = 2 * 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(i * 37 % 251);
    TempFolder::WriteBytes(file, bytes);
}

struct BadFile {
    const char* name;
    void (*make)(const fs::path& file);
    const char* problem;  // part of what the log line says was wrong
};

const BadFile kBadFiles[] = {
    {"GarbageBytes",
     [](const fs::path& f) {
         std::string junk;
         for (int i = 0; i < 3000; ++i) junk.push_back(static_cast<char>(i * 131 % 256));
         TempFolder::WriteBytes(f, junk);
         TempFolder::WriteBytes(f.string() + "-wal", "stale log from the broken file");
     },
     "not a database"},
    {"DamagedPage", MakeDamagedStore, "quick_check"},
};
void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name; }

class StoreRecovery : public ::testing::TestWithParam<BadFile> {
protected:
    void SetUp() override {
        Log::SetConsole(Log::ConsoleMode::Silent);
        GetParam().make(File());
        original_ = TempFolder::ReadBytes(File());
        originalWal_ = TempFolder::ReadBytes(File().string() + "-wal");
        Log::ClearRecord();
    }
    fs::path File() const { return folder_ / "store.db"; }

    TempFolder folder_;
    std::string original_, originalWal_;
};

TEST_P(StoreRecovery, SetsTheFileAsideAndStartsFromDefaults) {
    fs::path aside;
    {
        SqliteKeyValueStore store(File());
        ASSERT_TRUE(store.IsPersistent());
        aside = store.SetAsidePath();
        EXPECT_EQ(store.GetInt("GemsCount", -1), -1);
        store.SetInt("GemsCount", 4);
    }
    ASSERT_EQ(Log::Record().size(), 1u);
    const std::string& line = Log::Record()[0].text;
    EXPECT_EQ(Log::Record()[0].level, LogLevel::Error);
    EXPECT_NE(line.find(File().string()), std::string::npos) << line;
    EXPECT_NE(line.find(aside.string()), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().problem), std::string::npos) << line;

    EXPECT_EQ(aside.parent_path(), folder_.Path());
    EXPECT_EQ(aside.filename().string().rfind("store.db.corrupt-", 0), 0u) << aside;
    EXPECT_TRUE(TempFolder::ReadBytes(aside) == original_) << "the set-aside file lost its bytes";
    EXPECT_TRUE(TempFolder::ReadBytes(aside.string() + "-wal") == originalWal_) << "the -wal did not move along";

    EXPECT_EQ(SqliteKeyValueStore(File()).GetInt("GemsCount"), 4);  // the fresh file works
    EXPECT_EQ(Log::Record().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(BadFiles, StoreRecovery, ::testing::ValuesIn(kBadFiles),
                         [](const auto& param) { return std::string(param.param.name); });

// Another program's database (or one whose `entries` table is not ours): no rename, no write, memory only.
const BadFile kForeignFiles[] = {
    {"OtherTable", [](const fs::path& f) { MakeDatabase(f, "CREATE TABLE players (name TEXT); INSERT INTO players VALUES ('a')"); },
     "no table entries"},
    {"OtherTableWithLog",
     [](const fs::path& f) { MakeDatabaseWithLog(f, "CREATE TABLE players (name TEXT); INSERT INTO players VALUES ('a')"); },
     "no table entries"},
    {"EntriesWithOtherColumns",
     [](const fs::path& f) { MakeDatabase(f, "CREATE TABLE entries (key TEXT PRIMARY KEY, value INTEGER)"); },
     "lacks the columns"},
};

class ForeignStore : public StoreRecovery {};

TEST_P(ForeignStore, IsLeftAsItIsAndProgressStaysInMemory) {
    {
        SqliteKeyValueStore store(File());
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_FALSE(store.WillRetry());
        EXPECT_TRUE(store.SetAsidePath().empty());
        store.SetInt("GemsCount", 4);
        store.Commit();
        EXPECT_EQ(store.GetInt("GemsCount"), 4);
        EXPECT_EQ(store.UnsavedChangeCount(), 1u);  // not saved, and counted so the program can say so
    }
    ASSERT_EQ(Log::Record().size(), 1u);
    const std::string& line = Log::Record()[0].text;
    EXPECT_NE(line.find(File().string()), std::string::npos) << line;
    EXPECT_NE(line.find("left as it is"), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().problem), std::string::npos) << line;
    EXPECT_TRUE(TempFolder::ReadBytes(File()) == original_) << "the file was changed";
    EXPECT_TRUE(TempFolder::ReadBytes(File().string() + "-wal") == originalWal_) << "the -wal was changed";
    for (const auto& entry : fs::directory_iterator(folder_.Path()))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(NotOurs, ForeignStore, ::testing::ValuesIn(kForeignFiles),
                         [](const auto& param) { return std::string(param.param.name); });

// What a newer build may leave: a value type this build does not know, a value of the wrong kind, an
// extra column, an extra table, a 64-bit number. Everything readable is read; nothing else is touched.
TEST(StoreFromANewerBuild, ReadsWhatItUnderstandsAndKeepsTheRest) {
    Log::SetConsole(Log::ConsoleMode::Silent);
    Log::ClearRecord();
    TempFolder folder;
    const fs::path file = folder / "store.db";
    MakeDatabase(file,
                 "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL, "
                 "sval TEXT, note TEXT DEFAULT 'new');"
                 "CREATE TABLE outbox (id INTEGER PRIMARY KEY, body TEXT);"
                 "INSERT INTO entries (key, type, ival, fval, sval, note) VALUES"
                 " ('GemsCount', 1, 12, NULL, NULL, 'kept'), ('Stats_MaxFinishedLevel', 1, 4294967291, NULL, NULL, 'x'),"
                 " ('Stats_PlayedGamesCount', 1, -4294967291, NULL, NULL, 'x'),"
                 " ('Stats_TotalPlayDuration', 2, NULL, 1e300, NULL, 'x'),"
                 " ('Skin', 9, 3, NULL, NULL, 'a newer type'), ('CoinsCount', 1, 'many', NULL, NULL, 'text in ival');");
    {
        SqliteKeyValueStore store(file);
        ASSERT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.SetAsidePath().empty());
        EXPECT_EQ(store.GetInt("GemsCount"), 12);
        EXPECT_EQ(store.GetInt("Stats_MaxFinishedLevel"), 2147483647);   // saturated, not cut to -5
        EXPECT_EQ(store.GetInt("Stats_PlayedGamesCount"), -2147483647 - 1);
        EXPECT_EQ(store.GetFloat("Stats_TotalPlayDuration"), std::numeric_limits<float>::max());
        EXPECT_FALSE(store.HasKey("Skin"));
        EXPECT_EQ(store.GetInt("CoinsCount", -1), -1);
        store.SetInt("GemsCount", 13);
    }
    ASSERT_EQ(Log::Record().size(), 1u);
    EXPECT_NE(Log::Record()[0].text.find("2 entries of a newer build"), std::string::npos) << Log::Record()[0].text;

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    auto text = [db](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return out;
    };
    EXPECT_EQ(text("SELECT ival || '/' || note FROM entries WHERE key = 'GemsCount'"), "13/kept");
    EXPECT_EQ(text("SELECT ival FROM entries WHERE key = 'Stats_MaxFinishedLevel'"), "4294967291");
    EXPECT_EQ(text("SELECT type || '/' || ival || '/' || note FROM entries WHERE key = 'Skin'"), "9/3/a newer type");
    EXPECT_EQ(text("SELECT ival FROM entries WHERE key = 'CoinsCount'"), "many");
    EXPECT_EQ(text("SELECT count(*) FROM outbox"), "0");
    sqlite3_close(db);
}

TEST(StoreRecoveryTwice, KeepsEveryEarlierSetAsideFile) {
    Log::SetConsole(Log::ConsoleMode::Silent);
    TempFolder folder;
    const fs::path file = folder / "store.db";
    TempFolder::WriteBytes(file, std::string(2048, 'a'));
    fs::path first = SqliteKeyValueStore(file).SetAsidePath();
    TempFolder::WriteBytes(file, std::string(2048, 'b'));
    fs::path second = SqliteKeyValueStore(file).SetAsidePath();

    EXPECT_NE(first, second);
    EXPECT_EQ(TempFolder::ReadBytes(first), std::string(2048, 'a'));
    EXPECT_EQ(TempFolder::ReadBytes(second), std::string(2048, 'b'));
}

}  // namespace
}  // namespace loom
