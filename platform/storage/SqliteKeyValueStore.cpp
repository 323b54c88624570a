// The SQLite save store: opening with checks, setting aside unusable files, and the per-frame commit.
#include "platform/storage/SqliteKeyValueStore.h"

#include <sqlite3.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace loom {
namespace {

namespace fs = std::filesystem;

// The one table. The numbers in `type` are StoredType's.
constexpr const char* kCreateTable =
    "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL, "
    "sval TEXT)";

// The outbox (StoreOutbox): AUTOINCREMENT, so sqlite_sequence keeps the highest number ever given and a
// delivered event's number is never given again. Made by the first commit that keeps an event, so a game
// that sends to no collector leaves its file's tables as they were.
constexpr const char* kCreateOutbox =
    "CREATE TABLE IF NOT EXISTS analytics_outbox (id INTEGER PRIMARY KEY AUTOINCREMENT, service TEXT NOT NULL, body TEXT "
    "NOT NULL)";

struct Column {
    const char* name;
    const char* type;
};
constexpr std::array<Column, 5> kColumns = {
    {{"key", "TEXT"}, {"type", "INTEGER"}, {"ival", "INTEGER"}, {"fval", "REAL"}, {"sval", "TEXT"}}};

constexpr std::array<const char*, 8> kStatementSql = {
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "INSERT INTO entries (key, type, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (key) DO UPDATE SET type = excluded.type, ival = excluded.ival, fval = excluded.fval, sval = excluded.sval",
    "DELETE FROM entries WHERE key = ?1",
    "DELETE FROM entries",
    "INSERT INTO analytics_outbox (id, service, body) VALUES (?1, ?2, ?3)",
    "DELETE FROM analytics_outbox WHERE id = ?1",
};

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// "<file>.corrupt-<stamp>", with "-2", "-3".. added if an earlier one from the same second is there:
// a set-aside file is never overwritten.
fs::path FreeAsideName(const fs::path& path) {
    fs::path base = WithSuffix(path, ".corrupt-" + UtcStamp());
    fs::path candidate = base;
    for (int n = 2; Exists(candidate) || Exists(WithSuffix(candidate, "-wal")); ++n)
        // Appended in two steps: "-" + std::to_string(n) trips GCC 12's -Wrestrict at -O3 (a false
        // positive inside the string's own insert).
        candidate = WithSuffix(WithSuffix(base, "-"), std::to_string(n));
    return candidate;
}

// The first column of the first row of sql as text; returns SQLite's code.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            out = text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            out.clear();
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

std::string_view ColumnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    if (!text) return {};
    return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))};
}

}  // namespace

SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path path, Sync sync, Journal journal)
    : path_(std::move(path)), sync_(sync), journal_(journal) {
    OpenOrRecover();
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    Commit();
    Close();
}

// Every outcome writes at most one log line: the good one none, each bad one its own.
void SqliteKeyValueStore::OpenOrRecover() {
    if (path_.empty()) {
        Log::Error("Store: no file to keep progress in; progress is kept in memory only");
        return;
    }
    std::error_code ec;
    if (fs::is_directory(path_, ec)) {  // never a store, and never to be renamed
        Log::Errorf("Store {} is a folder, not a file; progress is kept in memory only", path_.string());
        return;
    }
    ec.clear();
    if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
    if (ec) {
        retry_ = true;  // nothing there yet, so nothing a later save could wind back
        Log::Errorf("Store {}: cannot create its folder ({}); progress is kept in memory until it can be saved",
                    path_.string(), ec.message());
        return;
    }
    const bool existed = Exists(path_);
    std::string why = Open(true);
    if (why.empty()) return;
    bool loaded = loaded_;
    Close();
    if (failure_ == Failure::Damaged && existed) {
        ResetImage();
        Recover(why);
        return;
    }
    const Failure kind = failure_;
    if (kind == Failure::Passing && !loaded && existed) loaded = ReadUnchanging();
    failure_ = kind;
    KeepAsItIs(why, loaded || !existed);
}

// After a passing failure that stopped even the reading (SQLite needs to write its -shm file to read a
// database in WAL mode, which a full disk or a file-size limit forbids), the file is read once more as
// an unchanging file: no locks, no -shm, nothing written. Only when its write-ahead log is empty, since
// that way of reading ignores the log and would miss its frames.
bool SqliteKeyValueStore::ReadUnchanging() {
    std::error_code ec;
    const fs::path wal = WithSuffix(path_, "-wal");
    if (Exists(wal) && (fs::file_size(wal, ec) > 0 || ec)) return false;
    std::string uri = "file:";
    for (char c : path_.string()) {
        if (c == '%' || c == '?' || c == '#') uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else uri += c;
    }
    uri += "?immutable=1";
    ResetImage();
    bool ok = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
              CheckIntegrity().empty() && CheckSchema().empty() &&
              (freshFile_ || (LoadEntries().empty() && LoadOutbox().empty()));
    Close();
    if (!ok) ResetImage();
    return ok;
}

// The file stays exactly as it is. `readable`: the image holds what the file holds (or there is no file),
// so saving later cannot wind anything back.
void SqliteKeyValueStore::KeepAsItIs(const std::string& why, bool readable) {
    const std::string file = path_.string();
    if (failure_ == Failure::Foreign) {
        ResetImage();
        Log::Errorf("Store {} is not a save store of this game ({}); it is left as it is and progress is kept in "
                    "memory only", file, why);
        return;
    }
    if (!readable) {
        ResetImage();
        Log::Errorf("Store {} cannot be read ({}); it is left as it is and progress is kept in memory only", file, why);
        return;
    }
    retry_ = true;
    Log::Errorf("Store {} cannot be opened for saving ({}); it is left as it is, the game plays from what it holds "
                "and tries to save again later", file, why);
}

void SqliteKeyValueStore::Recover(const std::string& why) {
    const std::string file = path_.string();
    if (std::string failed = SetAside(); !failed.empty()) {
        Log::Errorf("Store {} is damaged ({}) and could not be set aside ({}); progress is kept in memory only",
                    file, why, failed);
        return;
    }
    if (std::string again = Open(true); !again.empty()) {
        Close();
        ResetImage();
        retry_ = failure_ == Failure::Passing;
        Log::Errorf("Store {} is damaged ({}); set aside as {}, but a fresh file failed too ({}); progress is "
                    "kept in memory",
                    file, why, setAsidePath_.string(), again);
        return;
    }
    Log::Errorf("Store {} is damaged ({}); set aside as {}, starting from defaults", file, why,
                setAsidePath_.string());
}

// The retry after a passing failure: the image already holds what the file holds, so the file is only
// checked and made ready to write, not read again.
bool SqliteKeyValueStore::Reopen() {
    if (Open(false).empty()) {
        retry_ = false;
        return true;
    }
    Close();
    return false;
}

std::string SqliteKeyValueStore::Fail(Failure kind, std::string why) {
    failure_ = kind;
    return why;
}

// SQLite's verdict on a step, by its code: only "not a database" and "corrupt" mean a damaged file.
std::string SqliteKeyValueStore::FailCode(int code) {
    const int primary = code & 0xff;
    const Failure kind = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Failure::Damaged : Failure::Passing;
    return Fail(kind, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
}

// Everything that only reads comes first: a file that turns out not to be ours must leave exactly as it
// came, so nothing is written (journal mode, table) until it has passed, and no checkpoint on close may
// fold or delete its write-ahead log meanwhile.
std::string SqliteKeyValueStore::Open(bool load) {
    failure_ = Failure::None;
    skippedRows_ = 0;
    loaded_ = false;
    if (std::string why = CheckHeader(); !why.empty()) return why;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return FailCode(rc);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::string why = CheckIntegrity();
    if (why.empty()) why = CheckSchema();
    if (why.empty() && load && !freshFile_) why = LoadEntries();
    if (why.empty() && load && !freshFile_) why = LoadOutbox();
    loaded_ = why.empty();  // the image holds the whole file (a fresh one holds nothing)
    if (why.empty()) why = Configure();
    if (why.empty() && freshFile_) why = CreateTable();
    if (why.empty()) why = PrepareStatements();
    if (why.empty()) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (why.empty() && skippedRows_ > 0)
        Log::Warningf("Store {}: {} entries of a newer build are kept as they are, unread", path_.string(),
                      skippedRows_);
    return why;
}

// Anything that does not start like an SQLite file is refused before SQLite sees it: SQLite would treat
// a -wal beside it as its own and could delete it on close.
std::string SqliteKeyValueStore::CheckHeader() {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path_, ec);
    if (ec || size == 0) return {};  // absent or empty: SQLite makes a new database (or reports why not)
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its terminating zero
    char head[sizeof kMagic] = {};
    std::ifstream in(path_, std::ios::binary);
    if (!in) return Fail(Failure::Passing, "cannot read the file");
    in.read(head, sizeof head);
    if (size >= 100 && in && std::memcmp(head, kMagic, sizeof kMagic) == 0) return {};
    if (in.bad()) return Fail(Failure::Passing, "cannot read the file");
    return Fail(Failure::Damaged, "file is not a database");
}

std::string SqliteKeyValueStore::Configure() {
    std::string mode;
    const bool wal = journal_ == Journal::Wal;
    const char* pragma = wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=MEMORY";
    if (int rc = QueryText(db_, pragma, mode); rc != SQLITE_OK) return FailCode(rc);
    if (wal && mode != "wal")  // e.g. a file system without shared memory; the rollback journal is still safe
        Log::Warningf("Store {}: runs with journal mode {} instead of wal", path_.string(), mode);
    std::string ignored;
    int rc = QueryText(db_, sync_ == Sync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL", ignored);
    return rc == SQLITE_OK ? std::string() : FailCode(rc);
}

std::string SqliteKeyValueStore::CheckIntegrity() {
    std::string verdict;
    if (int rc = QueryText(db_, "PRAGMA quick_check", verdict); rc != SQLITE_OK) return FailCode(rc);
    if (verdict == "ok") return {};
    for (char& c : verdict)
        if (c == '\n') c = ';';  // its report spans lines; the log line must not
    return Fail(Failure::Damaged, "failed quick_check: " + verdict);
}

// Ours is a table `entries` with at least our five columns; a newer build may have added columns (their
// values are kept) or tables. Anything else is some other program's database.
std::string SqliteKeyValueStore::CheckSchema() {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT name, type, pk FROM pragma_table_info('entries')", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return FailCode(rc);
    std::size_t n = 0, matched = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        ++n;
        for (std::size_t i = 0; i < kColumns.size(); ++i)
            if (ColumnText(stmt, 0) == kColumns[i].name && ColumnText(stmt, 1) == kColumns[i].type &&
                (sqlite3_column_int(stmt, 2) == 1) == (i == 0))
                ++matched;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return FailCode(rc);
    freshFile_ = n == 0;
    if (!freshFile_)
        return matched == kColumns.size()
                   ? std::string()
                   : Fail(Failure::Foreign, "its table entries lacks the columns key, type, ival, fval and sval");

    std::string tables;
    rc = QueryText(db_, "SELECT count(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite!_%' ESCAPE '!'", tables);
    if (rc != SQLITE_OK) return FailCode(rc);
    return tables == "0" ? std::string() : Fail(Failure::Foreign, "it has other tables and no table entries");
}

std::string SqliteKeyValueStore::CreateTable() {
    int rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? std::string() : FailCode(rc);
}

// Inside the commit's transaction, so the table and its first rows arrive together.
bool SqliteKeyValueStore::EnsureOutbox() {
    if (statements_[OutboxInsert]) return true;
    if (sqlite3_exec(db_, kCreateOutbox, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    for (Statement st : {OutboxInsert, OutboxDelete})
        if (sqlite3_prepare_v3(db_, kStatementSql[static_cast<std::size_t>(st)], -1, SQLITE_PREPARE_PERSISTENT,
                               &statements_[st], nullptr) != SQLITE_OK)
            return false;
    return true;
}

// The waiting events, oldest first, and the highest number ever given. A row this build cannot read (a
// number or a text of the wrong kind) stays in the file as it is, unsent.
std::string SqliteKeyValueStore::LoadOutbox() {
    std::string present;
    int rc = QueryText(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'analytics_outbox'",
                       present);
    if (rc != SQLITE_OK) return FailCode(rc);
    if (present == "0") return {};
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT id, service, body FROM analytics_outbox ORDER BY id", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return FailCode(rc);
    int unreadable = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (sqlite3_column_type(stmt, 0) == SQLITE_INTEGER && sqlite3_column_type(stmt, 1) == SQLITE_TEXT &&
            sqlite3_column_type(stmt, 2) == SQLITE_TEXT)
            PendingOutbox().Load(sqlite3_column_int64(stmt, 0), std::string(ColumnText(stmt, 1)),
                                 std::string(ColumnText(stmt, 2)));
        else
            ++unreadable;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return FailCode(rc);
    std::string highest;
    rc = QueryText(db_, "SELECT seq FROM sqlite_sequence WHERE name = 'analytics_outbox'", highest);
    if (rc != SQLITE_OK) return FailCode(rc);
    if (!highest.empty()) PendingOutbox().LoadHighest(std::strtoll(highest.c_str(), nullptr, 10));
    if (unreadable > 0)
        Log::Warningf("Store {}: {} waiting analytics events cannot be read; they are kept as they are, unsent",
                      path_.string(), unreadable);
    return {};
}

// A row this build cannot read whole (a type it does not know, a value of the wrong kind) is skipped:
// its key reads as absent and the row stays in the file as it is.
std::string SqliteKeyValueStore::LoadEntries() {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, ival, fval, sval FROM entries", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return FailCode(rc);
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        StoredValue value;
        value.type = static_cast<StoredType>(sqlite3_column_int64(stmt, 1));
        const bool keyIsText = sqlite3_column_type(stmt, 0) == SQLITE_TEXT;
        const bool typeIsInt = sqlite3_column_type(stmt, 1) == SQLITE_INTEGER;
        bool readable = keyIsText && typeIsInt;
        if (readable && value.type == StoredType::Int && sqlite3_column_type(stmt, 2) == SQLITE_INTEGER) {
            value.intValue = sqlite3_column_int64(stmt, 2);
        } else if (readable && value.type == StoredType::Float && sqlite3_column_type(stmt, 3) == SQLITE_FLOAT) {
            // A double beyond float's range is read as the nearest float, not as an infinity.
            const double d = sqlite3_column_double(stmt, 3);
            constexpr double kMax = std::numeric_limits<float>::max();
            value.floatValue = static_cast<float>(d > kMax ? kMax : d < -kMax ? -kMax : d);
        } else if (readable && value.type == StoredType::String && sqlite3_column_type(stmt, 4) == SQLITE_TEXT) {
            value.stringValue = ColumnText(stmt, 4);
        } else {
            readable = false;
        }
        if (readable) Table().Load(ColumnText(stmt, 0), std::move(value));
        else ++skippedRows_;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? std::string() : FailCode(rc);
}

std::string SqliteKeyValueStore::PrepareStatements() {
    for (int i = 0; i < OutboxInsert; ++i) {  // the outbox's own wait for its table (EnsureOutbox)
        int rc = sqlite3_prepare_v3(db_, kStatementSql[static_cast<std::size_t>(i)], -1, SQLITE_PREPARE_PERSISTENT,
                                    &statements_[i], nullptr);
        if (rc != SQLITE_OK) return FailCode(rc);
    }
    return {};
}

// Moves the file and its companions aside, main file first; all must move or the fresh file would meet
// the old write-ahead log.
std::string SqliteKeyValueStore::SetAside() {
    setAsidePath_ = FreeAsideName(path_);
    for (std::string_view companion : {"", "-wal", "-shm"}) {
        fs::path from = WithSuffix(path_, companion);
        if (!Exists(from)) continue;
        std::error_code ec;
        fs::rename(from, WithSuffix(setAsidePath_, companion), ec);
        if (ec) return "renaming " + from.string() + ": " + ec.message();
    }
    return {};
}

void SqliteKeyValueStore::ResetImage() {
    Table().Reset();
    PendingOutbox().Reset();
}

void SqliteKeyValueStore::Close() {
    for (sqlite3_stmt*& stmt : statements_) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqliteKeyValueStore::Persist(const StoreTable& pending) {
    // Memory only: nothing is durable, so the changes stay counted as unsaved. After a passing failure
    // each commit tries the file again.
    const bool reopened = !db_;
    if (!db_ && !(retry_ && Reopen())) return false;
    bool ok = Run(Begin) && (!pending.ErasedAll() || Run(DeleteEvery)) &&
              pending.ForEachChange([this](std::string_view key, const StoredValue* value) {
                  return value ? WriteEntry(key, *value) : DeleteEntry(key);
              }) &&
              WriteOutbox() && Run(End);
    if (!ok) {
        ReportSaveFailure();
        if (!sqlite3_get_autocommit(db_)) Run(Rollback);
        // A rolled-back commit may have taken the outbox's new table with it: its statements are made
        // again, with the table, by the next commit that writes the outbox.
        for (Statement st : {OutboxInsert, OutboxDelete}) {
            sqlite3_finalize(statements_[st]);
            statements_[st] = nullptr;
        }
        // A write-ahead log that has reached a file-size limit stays full until its frames are folded into
        // the database; folding them (and emptying the log) lets the next frame's save fit again.
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        return false;
    }
    if (saveFailing_ || reopened) Log::Infof("Store {}: saving again", path_.string());
    saveFailing_ = false;
    return true;
}

bool SqliteKeyValueStore::Run(Statement statement) {
    sqlite3_stmt* stmt = statements_[statement];
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
}

bool SqliteKeyValueStore::WriteEntry(std::string_view key, const StoredValue& value) {
    sqlite3_stmt* stmt = statements_[Upsert];
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(stmt, 2, static_cast<int>(value.type));
    sqlite3_bind_null(stmt, 3);
    sqlite3_bind_null(stmt, 4);
    sqlite3_bind_null(stmt, 5);
    if (value.type == StoredType::Int) sqlite3_bind_int64(stmt, 3, value.intValue);
    if (value.type == StoredType::Float) sqlite3_bind_double(stmt, 4, static_cast<double>(value.floatValue));
    if (value.type == StoredType::String)
        sqlite3_bind_text(stmt, 5, value.stringValue.data(), static_cast<int>(value.stringValue.size()), SQLITE_STATIC);
    return Run(Upsert);
}

bool SqliteKeyValueStore::WriteOutbox() {
    const StoreOutbox& outbox = PendingOutbox();
    if (!outbox.HasChanges()) return true;
    if (!EnsureOutbox()) return false;
    for (std::int64_t sequence : outbox.PendingDeletes()) {
        sqlite3_bind_int64(statements_[OutboxDelete], 1, sequence);
        if (!Run(OutboxDelete)) return false;
    }
    for (std::int64_t sequence : outbox.PendingInserts()) {
        const OutboxRow& row = outbox.rows().at(sequence);
        sqlite3_stmt* stmt = statements_[OutboxInsert];
        sqlite3_bind_int64(stmt, 1, sequence);
        sqlite3_bind_text(stmt, 2, row.service.data(), static_cast<int>(row.service.size()), SQLITE_STATIC);
        sqlite3_bind_text(stmt, 3, row.body.data(), static_cast<int>(row.body.size()), SQLITE_STATIC);
        if (!Run(OutboxInsert)) return false;
    }
    return true;
}

bool SqliteKeyValueStore::DeleteEntry(std::string_view key) {
    sqlite3_stmt* stmt = statements_[DeleteOne];
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return Run(DeleteOne);
}

void SqliteKeyValueStore::ReportSaveFailure() {
    if (!saveFailing_)
        Log::Errorf("Store {}: could not save ({}); keeping the changes and trying again next frame", path_.string(),
                    sqlite3_errmsg(db_));
    saveFailing_ = true;
}

}  // namespace loom
