// Small helpers for the render model tests: a scratch assets folder, tolerant vector checks, and a
// component that writes down the visibility callbacks it gets.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace loom::test {

// A fresh assets folder, removed with its files when the test ends.
class ScratchAssets {
public:
    ScratchAssets() {
        std::string pattern = (std::filesystem::temp_directory_path() / "loom-render-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
    }
    ~ScratchAssets() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    const std::filesystem::path& root() const { return root_; }
    void Write(const std::string& path, std::string_view text) const {
        std::filesystem::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path, std::ios::binary) << text;
    }
    std::string Name(const std::string& path) const { return (root_ / path).generic_string(); }

private:
    std::filesystem::path root_;
};

inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tol = 1e-4f) {
    if ((actual - expected).magnitude() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << fmt::format("{:.6f} {:.6f} {:.6f} != expected {}", actual.x, actual.y,
                                                        actual.z, expected);
}

// Records "visible" / "invisible" for each callback, in order.
class VisibilityProbe : public Component {
public:
    void OnBecameVisible() override { calls.push_back("visible"); }
    void OnBecameInvisible() override { calls.push_back("invisible"); }
    std::vector<std::string> calls;
};

}  // namespace loom::test
