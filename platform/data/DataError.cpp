// DataError: the one-line message.
#include "platform/data/DataError.h"

#include <fmt/format.h>

namespace loom {
namespace {
// A key or value taken from the file may hold control characters (a JSON key can spell a newline):
// they are written as escapes, so the message stays one printable line. UTF-8 letters pass as they are.
std::string OneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (byte < 0x20 || byte == 0x7F) out += fmt::format("\\x{:02X}", byte);
        else out += c;
    }
    return out;
}

std::string Compose(const std::string& file, const std::string& where, const std::string& what) {
    return OneLine(where.empty() ? file + ": " + what : file + ": " + where + ": " + what);
}
}  // namespace

// The base is initialised first, so Compose reads the strings before the members move them.
DataError::DataError(std::string file, std::string where, std::string what)
    : std::runtime_error(Compose(file, where, what)),
      file_(std::move(file)),
      where_(std::move(where)),
      what_(std::move(what)) {}

}  // namespace loom
