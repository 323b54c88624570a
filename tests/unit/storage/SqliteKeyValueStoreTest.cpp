// The SQLite store's own promises: nothing reaches the file before a commit, an empty commit writes
// nothing, folders are made, and with no usable place the game still runs on memory.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>

#include "platform/core/Log.h"
#include "platform/storage/SqliteKeyValueStore.h"
#include "tests/unit/storage/TempFolder.h"

namespace loom {
namespace {

// Each test checks a store from outside: through a second store opened on the same path, through
// the size of the -wal companion, or through the log record. That record is shared by the whole
// program, so SetUp empties it and a test can count the lines its own stores caused. Many stores
// here are temporaries that open, answer one question and close within a single statement.
class SqliteStore : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(Log::ConsoleMode::Silent);
        Log::ClearRecord();
    }
    std::filesystem::path File() const { return folder_ / "store.db"; }
    // file_size throws when the file is missing, so call this only while a store that has written
    // is open: SQLite normally removes the -wal when the last connection closes.
    std::uintmax_t WalSize() const { return std::filesystem::file_size(File().string() + "-wal"); }

    // As a fixture member it outlives the stores local to a test body, so they close before their
    // folder is removed.
    TempFolder folder_;
};

TEST_F(SqliteStore, WritesReachTheFileOnlyAtCommit) {
    SqliteKeyValueStore writer(File());
    writer.SetInt("Stats_Highscore", 120);
    writer.SetString("s", "pending");
    // Asking writer would prove nothing, since a store also answers from its pending changes.
    EXPECT_FALSE(SqliteKeyValueStore(File()).HasKey("Stats_Highscore"));

    writer.Commit();
    SqliteKeyValueStore reader(File());
    EXPECT_EQ(reader.GetInt("Stats_Highscore"), 120);
    EXPECT_EQ(reader.GetString("s"), "pending");
    EXPECT_TRUE(Log::Record().empty());
}

TEST_F(SqliteStore, CommitWithNothingWrittenLeavesTheFileAlone) {
    SqliteKeyValueStore store(File());
    store.SetInt("GemsCount", 3);
    store.Commit();
    const std::uintmax_t afterWrite = WalSize();
    store.Commit();
    // Deleting a key that was never stored is no change either, so the next commit must append
    // nothing.
    store.DeleteKey("never stored");
    store.Commit();
    EXPECT_EQ(WalSize(), afterWrite);
    store.SetInt("GemsCount", 4);
    store.Commit();
    // The counter-check: a real change does grow the log, so the equal sizes above mean that
    // nothing was written.
    EXPECT_GT(WalSize(), afterWrite);
}

TEST_F(SqliteStore, ACommitThatCannotWriteKeepsItsChangesForTheNextFrame) {
    SqliteKeyValueStore store(File());
    sqlite3* other = nullptr;  // another program holding the file's write lock
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for its first write and let
    // the store's commit through.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    // Set and then deleted before any commit succeeds: the later change must win, so the retry may
    // not bring CoinsCount back.
    store.SetInt("CoinsCount", 30);
    store.DeleteKey("CoinsCount");
    store.SetInt("GemsCount", 2);
    store.Commit();
    store.Commit();
    EXPECT_EQ(store.GetInt("GemsCount"), 2);
    ASSERT_EQ(Log::Record().size(), 1u);  // one line for the whole streak of failed frames
    EXPECT_EQ(Log::Record()[0].level, LogLevel::Error);
    EXPECT_NE(Log::Record()[0].text.find(File().string()), std::string::npos);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Nothing is set again here; this commit has only what the failed ones kept.
    store.Commit();
    SqliteKeyValueStore reader(File());
    EXPECT_EQ(reader.GetInt("GemsCount"), 2);
    EXPECT_FALSE(reader.HasKey("CoinsCount"));
}

TEST_F(SqliteStore, ClosingCommitsWhatIsStillPending) {
    // The temporary dies at the end of this statement, so its destructor has to write the value
    // before the next line opens the file. 61.5 is exact in binary, which allows a plain equality
    // check.
    std::make_unique<SqliteKeyValueStore>(File())->SetFloat("Stats_TotalPlayDuration", 61.5f);
    EXPECT_EQ(SqliteKeyValueStore(File()).GetFloat("Stats_TotalPlayDuration"), 61.5f);
}

TEST_F(SqliteStore, MakesMissingFolders) {
    const std::filesystem::path file = folder_ / "data" / "loomline" / "store.db";
    {
        SqliteKeyValueStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        store.SetInt("CoinsCount", 9);
    }
    EXPECT_EQ(SqliteKeyValueStore(file).GetInt("CoinsCount"), 9);
}

TEST_F(SqliteStore, WithNoUsablePlaceKeepsProgressInMemory) {
    // A regular file where a folder is needed makes the open fail for every user, even root, whom
    // permission bits would not stop.
    TempFolder::WriteBytes(folder_ / "plain-file", "not a folder");
    const std::filesystem::path file = folder_ / "plain-file" / "store.db";
    SqliteKeyValueStore store(file);

    EXPECT_FALSE(store.IsPersistent());
    ASSERT_EQ(Log::Record().size(), 1u);
    EXPECT_EQ(Log::Record()[0].level, LogLevel::Error);
    EXPECT_NE(Log::Record()[0].text.find(file.string()), std::string::npos) << Log::Record()[0].text;
    store.SetInt("seed", 5);
    store.Commit();
    EXPECT_EQ(store.GetInt("seed"), 5);
    // Committing in memory adds no second line.
    EXPECT_EQ(Log::Record().size(), 1u);
}

}  // namespace
}  // namespace loom
