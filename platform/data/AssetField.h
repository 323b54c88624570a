// AssetField: reading a field that names an asset, {"asset": "materials/Toon.json"} or null, for the
// codecs of Material*, Mesh* and Texture* (declared next to each type).
#pragma once

#include <string>

#include "platform/data/Json.h"

namespace loom {

class LoadContext;

class AssetField {
public:
    // False for null; otherwise the checked path (relative to the assets folder). Fails through ctx for
    // anything else, naming `example` as what was expected.
    static bool ReadPath(const Json& value, LoadContext& ctx, const char* example, std::string& path);
};

}  // namespace loom
