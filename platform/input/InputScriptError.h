// InputScriptError: a bad line in an input script, as one line: `file:line: field: what was expected`.
#pragma once

#include <stdexcept>
#include <string>

namespace loom {

class InputScriptError : public std::runtime_error {
public:
    InputScriptError(const std::string& file, int line, const std::string& field, const std::string& what);
    // For a file that cannot be read at all: `file: what`.
    InputScriptError(const std::string& file, const std::string& what);
};

}  // namespace loom
