// Linked into every test program: files the game writes to its data folder (the analytics event log)
// go to a fresh temporary folder, never into the source tree or the user's own data folder. The folder
// belongs to this run alone (named after the process), so it goes, with whatever the run wrote there,
// when the program exits: test runs leave nothing behind in the temporary directory.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/core/Application.h"

namespace {

class TestDataFolder {
public:
    TestDataFolder()
        : owner_(getpid()),
          dir_(std::filesystem::temp_directory_path() / ("loomline-test-" + std::to_string(owner_))) {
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
