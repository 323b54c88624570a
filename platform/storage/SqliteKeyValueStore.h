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
// Only a file that is really damaged is set aside: one that is not a database at all, or whose pages
// fail SQLite's quick check. It is never deleted: it is renamed to "<file>.corrupt-<UTC time>" (its -wal
// and -shm files move with it, keeping the names SQLite expects), one log line says which file and what
// was wrong, and the game starts from defaults in a fresh file.
//
// Every other failure leaves the file exactly as it is, with one log line:
//  - a passing one (disk full, a file-size limit, an I/O error, a read-only folder, a lock held by some
//    other program): the game plays from what it could read and tries to open the file again at each
//    later commit, so progress is saved once the cause goes away. When nothing could be read from a file
//    that is there, nothing is ever written to it: writing this session's defaults over it would wind the
//    player's progress back.
//  - a database that is not ours (no `entries` table with our columns, e.g. --store naming another
//    program's file): progress is kept in memory only.
// Beside the entries the file holds the outbox (StoreOutbox), written in the same transaction.
// Rows a newer build wrote are kept as they are: an entry of a type this build does not know is not
// loaded (one log line counts them) and not touched, and columns beyond ours keep their values.
// Changes that never reached the file stay counted in UnsavedChangeCount(), for the program to report.
//
// One running game uses a store at a time; StoreLock is how the program makes sure of it.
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
    // Wal: the write-ahead log described above. Memory: the journal stays in memory and the store is one
    // file at all times, for the browser, which copies that file to IndexedDB after each commit (a copy
    // taken beside a log would be a stale database).
    enum class Journal { Wal, Memory };

    // Opens (or creates, folders included) the store at path; see above for what happens when it can't.
    explicit SqliteKeyValueStore(std::filesystem::path path, Sync sync = Sync::Normal,
                                 Journal journal = Journal::Wal);
    // Commits what is still pending (writes made after the last frame, e.g. on quit), then closes.
    ~SqliteKeyValueStore() override;

    // False while the store keeps progress in memory (for now, or for good).
    bool IsPersistent() const { return db_ != nullptr; }
    // True while a passing failure keeps the file closed and a later commit will try it again.
    bool WillRetry() const { return retry_; }
    // Memory only for good: no file now and none to try again later.
    bool KeepsAcrossRestarts() const override { return db_ != nullptr || retry_; }
    const std::filesystem::path& Path() const { return path_; }
    // Where an unusable file found at open was moved to; empty when none was.
    const std::filesystem::path& SetAsidePath() const { return setAsidePath_; }

protected:
    bool Persist(const StoreTable& pending) override;

private:
    enum Statement { Begin, End, Rollback, Upsert, DeleteOne, DeleteEvery, OutboxInsert, OutboxDelete, StatementCount };
    // What a failed open step means for the file.
    enum class Failure { None, Damaged, Foreign, Passing };

    void OpenOrRecover();
    void Recover(const std::string& why);  // after a failed Open: set the file aside and start afresh
    void KeepAsItIs(const std::string& why, bool loaded);
    bool ReadUnchanging();                 // the last way to read a file that cannot be opened normally
    bool Reopen();                         // a passing failure's retry; true when the file is usable again
    // Each returns an empty string on success, else what was wrong, worded for the log line, with
    // failure_ saying what kind of problem it was. `load` reads the entries into the image.
    std::string Open(bool load);
    std::string Fail(Failure kind, std::string why);
    std::string FailCode(int code);
    std::string CheckHeader();
    std::string CheckIntegrity();
    std::string CheckSchema();
    std::string LoadEntries();
    std::string Configure();
    std::string CreateTable();
    bool EnsureOutbox();
    std::string LoadOutbox();
    std::string PrepareStatements();
    std::string SetAside();
    void Close();

    bool Run(Statement statement);
    bool WriteEntry(std::string_view key, const StoredValue& value);
    bool DeleteEntry(std::string_view key);
    bool WriteOutbox();
    void ResetImage();  // the entries and the outbox
    void ReportSaveFailure();

    std::filesystem::path path_;
    std::filesystem::path setAsidePath_;
    Sync sync_;
    Journal journal_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statements_[StatementCount] = {};
    Failure failure_ = Failure::None;
    bool freshFile_ = false;    // the file has no tables yet: create ours
    bool loaded_ = false;       // the last Open read every entry of the file
    bool retry_ = false;        // a passing failure: try the file again at the next commit
    int skippedRows_ = 0;       // entries of a newer build, left in the file as they are
    bool saveFailing_ = false;  // a commit failed and no commit has succeeded since: log only once
};

}  // namespace loom
