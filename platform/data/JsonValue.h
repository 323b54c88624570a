// JsonValue: a JSON value as the headers of the data layer name it. It is only ever declared, so a file
// that registers fields or reads assets never compiles the JSON library; the .cpp files that parse or
// write JSON include platform/data/Json.h, which views the library's values as JsonValue and back.
#pragma once

namespace loom {

class JsonValue;  // never defined: it stands for a loom::Json (see Json.h)

// Marks the types that stand for a JSON value: JsonValue itself, and the one Json.h views as it
// (specialised there).
template <typename J>
struct IsJsonType {
    static constexpr bool value = false;
};
template <>
struct IsJsonType<JsonValue> {
    static constexpr bool value = true;
};

namespace detail {
// The opaque view of a JSON value; anything but a JsonValue or a loom::Json is refused.
template <typename J>
const JsonValue& OpaqueJson(const J& value) {
    static_assert(IsJsonType<J>::value, "pass a JsonValue or a loom::Json (include platform/data/Json.h)");
    return reinterpret_cast<const JsonValue&>(value);
}
}  // namespace detail

}  // namespace loom
