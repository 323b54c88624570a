// DataError: the one-line message.
#include "platform/data/DataError.h"

namespace loom {
namespace {
// Builds the message for what() and keeps its three parts for separate access.
std::string Compose(const std::string& file, const std::string& where, const std::string& what) {
    return where.empty() ? file + ": " + what : file + ": " + where + ": " + what;
}
}  // namespace

// The base is initialised first, so Compose reads the strings before the members move them.
DataError::DataError(std::string file, std::string where, std::string what)
    : std::runtime_error(Compose(file, where, what)),
      file_(std::move(file)),
      where_(std::move(where)),
      what_(std::move(what)) {}

}  // namespace loom
