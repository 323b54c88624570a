// Writes RGBA8 pictures (top row first) as PNG files: screenshots and the pixel tests' failure images.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace loom::gl {

class PngWriter {
public:
    // Returns false with `error` set to one line naming the file when it cannot be written.
    static bool Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                      std::string& error);
};

}  // namespace loom::gl
