// The built-in codecs: scalars, strings, maths types, enums and structs, read and written.
#include "platform/data/FieldCodec.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "platform/data/Json.h"

namespace loom {
namespace detail {

// Turns JSON values into field values and back. The detail functions do the checked scalar, enum,
// struct and array work on the opaque JsonValue, and the FieldCodec specialisations further down
// build vectors, colours, bounds and rectangles on them, mostly through LoadFloats and SaveFloats.
// Loaders test the JSON type before reading it and rely on ctx.Expected and ctx.Fail not
// returning. The result of ctx.At keeps a key or index in the error pointer while it lives, so it
// is held in a local around a nested read or write.
bool LoadBool(const JsonValue& opaque, LoadContext& ctx) {
    const Json& value = AsJson(opaque);
    if (!value.is_boolean()) ctx.Expected("true or false", value);
    return value.get<bool>();
}

namespace {
// An integral float (2.0) counts as an integer; beyond 2^53 floats are no longer exact.
bool IntegralFloat(const Json& value, std::int64_t& out) {
    double d = value.get<double>();
    // The comparison is negated so that NaN is refused too. 2.0 passes and gives 2, while 2.5
    // differs from its floor and fails.
    if (!(std::fabs(d) < 9007199254740992.0) || d != std::floor(d)) return false;
    out = static_cast<std::int64_t>(d);
    return true;
}
}  // namespace

std::int64_t LoadSigned(const JsonValue& opaque, std::int64_t min, std::int64_t max, LoadContext& ctx) {
    const Json& value = AsJson(opaque);
    std::int64_t v = 0;
    bool inRange = true;
    // Unsigned has to be tested first, because is_number_integer is also true for unsigned values.
    if (value.is_number_unsigned()) {
        std::uint64_t u = value.get<std::uint64_t>();
        // Compared before the cast: 18446744073709551615 would otherwise turn into -1 and could
        // pass the check against min.
        inRange = u <= static_cast<std::uint64_t>(max);
        v = inRange ? static_cast<std::int64_t>(u) : 0;
    } else if (value.is_number_integer()) {
        v = value.get<std::int64_t>();
    } else if (!value.is_number_float() || !IntegralFloat(value, v)) {
        ctx.Expected("an integer", value);
    }
    // Reached by integers and integral floats alike, so with limits of -128 and 127 both 200 and
    // 200.0 are reported as out of range rather than as a wrong type.
    if (!inRange || v < min || v > max) ctx.Expected(fmt::format("an integer from {} to {}", min, max), value);
    return v;
}

std::uint64_t LoadUnsigned(const JsonValue& opaque, std::uint64_t max, LoadContext& ctx) {
    const Json& value = AsJson(opaque);
    std::uint64_t u = 0;
    bool inRange = true;
    if (value.is_number_unsigned()) {
        u = value.get<std::uint64_t>();
    } else if (value.is_number_integer()) {
        inRange = false;  // negative
    } else {
        std::int64_t v = 0;
        if (!value.is_number_float() || !IntegralFloat(value, v)) ctx.Expected("an integer", value);
        // -1.0 is an integer but a negative one, so it gets the range message; casting it would
        // wrap to a huge value.
        inRange = v >= 0;
        u = inRange ? static_cast<std::uint64_t>(v) : 0;
    }
    if (!inRange || u > max) ctx.Expected(fmt::format("an integer from 0 to {}", max), value);
    return u;
}

double LoadDouble(const JsonValue& opaque, LoadContext& ctx) {
    const Json& value = AsJson(opaque);
    if (!value.is_number()) ctx.Expected("a number", value);
    return value.get<double>();
}

float LoadFloat(const JsonValue& value, LoadContext& ctx) {
    double d = LoadDouble(value, ctx);
    // Tested while still a double, since converting a value such as 1e39 to float is undefined.
    // The negated form also catches NaN.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
        ctx.Expected("a number within float range", value);
    return static_cast<float>(d);
}

// Accepts a registered name or a number that some entry holds. A number without an entry is
// refused, so with entries 1 and 2 a combined 3 fails.
std::int64_t LoadEnum(const JsonValue& opaque, const EnumTable& table, LoadContext& ctx) {
    const Json& value = AsJson(opaque);
    if (!table.registered) ctx.Fail(fmt::format("{} cannot be read from data (no LOOM_ENUM for it)", table.name));
    if (value.is_string()) {
        if (const std::int64_t* v = table.Find(value.get_ref<const std::string&>())) return *v;
    } else if (value.is_number_unsigned()) {
        std::uint64_t u = value.get<std::uint64_t>();
        // Without the limit, a number above INT64_MAX would wrap to a negative one and might match
        // a negative enumerator.
        if (u <= static_cast<std::uint64_t>(INT64_MAX) && table.Has(static_cast<std::int64_t>(u)))
            return static_cast<std::int64_t>(u);
    } else if (value.is_number_integer()) {
        if (std::int64_t v = value.get<std::int64_t>(); table.Has(v)) return v;
    } else if (value.is_number_float()) {
        if (std::int64_t v = 0; IntegralFloat(value, v) && table.Has(v)) return v;
    }
    // Unmatched names, unlisted numbers and other JSON types all end here. There is no return
    // after it because Expected does not come back.
    ctx.Expected(fmt::format("a {} ({} or its number)", table.name, table.Names()), value);
}

// Walks the keys in the file rather than the fields of the type, so a field the file leaves out
// keeps the value the object already has.
void LoadStruct(const JsonValue& opaque, void* object, const StructType& type, LoadContext& ctx) {
    const Json& value = AsJson(opaque);
    if (!type.registered) ctx.Fail(fmt::format("{} cannot be read from data (no LOOM_STRUCT or FieldCodec for it)", type.name));
    if (!value.is_object()) ctx.Expected(fmt::format("a {} object ({})", type.name, type.FieldNames()), value);
    for (auto it = value.begin(); it != value.end(); ++it) {
        // Opened before the lookup so that an unknown key is itself named in the error pointer.
        auto at = ctx.At(it.key());
        const StructField* f = type.Find(it.key());
        if (!f) ctx.Fail(fmt::format("unknown field of {}; its fields are: {}", type.name, type.FieldNames()));
        f->Load(AsValue(it.value()), object, ctx);
    }
}

std::size_t ExpectArray(const JsonValue& opaque, LoadContext& ctx) {
    const Json& value = AsJson(opaque);
    if (!value.is_array()) ctx.Expected("an array", value);
    return value.size();
}

void ExpectArrayOf(const JsonValue& opaque, std::size_t count, LoadContext& ctx) {
    const Json& value = AsJson(opaque);
    if (!value.is_array() || value.size() != count) ctx.Expected(fmt::format("an array of {}", count), value);
}

// The const lookup does no bounds check, so the index must be below the size that ExpectArray
// returned or ExpectArrayOf confirmed.
const JsonValue& Element(const JsonValue& array, std::size_t index) { return AsValue(AsJson(array)[index]); }

void SaveBool(bool in, JsonValue& out) { AsJson(out) = in; }
void SaveSigned(std::int64_t in, JsonValue& out) { AsJson(out) = in; }
void SaveUnsigned(std::uint64_t in, JsonValue& out) { AsJson(out) = in; }

void SaveDouble(double in, JsonValue& out, SaveContext& ctx) {
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(in)) ctx.Fail(fmt::format("{} cannot be written: data files hold finite numbers", in));
    AsJson(out) = in;
}

void SaveFloat(float in, JsonValue& out, SaveContext& ctx) {
    if (!std::isfinite(in)) ctx.Fail(fmt::format("{} cannot be written: data files hold finite numbers", in));
    // The shortest decimal that reads back as this float ("0.1", not 0.10000000149011612): the file reads
    // as written by hand, and the value comes back exactly.
    AsJson(out) = std::strtod(fmt::format("{}", in).c_str(), nullptr);
}

// Writes the name, not the number. If several names share the value the first is used, and
// LoadEnum turns it back into the same number.
void SaveEnum(std::int64_t in, const EnumTable& table, JsonValue& out, SaveContext& ctx) {
    if (!table.registered) ctx.Fail(fmt::format("{} cannot be written (no LOOM_ENUM for it)", table.name));
    std::string_view name = table.NameOf(in);
    if (name.empty()) ctx.Fail(fmt::format("{} has no named value {}, so it cannot be read back", table.name, in));
    AsJson(out) = std::string(name);
}

void SaveStruct(const void* object, const StructType& type, JsonValue& out, SaveContext& ctx) {
    if (!type.registered) ctx.Fail(fmt::format("{} cannot be written (no LOOM_STRUCT or FieldCodec for it)", type.name));
    Json& j = AsJson(out);
    // Set even when there are no fields, so an empty struct is written as {} and not as null,
    // which LoadStruct would refuse.
    j = Json::object();
    for (const auto& f : type.fields) {
        if (j.contains(f->name)) continue;  // a name registered twice is read into its first field only
        auto at = ctx.At(f->name);
        // j[f->name] inserts a null under the key, and Save then fills it in place.
        f->Save(object, AsValue(j[f->name]), ctx);
    }
}

// Creates count nulls at once, so references from Element are not invalidated by the array growing
// while it is filled.
void MakeArray(JsonValue& out, std::size_t count) { AsJson(out) = Json::array_t(count); }

JsonValue& Element(JsonValue& array, std::size_t index) { return AsValue(AsJson(array)[index]); }

}  // namespace detail

namespace {
// [a, b, ...] of exactly `count` numbers.
void LoadFloats(const Json& value, float* out, std::size_t count, std::string_view expectation, LoadContext& ctx) {
    // An exact length means that on return all count slots of out have been written, so callers
    // may pass an uninitialised array.
    if (!value.is_array() || value.size() != count) ctx.Expected(expectation, value);
    for (std::size_t i = 0; i < count; ++i) {
        auto at = ctx.At(i);
        out[i] = detail::LoadFloat(AsValue(value[i]), ctx);
    }
}

void LoadHex(const Json& value, Color32& out, std::string_view expectation, LoadContext& ctx) {
    // The caller must have checked that value is a string, because get_ref throws on any other
    // type.
    if (!Color32::FromHex(value.get_ref<const std::string&>(), out)) ctx.Expected(expectation, value);
}

// [a, b, ...] of `count` floats.
void SaveFloats(std::initializer_list<float> values, JsonValue& out, SaveContext& ctx) {
    detail::MakeArray(out, values.size());
    std::size_t i = 0;
    for (float v : values) {
        auto at = ctx.At(i);
        // The index goes up only here, after ctx.At has used it, so the pointer and the element
        // agree.
        detail::SaveFloat(v, detail::Element(out, i++), ctx);
    }
}
}  // namespace

void FieldCodec<std::string>::Load(const JsonValue& opaque, std::string& out, LoadContext& ctx) {
    const Json& value = AsJson(opaque);
    if (!value.is_string()) ctx.Expected("a string", value);
    out = value.get<std::string>();
}

void FieldCodec<Vector2>::Load(const JsonValue& opaque, Vector2& out, LoadContext& ctx) {
    const Json& value = AsJson(opaque);
    // Numbers are collected in a local array, so a bad second entry leaves out untouched; the
    // other vector codecs do the same.
    float v[2];
    LoadFloats(value, v, 2, "[x, y]", ctx);
    out = Vector2(v[0], v[1]);
}

void FieldCodec<Vector3>::Load(const JsonValue& opaque, Vector3& out, LoadContext& ctx) {
    const Json& value = AsJson(opaque);
    float v[3];
    LoadFloats(value, v, 3, "[x, y, z]", ctx);
    out = Vector3(v[0], v[1], v[2]);
}

void FieldCodec<Vector4>::Load(const JsonValue& opaque, Vector4& out, LoadContext& ctx) {
    const Json& value = AsJson(opaque);
    float v[4];
    LoadFloats(value, v, 4, "[x, y, z, w]", ctx);
    out = Vector4(v[0], v[1], v[2], v[3]);
}

void FieldCodec<Quaternion>::Load(const JsonValue& opaque, Quaternion& out, LoadContext& ctx) {
    const Json& value = AsJson(opaque);
    constexpr std::string_view kExpected = "Euler angles [x, y, z] or a quaternion [x, y, z, w]";
    float v[4];
    // Only a three-element array means Euler angles. Anything else, including a value that is not
    // an array, goes to the four-number read below, whose message names both shapes.
    if (value.is_array() && value.size() == 3) {
        LoadFloats(value, v, 3, kExpected, ctx);
        out = Quaternion::Euler(v[0], v[1], v[2]);
        return;
    }
    LoadFloats(value, v, 4, kExpected, ctx);
    // Summed in double, because the square of a large float would overflow float. For example, [0,
    // 0, 0, 2] has length 2 and is stored as (0, 0, 0, 1).
    double length = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2] + double(v[3]) * v[3]);
    // A length near zero gives no direction to normalise, and the division below would blow up
    // rounding noise or yield NaN.
    if (!(length > 1e-6) || !std::isfinite(length)) ctx.Expected("a quaternion [x, y, z, w] of non-zero length", value);
    // A quaternion that is already of unit length (as written back) is kept as given: dividing by a
    // length that differs from 1 only in rounding would move its last bits on every round trip.
    if (std::fabs(length - 1.0) < 1e-6) length = 1.0;
    out = Quaternion(float(v[0] / length), float(v[1] / length), float(v[2] / length), float(v[3] / length));
}

void FieldCodec<Color>::Load(const JsonValue& opaque, Color& out, LoadContext& ctx) {
    const Json& value = AsJson(opaque);
    constexpr std::string_view kExpected = "a colour [r, g, b, a], [r, g, b] or \"#RRGGBBAA\"";
    if (value.is_string()) {
        Color32 c;
        LoadHex(value, c, kExpected, ctx);
        // Hex text is parsed as a Color32 and converted by this assignment.
        out = c;
        return;
    }
    // Alpha starts at 1 and stays so when three numbers are given: [1, 0.5, 0] becomes (1, 0.5, 0,
    // 1). Any other length is checked against 4 and fails in LoadFloats.
    float v[4] = {0, 0, 0, 1};
    LoadFloats(value, v, value.is_array() && value.size() == 3 ? 3 : 4, kExpected, ctx);
    out = Color(v[0], v[1], v[2], v[3]);
}

void FieldCodec<Color32>::Load(const JsonValue& opaque, Color32& out, LoadContext& ctx) {
    const Json& value = AsJson(opaque);
    constexpr std::string_view kExpected = "a colour \"#RRGGBBAA\", \"#RRGGBB\" or [r, g, b, a] from 0 to 255";
    if (value.is_string()) {
        LoadHex(value, out, kExpected, ctx);
        return;
    }
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) ctx.Expected(kExpected, value);
    // The three-number form leaves alpha at 255, which is opaque.
    std::uint8_t v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < value.size(); ++i) {
        auto at = ctx.At(i);
        // The limit of 255 makes the narrowing cast lossless. Channels are whole numbers here, so
        // 128.0 is accepted but 0.5 is not.
        v[i] = static_cast<std::uint8_t>(detail::LoadUnsigned(AsValue(value[i]), 255, ctx));
    }
    out = Color32(v[0], v[1], v[2], v[3]);
}

void FieldCodec<Bounds>::Load(const JsonValue& opaque, Bounds& out, LoadContext& ctx) {
    const Json& value = AsJson(opaque);
    if (!value.is_object()) ctx.Expected("bounds {\"center\": [x, y, z], \"size\": [x, y, z]}", value);
    ctx.CheckKeys(value, {"center", "size"}, "bounds");
    // Starts from the current bounds, so a missing key keeps its half: {"size": [2, 2, 2]} resizes
    // around the existing centre.
    Vector3 center = out.center, size = out.size();
    if (auto it = value.find("center"); it != value.end()) {
        auto at = ctx.At("center");
        FieldCodec<Vector3>::Load(AsValue(*it), center, ctx);
    }
    if (auto it = value.find("size"); it != value.end()) {
        auto at = ctx.At("size");
        FieldCodec<Vector3>::Load(AsValue(*it), size, ctx);
    }
    out = Bounds(center, size);
}

void FieldCodec<Rect>::Load(const JsonValue& opaque, Rect& out, LoadContext& ctx) {
    const Json& value = AsJson(opaque);
    constexpr std::string_view kExpected = "a rectangle [x, y, width, height] or {\"x\", \"y\", \"width\", \"height\"}";
    if (value.is_array()) {
        float v[4];
        LoadFloats(value, v, 4, kExpected, ctx);
        out = Rect(v[0], v[1], v[2], v[3]);
        return;
    }
    if (!value.is_object()) ctx.Expected(kExpected, value);
    ctx.CheckKeys(value, {"x", "y", "width", "height"}, "a rectangle");
    // Slots and keys are matched by index, so both lists must stay in the same order. Values go
    // straight into out, so {"width": 5} changes the width alone, and a failure on a later key
    // leaves the earlier ones already set.
    float* slots[] = {&out.x, &out.y, &out.width, &out.height};
    const char* keys[] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        if (auto it = value.find(keys[i]); it != value.end()) {
            auto at = ctx.At(keys[i]);
            *slots[i] = detail::LoadFloat(AsValue(*it), ctx);
        }
    }
}

// Writing: the shape each type reads back as, exactly.
void FieldCodec<std::string>::Save(const std::string& in, JsonValue& out, SaveContext&) { AsJson(out) = in; }
void FieldCodec<Vector2>::Save(const Vector2& in, JsonValue& out, SaveContext& ctx) { SaveFloats({in.x, in.y}, out, ctx); }
void FieldCodec<Vector3>::Save(const Vector3& in, JsonValue& out, SaveContext& ctx) {
    SaveFloats({in.x, in.y, in.z}, out, ctx);
}
void FieldCodec<Vector4>::Save(const Vector4& in, JsonValue& out, SaveContext& ctx) {
    SaveFloats({in.x, in.y, in.z, in.w}, out, ctx);
}
// Writes the four components rather than Euler angles, so Load takes its quaternion branch and no
// angle conversion is involved.
void FieldCodec<Quaternion>::Save(const Quaternion& in, JsonValue& out, SaveContext& ctx) {
    SaveFloats({in.x, in.y, in.z, in.w}, out, ctx);
}
// Written as floats and not as hex, because hex passes through Color32 and its 8-bit channels.
void FieldCodec<Color>::Save(const Color& in, JsonValue& out, SaveContext& ctx) {
    SaveFloats({in.r, in.g, in.b, in.a}, out, ctx);
}
void FieldCodec<Color32>::Save(const Color32& in, JsonValue& out, SaveContext&) { AsJson(out) = in.ToHex(); }

void FieldCodec<Bounds>::Save(const Bounds& in, JsonValue& out, SaveContext& ctx) {
    Json& j = AsJson(out);
    j = Json::object();
    {
        // The inner block closes this scope before the next one opens; otherwise an error in the
        // size would be reported under center.
        auto at = ctx.At("center");
        FieldCodec<Vector3>::Save(in.center, AsValue(j["center"]), ctx);
    }
    auto at = ctx.At("size");
    // Writes the full size, which is what Load passes to the Bounds constructor.
    FieldCodec<Vector3>::Save(in.size(), AsValue(j["size"]), ctx);
}

// Uses the array form, which sets all four values on reading, whereas the object form may leave
// some unchanged.
void FieldCodec<Rect>::Save(const Rect& in, JsonValue& out, SaveContext& ctx) {
    SaveFloats({in.x, in.y, in.width, in.height}, out, ctx);
}

}  // namespace loom
