// Where the data fixtures live, and a quiet log for tests that expect errors.
#pragma once

#include <filesystem>
#include <string>

namespace loom::test {

inline std::filesystem::path FixtureRoot() { return std::filesystem::path(LOOM_SOURCE_DIR) / "tests/fixtures/data"; }
// The root as error messages spell it.
inline std::string FixtureName(const std::string& path) { return (FixtureRoot() / path).generic_string(); }

}  // namespace loom::test
