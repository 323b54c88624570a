// Where the desktop save store lives: the user's data folder by the XDG rules, or the file the
// application was told to use (--store PATH).
#pragma once

#include <filesystem>
#include <string_view>

namespace loom {

class StoreLocation {
public:
    // The override when it is not empty, else Default().
    static std::filesystem::path Resolve(std::string_view overridePath);
    // $XDG_DATA_HOME/loomline/store.db, else $HOME/.local/share/loomline/store.db. XDG_DATA_HOME counts
    // only when it is an absolute path, as the XDG rules say. Empty when neither variable helps.
    static std::filesystem::path Default();
};

}  // namespace loom
