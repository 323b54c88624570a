// The SQLite save store: opening with checks, setting aside unusable files, and the per-frame commit.
#include "platform/storage/SqliteKeyValueStore.h"

#include <sqlite3.h>

#include <array>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace loom {
namespace {

namespace fs = std::filesystem;

// The one table. The numbers in `type` are StoredType's.
constexpr const char* kCreateTable =
    "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL, "
    "sval TEXT)";

struct Column {
    const char* name;
    const char* type;
};
constexpr std::array<Column, 5> kColumns = {
    {{"key", "TEXT"}, {"type", "INTEGER"}, {"ival", "INTEGER"}, {"fval", "REAL"}, {"sval", "TEXT"}}};

constexpr std::array<const char*, 6> kStatementSql = {
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "INSERT INTO entries (key, type, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (key) DO UPDATE SET type = excluded.type, ival = excluded.ival, fval = excluded.fval, sval = excluded.sval",
    "DELETE FROM entries WHERE key = ?1",
    "DELETE FROM entries",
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
        candidate = WithSuffix(base, "-" + std::to_string(n));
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

SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path path, Sync sync)
    : path_(std::move(path)), sync_(sync) {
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
    if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
    if (ec) {
        Log::Errorf("Store {}: cannot create its folder ({}); progress is kept in memory only", path_.string(),
                    ec.message());
        return;
    }
    if (std::string why = Open(); !why.empty()) {
        Close();
        Recover(why);
    }
}

void SqliteKeyValueStore::Recover(const std::string& why) {
    const std::string file = path_.string();
    // A file another process holds locked is busy, not broken; and with no file there is nothing to move.
    if (lastOpenCode_ == SQLITE_BUSY || lastOpenCode_ == SQLITE_LOCKED || !Exists(path_)) {
        Log::Errorf("Store {} cannot be opened ({}); progress is kept in memory only", file, why);
        return;
    }
    if (std::string failed = SetAside(); !failed.empty()) {
        Log::Errorf("Store {} is unusable ({}) and could not be set aside ({}); progress is kept in memory only",
                    file, why, failed);
        return;
    }
    if (std::string again = Open(); !again.empty()) {
        Close();
        Log::Errorf("Store {} is unusable ({}); set aside as {}, but a fresh file failed too ({}); progress is "
                    "kept in memory only",
                    file, why, setAsidePath_.string(), again);
        return;
    }
    Log::Errorf("Store {} is unusable ({}); set aside as {}, starting from defaults", file, why,
                setAsidePath_.string());
}

// Everything that only reads comes first: a file that turns out not to be ours must leave exactly as it
// came, so nothing is written (journal mode, table) until it has passed, and no checkpoint on close may
// fold or delete its write-ahead log meanwhile.
std::string SqliteKeyValueStore::Open() {
    if (std::string why = CheckHeader(); !why.empty()) return why;
    lastOpenCode_ = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (lastOpenCode_ != SQLITE_OK) return db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(lastOpenCode_);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::string why = CheckIntegrity();
    if (why.empty()) why = CheckSchema();
    if (why.empty() && !freshFile_) why = LoadEntries();
    if (why.empty()) why = Configure();
    if (why.empty() && freshFile_) why = CreateTable();
    if (why.empty()) why = PrepareStatements();
    if (why.empty()) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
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
    in.read(head, sizeof head);
    if (size >= 100 && in && std::memcmp(head, kMagic, sizeof kMagic) == 0) return {};
    lastOpenCode_ = SQLITE_NOTADB;
    return "file is not a database";
}

std::string SqliteKeyValueStore::Configure() {
    std::string mode;
    lastOpenCode_ = QueryText(db_, "PRAGMA journal_mode=WAL", mode);
    if (lastOpenCode_ != SQLITE_OK) return sqlite3_errmsg(db_);
    if (mode != "wal")  // e.g. a file system without shared memory; the rollback journal is still safe
        Log::Warningf("Store {}: runs with journal mode {} instead of wal", path_.string(), mode);
    std::string ignored;
    lastOpenCode_ = QueryText(db_, sync_ == Sync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL",
                              ignored);
    return lastOpenCode_ == SQLITE_OK ? std::string() : sqlite3_errmsg(db_);
}

std::string SqliteKeyValueStore::CheckIntegrity() {
    std::string verdict;
    lastOpenCode_ = QueryText(db_, "PRAGMA quick_check", verdict);
    if (lastOpenCode_ != SQLITE_OK) return sqlite3_errmsg(db_);
    if (verdict == "ok") return {};
    for (char& c : verdict)
        if (c == '\n') c = ';';  // its report spans lines; the log line must not
    return "failed quick_check: " + verdict;
}

std::string SqliteKeyValueStore::CheckSchema() {
    sqlite3_stmt* stmt = nullptr;
    lastOpenCode_ = sqlite3_prepare_v2(db_, "SELECT name, type, pk FROM pragma_table_info('entries')", -1, &stmt,
                                       nullptr);
    if (lastOpenCode_ != SQLITE_OK) return sqlite3_errmsg(db_);
    std::size_t n = 0;
    bool matches = true;
    while ((lastOpenCode_ = sqlite3_step(stmt)) == SQLITE_ROW) {
        matches = matches && n < kColumns.size() && ColumnText(stmt, 0) == kColumns[n].name &&
                  ColumnText(stmt, 1) == kColumns[n].type && sqlite3_column_int(stmt, 2) == (n == 0 ? 1 : 0);
        ++n;
    }
    sqlite3_finalize(stmt);
    if (lastOpenCode_ != SQLITE_DONE) return sqlite3_errmsg(db_);
    lastOpenCode_ = SQLITE_OK;
    freshFile_ = n == 0;
    if (!freshFile_)
        return matches && n == kColumns.size() ? std::string() : "wrong schema: table entries has other columns";

    std::string tables;
    lastOpenCode_ = QueryText(db_, "SELECT count(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite!_%' ESCAPE '!'",
                              tables);
    if (lastOpenCode_ != SQLITE_OK) return sqlite3_errmsg(db_);
    return tables == "0" ? std::string() : "wrong schema: no table entries but other tables";
}

std::string SqliteKeyValueStore::CreateTable() {
    lastOpenCode_ = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
    return lastOpenCode_ == SQLITE_OK ? std::string() : sqlite3_errmsg(db_);
}

std::string SqliteKeyValueStore::LoadEntries() {
    sqlite3_stmt* stmt = nullptr;
    lastOpenCode_ = sqlite3_prepare_v2(db_, "SELECT key, type, ival, fval, sval FROM entries", -1, &stmt, nullptr);
    if (lastOpenCode_ != SQLITE_OK) return sqlite3_errmsg(db_);
    std::string why;
    while (why.empty() && (lastOpenCode_ = sqlite3_step(stmt)) == SQLITE_ROW) {
        StoredValue value;
        int type = sqlite3_column_int(stmt, 1);
        value.type = static_cast<StoredType>(type);
        if (value.type == StoredType::Int) value.intValue = sqlite3_column_int(stmt, 2);
        else if (value.type == StoredType::Float) value.floatValue = static_cast<float>(sqlite3_column_double(stmt, 3));
        else if (value.type == StoredType::String) value.stringValue = ColumnText(stmt, 4);
        else why = "wrong schema: key \"" + std::string(ColumnText(stmt, 0)) + "\" has type " + std::to_string(type);
        if (why.empty()) Table().Load(ColumnText(stmt, 0), std::move(value));
    }
    if (why.empty() && lastOpenCode_ != SQLITE_DONE) why = sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    lastOpenCode_ = why.empty() ? SQLITE_OK : lastOpenCode_;
    return why;
}

std::string SqliteKeyValueStore::PrepareStatements() {
    for (int i = 0; i < StatementCount; ++i) {
        lastOpenCode_ = sqlite3_prepare_v3(db_, kStatementSql[static_cast<std::size_t>(i)], -1,
                                           SQLITE_PREPARE_PERSISTENT, &statements_[i], nullptr);
        if (lastOpenCode_ != SQLITE_OK) return sqlite3_errmsg(db_);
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

void SqliteKeyValueStore::Close() {
    for (sqlite3_stmt*& stmt : statements_) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
    Table().Reset();
}

bool SqliteKeyValueStore::Persist(const StoreTable& pending) {
    if (!db_) return true;  // memory only
    bool ok = Run(Begin) && (!pending.ErasedAll() || Run(DeleteEvery)) &&
              pending.ForEachChange([this](std::string_view key, const StoredValue* value) {
                  return value ? WriteEntry(key, *value) : DeleteEntry(key);
              }) &&
              Run(End);
    if (!ok) {
        ReportSaveFailure();
        if (!sqlite3_get_autocommit(db_)) Run(Rollback);
        return false;
    }
    if (saveFailing_) Log::Infof("Store {}: saving again", path_.string());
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
    if (value.type == StoredType::Int) sqlite3_bind_int(stmt, 3, value.intValue);
    if (value.type == StoredType::Float) sqlite3_bind_double(stmt, 4, static_cast<double>(value.floatValue));
    if (value.type == StoredType::String)
        sqlite3_bind_text(stmt, 5, value.stringValue.data(), static_cast<int>(value.stringValue.size()), SQLITE_STATIC);
    return Run(Upsert);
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
