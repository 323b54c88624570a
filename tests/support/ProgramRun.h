// Running the built program from a test: its exit status and everything it printed (stdout and stderr
// together, as a person at a terminal sees them), or the program started in the background. Every test
// that runs loomline goes through here; the test program names it in LOOM_EXE (tests/CMakeLists.txt).
#pragma once

#include <gtest/gtest.h>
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
    int status = -1;  // the exit status; -1 when it did not start or did not exit by itself
    std::string out;

    // What it printed, line by line (without the line ends).
    std::vector<std::string> lines() const {
        std::vector<std::string> all;
        std::size_t from = 0;
        for (std::size_t end = out.find('\n'); end != std::string::npos; end = out.find('\n', from)) {
            all.push_back(out.substr(from, end - from));
            from = end + 1;
        }
        if (from < out.size()) all.push_back(out.substr(from));
        return all;
    }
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

}  // namespace loomline::testing
