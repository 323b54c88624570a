// DataError: what is wrong with a data file, as one line: `file: /json/pointer: what was expected`.
// The pointer (RFC 6901) names the offending value; it is left out for the whole document, and a file
// that is not JSON at all names its line and column instead.
#pragma once

#include <stdexcept>
#include <string>

namespace loom {

class DataError : public std::runtime_error {
public:
    // `where` is a JSON pointer ("/objects/0/name"), "" for the whole file, or "line L, column C".
    DataError(std::string file, std::string where, std::string what);

    const std::string& file() const { return file_; }
    const std::string& where() const { return where_; }
    const std::string& expected() const { return what_; }

private:
    std::string file_, where_, what_;
};

}  // namespace loom
