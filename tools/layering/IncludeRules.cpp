// IncludeRules: the rules, and the scan of the tree's source folders.
#include "tools/layering/IncludeRules.h"

#include <fstream>
#include <regex>

namespace loomline::tools {

namespace {

namespace fs = std::filesystem;

// platform/<module>/internal/... included from outside platform/<module>/. The GL side of a module
// (platform/<module>/gl/, its renderer kinds) draws with the renderer's own GL objects, so it may use
// platform/render/gl/internal/ as render/gl itself does.
bool IsForeignInternalHeader(std::string_view file, std::string_view header) {
    static const std::regex glSide(R"(^platform/\w+/gl/)");
    const std::size_t at = header.find("/internal/");
    if (!header.starts_with("platform/") || at == std::string_view::npos) return false;
    if (header.starts_with("platform/render/gl/internal/") && std::regex_search(file.begin(), file.end(), glSide))
        return false;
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

std::optional<std::string> IncludeRules::IncludedHeader(const std::string& line) {
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::smatch m;
    if (!std::regex_search(line, m, include)) return std::nullopt;
    return m[1].str();
}

std::vector<std::string> IncludeRules::Violations(const fs::path& root, const IncludeRule& rule) {
    std::vector<std::string> found;
    for (const char* top : kSourceFolders) {
        const fs::path dir = root / top;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file() || !IsSourceFile(entry.path())) continue;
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
