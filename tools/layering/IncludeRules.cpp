// IncludeRules: the rules, and the scan of the tree's source folders.
#include "tools/layering/IncludeRules.h"

#include <cctype>
#include <fstream>

namespace loomline::tools {

namespace {

namespace fs = std::filesystem;

// The lines are read by hand rather than with <regex>: its templates made this small file the slowest
// step of the build's start, which every module waits for.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view SkipSpace(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    return s;
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// platform/<module>/gl/..., <module> one word.
bool IsGlSide(std::string_view file) {
    constexpr std::string_view kTop = "platform/";
    if (!file.starts_with(kTop)) return false;
    file.remove_prefix(kTop.size());
    const std::size_t slash = file.find('/');
    if (slash == 0 || slash == std::string_view::npos) return false;
    for (char c : file.substr(0, slash))
        if (!IsWordChar(c)) return false;
    return file.substr(slash + 1).starts_with("gl/");
}

// platform/<module>/internal/... included from outside platform/<module>/. The GL side of a module
// (platform/<module>/gl/, its renderer kinds) draws with the renderer's own GL objects, so it may use
// platform/render/gl/internal/ as render/gl itself does.
bool IsForeignInternalHeader(std::string_view file, std::string_view header) {
    const std::size_t at = header.find("/internal/");
    if (!header.starts_with("platform/") || at == std::string_view::npos) return false;
    if (header.starts_with("platform/render/gl/internal/") && IsGlSide(file)) return false;
    return !file.starts_with(header.substr(0, at + 1));  // "platform/physics/"
}

const IncludeRule kRules[] = {
    {"a module's internal header is included from outside it", "",
     [](std::string_view f, std::string_view h) { return IsForeignInternalHeader(f, h); }},
};

constexpr const char* kSourceFolders[] = {"platform", "game", "app", "tools", "tests", "bench"};

bool IsSourceFile(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inl";
}

}  // namespace

std::span<const IncludeRule> IncludeRules::All() { return kRules; }

const IncludeRule* IncludeRules::Named(std::string_view name) {
    for (const IncludeRule& r : kRules)
        if (name == r.name) return &r;
    return nullptr;
}

// `#include <h>` or `#include "h"`, spaces allowed around the hash and before the name.
std::optional<std::string> IncludeRules::IncludedHeader(const std::string& line) {
    std::string_view s = SkipSpace(line);
    if (!s.starts_with('#')) return std::nullopt;
    s = SkipSpace(s.substr(1));
    constexpr std::string_view kInclude = "include";
    if (!s.starts_with(kInclude)) return std::nullopt;
    s = SkipSpace(s.substr(kInclude.size()));
    if (s.empty() || (s.front() != '<' && s.front() != '"')) return std::nullopt;
    s.remove_prefix(1);
    const std::size_t end = s.find_first_of(">\"");
    if (end == 0 || end == std::string_view::npos) return std::nullopt;
    return std::string(s.substr(0, end));
}

// Walks the folders afresh for each rule, and findings come in the order the directory iterator
// yields files, which the standard leaves open.
std::vector<std::string> IncludeRules::Violations(const fs::path& root, const IncludeRule& rule) {
    std::vector<std::string> found;
    for (const char* top : kSourceFolders) {
        const fs::path dir = root / top;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file() || !IsSourceFile(entry.path())) continue;
            // The generic form has forward slashes on every platform, which the prefix tests here
            // and in the rules depend on.
            const std::string file = entry.path().lexically_relative(root).generic_string();
            if (!file.starts_with(rule.folder)) continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                const std::optional<std::string> header = IncludedHeader(line);
                if (header && rule.breaks(file, *header))
                    found.push_back(file + ":" + std::to_string(n) + ": #include " + *header);
            }
        }
    }
    return found;
}

}  // namespace loomline::tools
