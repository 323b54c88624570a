// The save store's default place and the --store override.
#include "platform/storage/StoreLocation.h"

#include <cstdlib>

namespace loom {
namespace {

// Picks the store's path without touching the disk: a non-empty override is taken as given, even a
// relative one, and otherwise the path is built from environment variables. A variable that is
// unset, empty or relative comes back as an empty path, which Default reads as "try the next
// source".
std::filesystem::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
}

}  // namespace

std::filesystem::path StoreLocation::Resolve(std::string_view overridePath, std::string_view programFolder) {
    return overridePath.empty() ? Default(programFolder) : std::filesystem::path(overridePath);
}

std::filesystem::path StoreLocation::Default(std::string_view programFolder) {
    std::filesystem::path dataHome = FromEnvironment("XDG_DATA_HOME");
    if (dataHome.empty()) {
        std::filesystem::path home = FromEnvironment("HOME");
        // Joining onto an empty home would give the relative path .local/share, which depends on
        // the working directory.
        if (home.empty()) return {};
        dataHome = home / ".local" / "share";
    }
    return dataHome / programFolder / "store.db";
}

}  // namespace loom
