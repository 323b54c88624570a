// Linked into every test program: files the game writes to its data folder (the analytics event log)
// go to a fresh temporary folder, never into the source tree or the user's own data folder. The folder
// belongs to this run alone (named after the process), so it goes, with whatever the run wrote there,
// when the program exits: test runs leave nothing behind in the temporary directory.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/core/Application.h"

namespace {

// The folder's name: the process id, and in the browser build a random part too, where every test
// program under node has the same process id and they run side by side.
std::string FolderName() {
    std::string name = "loomline-test-" + std::to_string(getpid());
#ifdef __EMSCRIPTEN__
    name += "-" + std::to_string(std::random_device{}());
#endif
    return name;
}

class TestDataFolder {
public:
    TestDataFolder()
        : owner_(getpid()),
          dir_(std::filesystem::temp_directory_path() / FolderName()) {
        std::filesystem::create_directories(dir_);
        loom::Application::setDataPath(dir_.string());
    }
    // A forked child that exits normally must not take its parent's folder away.
    ~TestDataFolder() {
        if (getpid() != owner_) return;
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    pid_t owner_;
    std::filesystem::path dir_;
};

const TestDataFolder kDataFolder;

}  // namespace

#ifdef __EMSCRIPTEN__
// The browser build's test programs run under node, which has no child processes and no OpenAL
// loopback device. A test that reaches for either without skipping itself first (see
// tests/support/ChildProcess.h and Listening.h) is reported as skipped, in GoogleTest's words, which
// ctest reads, and its program ends there: each test runs in a program of its own under ctest.
namespace {
[[noreturn]] void SkipTest(const char* why) {
    std::printf("\n[  SKIPPED ] %s in the browser build\n", why);
    std::fflush(stdout);
    _exit(0);
}
}  // namespace

extern "C" {
FILE* __wrap_popen(const char*, const char*) { SkipTest("starts a child process"); }
int __wrap_system(const char*) { SkipTest("starts a child process"); }
pid_t __wrap_fork() { SkipTest("starts a child process"); }
// Every test that listens asks OpenAL for its loopback device by this name first (AudioDevice).
unsigned char __real_alcIsExtensionPresent(void* device, const char* name);
unsigned char __wrap_alcIsExtensionPresent(void* device, const char* name) {
    if (name && std::string_view(name) == "ALC_SOFT_loopback") SkipTest("listens through OpenAL's loopback device");
    return __real_alcIsExtensionPresent(device, name);
}
}
#endif
