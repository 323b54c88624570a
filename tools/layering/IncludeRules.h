// IncludeRules: the part of the source tree's layering that include paths cannot say, as rules over its
// #include lines: a module's internal/ headers are for that module's own files (the module's include
// root holds them, so the compiler alone would let its users in). What a library may include at all is
// fenced by its include root and, for game code, by the fence of game/CMakeLists.txt; the compiler
// refuses those itself. The build runs these rules before it compiles anything (check_layering), and
// the layering test checks the rules themselves.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace loomline::tools {

struct IncludeRule {
    const char* name;
    const char* folder;  // files whose path in the tree starts with this are checked ("" for all)
    bool (*breaks)(std::string_view file, std::string_view header);
};

class IncludeRules {
public:
    static std::span<const IncludeRule> All();
    // The rule of that name; nullptr when there is none.
    static const IncludeRule* Named(std::string_view name);

    // The header an #include line names, or nothing for any other line (comments included).
    static std::optional<std::string> IncludedHeader(const std::string& line);

    // "file:line: #include header" for every include in the tree's source folders that breaks the rule.
    static std::vector<std::string> Violations(const std::filesystem::path& root, const IncludeRule& rule);
};

}  // namespace loomline::tools
