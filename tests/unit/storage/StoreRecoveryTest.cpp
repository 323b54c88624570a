// An unusable store file is set aside, never deleted: renamed with its companions, reported in one log
// line that names the file and what was wrong, and the game starts from defaults in a fresh file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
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
    {"OtherTable", [](const fs::path& f) { MakeDatabase(f, "CREATE TABLE players (name TEXT); INSERT INTO players VALUES ('a')"); },
     "wrong schema"},
    {"OtherTableWithLog",
     [](const fs::path& f) { MakeDatabaseWithLog(f, "CREATE TABLE players (name TEXT); INSERT INTO players VALUES ('a')"); },
     "wrong schema"},
    {"EntriesWithOtherColumns",
     [](const fs::path& f) { MakeDatabase(f, "CREATE TABLE entries (key TEXT PRIMARY KEY, value INTEGER)"); },
     "wrong schema"},
    {"UnknownValueType",
     [](const fs::path& f) {
         MakeDatabase(f,
                      "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, "
                      "fval REAL, sval TEXT); INSERT INTO entries VALUES ('GemsCount', 9, 1, NULL, NULL)");
     },
     "GemsCount"},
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
