// One value in the save store: an int, a float or a string, tagged with its type. The tag is what the
// file stores in its `type` column, so its numbers never change.
#pragma once

#include <cstdint>
#include <string>

namespace loom {

enum class StoredType : int { Int = 1, Float = 2, String = 3 };

struct StoredValue {
    StoredType type = StoredType::Int;
    // 64 bits, as the file holds them: a value written by another build or by hand is read whole and
    // range-checked by the reader (GetInt saturates), never cut to its low 32 bits.
    std::int64_t intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;  // kept (with its capacity) when the key changes type, so rewrites reuse it
};

}  // namespace loom
