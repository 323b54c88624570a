// InputScriptError: the message layout.
#include "platform/input/InputScriptError.h"

#include <fmt/format.h>

namespace loom {

// Joins the parts into the one string that what() returns: `input.txt`, 3, `touch phase` and a
// reason become `input.txt:3: touch phase: reason`.
InputScriptError::InputScriptError(const std::string& file, int line, const std::string& field, const std::string& what)
    : std::runtime_error(fmt::format("{}:{}: {}: {}", file, line, field, what)) {}

InputScriptError::InputScriptError(const std::string& file, const std::string& what)
    : std::runtime_error(fmt::format("{}: {}", file, what)) {}

}  // namespace loom
