// The JSON value type of every data file, for the .cpp files that parse or write JSON (the data layer
// and the few modules whose assets are JSON files). Headers never include this: they pass values as the
// opaque JsonValue (JsonValue.h), and AsJson / AsValue convert between the two at no cost.
//
// Objects keep the order of the file, so errors are reported in the order a reader meets them and
// files written back read in the order they were written.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/data/JsonValue.h"

namespace loom {

using Json = nlohmann::ordered_json;

template <>
struct IsJsonType<Json> {
    static constexpr bool value = true;
};

// Every JsonValue is a Json seen through its opaque name, so these only change the name.
inline const Json& AsJson(const JsonValue& value) { return reinterpret_cast<const Json&>(value); }
inline Json& AsJson(JsonValue& value) { return reinterpret_cast<Json&>(value); }
inline const JsonValue& AsValue(const Json& value) { return reinterpret_cast<const JsonValue&>(value); }
inline JsonValue& AsValue(Json& value) { return reinterpret_cast<JsonValue&>(value); }

// Parses a whole file named `file`; malformed JSON fails with its line and column (DataError).
Json ParseJson(std::string_view text, const std::string& file);

}  // namespace loom
