// One value in the save store: an int, a float or a string, tagged with its type. The tag is what the
// file stores in its `type` column, so its numbers never change.
#pragma once

#include <string>

namespace loom {

enum class StoredType : int { Int = 1, Float = 2, String = 3 };

struct StoredValue {
    StoredType type = StoredType::Int;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;  // kept (with its capacity) when the key changes type, so rewrites reuse it
};

}  // namespace loom
