// The JSON value type of every data file. Objects keep the order of the file, so errors are reported in
// the order a reader meets them and cached files read back as they were written.
#pragma once

#include <nlohmann/json.hpp>

namespace loom {

using Json = nlohmann::ordered_json;

}  // namespace loom
