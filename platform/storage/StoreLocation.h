// Where the desktop save store lives: the program's folder in the user's data folder by the XDG rules,
// or the file the application was told to use (--store PATH). The program names its folder.
#pragma once

#include <filesystem>
#include <string_view>

namespace loom {

class StoreLocation {
public:
    // The override when it is not empty, else Default(programFolder).
    static std::filesystem::path Resolve(std::string_view overridePath, std::string_view programFolder);
    // $XDG_DATA_HOME/<programFolder>/store.db, else $HOME/.local/share/<programFolder>/store.db.
    // XDG_DATA_HOME counts only when it is an absolute path, as the XDG rules say. Empty when neither
    // variable helps.
    static std::filesystem::path Default(std::string_view programFolder);
};

}  // namespace loom
