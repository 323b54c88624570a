// Names for parameterised cases. GoogleTest numbers them (/0, /1...) and CTest would add the printed
// bytes of the parameter, which change between builds; a case named after what it is about reads in a
// report and stays the same, so `ctest -R NAME` carries over. Names hold letters, digits and '_' only.
#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>

namespace loomline::testing {

// Letters and digits kept; every run of anything else becomes one '_' ("full dress, upright" →
// "full_dress_upright"), none at either end.
inline std::string CaseName(std::string_view text) {
    std::string out;
    bool gap = false;
    for (const char c : text) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!keep) {
            gap = !out.empty();
            continue;
        }
        if (gap) out += '_';
        gap = false;
        out += c;
    }
    return out.empty() ? "case" : out;
}

// A number as part of a name, written as short as its type allows: 5.5 → "5_5", -0.5f → "minus0_5".
template <class Number>
std::string CaseNumber(Number v) {
    return (v < 0 ? "minus" : "") + CaseName(fmt::format("{}", v < 0 ? -v : v));
}

// A name generator from a function that tells a case's words: NamedBy([](const Case& c) { return c.what; }).
template <class Words>
auto NamedBy(Words words) {
    return [words](const auto& info) { return CaseName(words(info.param)); };
}

}  // namespace loomline::testing
