// Linked into every test program: files the game writes to its data folder (the analytics event log)
// go to a fresh temporary folder, never into the source tree or the user's own data folder.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/Application.h"

namespace {
const bool kDataFolderSet = [] {
    auto dir = std::filesystem::temp_directory_path() / ("loomline-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    loom::Application::setDataPath(dir.string());
    return true;
}();
}  // namespace
