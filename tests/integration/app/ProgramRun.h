// Running the built program from a test: its exit status and everything it printed, a fresh folder per
// test, and the rows of an SQLite store file as text (so a test can say the store holds afterwards
// exactly what it held before).
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

extern char** environ;

namespace loomline::testing {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;
};

inline Outcome RunCommand(const std::string& command) {
    Outcome o;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return o;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) o.out += buffer;
    int raw = pclose(pipe);
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return o;
}

inline Outcome RunProgram(const std::string& args) { return RunCommand(std::string(LOOM_EXE) + " " + args); }

// Starts the program with these arguments, its output thrown away, without waiting for it; the child's
// id, or 0 when it could not be started. The caller ends it (kill, waitpid).
inline pid_t StartProgram(const std::vector<std::string>& args) {
    const std::string exe = LOOM_EXE;
    std::vector<char*> argv = {const_cast<char*>(exe.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    if (posix_spawn(&child, exe.c_str(), &quiet, nullptr, argv.data(), environ) != 0) child = 0;
    posix_spawn_file_actions_destroy(&quiet);
    return child;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// How many times `needle` stands in `text`.
inline std::size_t Occurrences(const std::string& text, const std::string& needle) {
    std::size_t n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

// A tap in an input script, at pixels from the bottom-left corner: finger 7 down in one frame, up in the
// next.
inline std::string Tap(int x, int y) {
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    return "touch 7 began " + at + "\ntouch 7 ended " + at + "\n";
}

// Runs sql on the SQLite file at path (created if needed); empty on success, else SQLite's message.
inline std::string RunSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string error;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) error = "cannot open";
    char* message = nullptr;
    if (error.empty() && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
        error = message ? message : "failed";
    sqlite3_free(message);
    sqlite3_close(db);
    return error;
}

// The rows `query` selects, one line each with the columns joined by '|' (NULL shown as "NULL").
inline std::string Rows(const std::string& path, const std::string& query) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "<cannot open>";
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &stmt, nullptr) != SQLITE_OK) out = "<bad query>";
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            const unsigned char* t = sqlite3_column_text(stmt, c);
            out += (c ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "NULL");
        }
        out += "\n";
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

// The store's table as the program keeps it.
constexpr const char* kStoreSchema =
    "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT);";

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        LOOM_SKIP_WITHOUT_CHILD_PROCESSES();  // every test here runs the program
        std::string pattern = (fs::temp_directory_path() / "loom-program-XXXXXX").string();
        dir = mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    // Files in the test's folder whose names contain `part`.
    int FilesNamed(const std::string& part) const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().find(part) != std::string::npos;
        return n;
    }
    fs::path dir;
};

}  // namespace loomline::testing
