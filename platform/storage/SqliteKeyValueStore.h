// The desktop save store: one SQLite file, loaded whole into memory at open, written once per frame.
//
// Durability: the file runs in WAL mode with synchronous=NORMAL. A commit appends the frame's changes to
// the write-ahead log with write() before it returns, so they sit in the operating system's page cache
// and survive the process being killed at any moment (SIGKILL, a crash, the phone's task killer); the next
// open replays every complete commit in the log and ignores a half-written one. Only a power cut or a
// kernel crash can lose the last few frames, and even then the file stays consistent. synchronous=FULL
// would close that gap with an fsync per frame that wrote anything, which costs far more than the frame
// can spare on flash storage; Sync::Full is there for tools that want it.
//
// A file that cannot be opened, is not a database, fails its quick check or holds other tables is never
// deleted: it is renamed to "<file>.corrupt-<UTC time>" (its -wal and -shm files move with it, keeping
// the names SQLite expects), one log line says which file and what was wrong, and the game starts from
// defaults in a fresh file. If no file can be used at all the store keeps progress in memory only, again
// with one log line, so the game always runs.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/storage/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace loom {

class SqliteKeyValueStore : public KeyValueStore {
public:
    enum class Sync { Normal, Full };

    // Opens (or creates, folders included) the store at path; see above for what happens when it can't.
    explicit SqliteKeyValueStore(std::filesystem::path path, Sync sync = Sync::Normal);
    // Commits what is still pending (writes made after the last frame, e.g. on quit), then closes.
    ~SqliteKeyValueStore() override;

    // False when the store fell back to memory.
    bool IsPersistent() const { return db_ != nullptr; }
    const std::filesystem::path& Path() const { return path_; }
    // Where an unusable file found at open was moved to; empty when none was.
    const std::filesystem::path& SetAsidePath() const { return setAsidePath_; }

protected:
    bool Persist(const StoreTable& pending) override;

private:
    enum Statement { Begin, End, Rollback, Upsert, DeleteOne, DeleteEvery, StatementCount };

    void OpenOrRecover();
    void Recover(const std::string& why);  // after a failed Open: set the file aside and start afresh
    // Each returns an empty string on success, else what was wrong, worded for the log line.
    std::string Open();
    std::string CheckHeader();
    std::string CheckIntegrity();
    std::string CheckSchema();
    std::string LoadEntries();
    std::string Configure();
    std::string CreateTable();
    std::string PrepareStatements();
    std::string SetAside();
    void Close();

    bool Run(Statement statement);
    bool WriteEntry(std::string_view key, const StoredValue& value);
    bool DeleteEntry(std::string_view key);
    void ReportSaveFailure();

    std::filesystem::path path_;
    std::filesystem::path setAsidePath_;
    Sync sync_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statements_[StatementCount] = {};
    int lastOpenCode_ = 0;      // SQLite's code for the last failed open step
    bool freshFile_ = false;    // the file has no tables yet: create ours
    bool saveFailing_ = false;  // a commit failed and no commit has succeeded since: log only once
};

}  // namespace loom
