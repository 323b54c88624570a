// Parsing a whole data file, with the line and column of the first error.
#include "platform/data/Json.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/data/DataError.h"

namespace loom {

Json ParseJson(std::string_view text, const std::string& file) {
    // nlohmann's messages start with "[json.exception.parse_error.101] parse error at line 3, column 5: ".
    auto reason = [](std::string_view what) {
        std::size_t column = what.find("column ");
        std::size_t colon = what.find(": ", column == std::string_view::npos ? 0 : column);
        if (colon != std::string_view::npos) return std::string(what.substr(colon + 2));
        std::size_t bracket = what.find("] ");
        return std::string(bracket == std::string_view::npos ? what : what.substr(bracket + 2));
    };
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // Line and column of the byte the parser stopped at.
        std::size_t end = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
        std::size_t line = 1, lineStart = 0;
        for (std::size_t i = 0; i < end; ++i)
            if (text[i] == '\n') ++line, lineStart = i + 1;
        throw DataError(file, fmt::format("line {}, column {}", line, end - lineStart + 1),
                        "malformed JSON: " + reason(e.what()));
    } catch (const Json::exception& e) {
        throw DataError(file, "", "malformed JSON: " + reason(e.what()));
    }
}

}  // namespace loom
