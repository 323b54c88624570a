// Parsing a whole data file, with the line and column of the first error.
#include "platform/data/Json.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/data/DataError.h"

namespace loom {

namespace {

// Deeper than any file the game writes (a scene's object tree with its components' fields), and shallow
// enough that every walk over a parsed document, the loaders' own included, has stack to spare.
constexpr int kMaxDepth = 256;

// Where the text first opens more than kMaxDepth arrays and objects, or npos. Brackets inside strings
// do not count.
std::size_t TooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

std::string LineAndColumn(std::string_view text, std::size_t end) {
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < end; ++i)
        if (text[i] == '\n') ++line, lineStart = i + 1;
    return fmt::format("line {}, column {}", line, end - lineStart + 1);
}

}  // namespace

Json ParseJson(std::string_view text, const std::string& file) {
    // nlohmann's messages start with "[json.exception.parse_error.101] parse error at line 3, column 5: ".
    auto reason = [](std::string_view what) {
        std::size_t column = what.find("column ");
        std::size_t colon = what.find(": ", column == std::string_view::npos ? 0 : column);
        if (colon != std::string_view::npos) return std::string(what.substr(colon + 2));
        std::size_t bracket = what.find("] ");
        return std::string(bracket == std::string_view::npos ? what : what.substr(bracket + 2));
    };
    if (const std::size_t at = TooDeepAt(text); at != std::string_view::npos)
        throw DataError(file, LineAndColumn(text, at),
                        fmt::format("malformed JSON: arrays and objects nested more than {} deep", kMaxDepth));
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // Line and column of the byte the parser stopped at.
        const std::size_t end = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
        throw DataError(file, LineAndColumn(text, end), "malformed JSON: " + reason(e.what()));
    } catch (const Json::exception& e) {
        throw DataError(file, "", "malformed JSON: " + reason(e.what()));
    }
}

}  // namespace loom
