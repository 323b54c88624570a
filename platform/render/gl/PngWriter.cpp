// PNG encoding through stb_image_write, kept static to this library so no other module's copy clashes.
#include "platform/render/gl/PngWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace loom::gl {

bool PngWriter::Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                      std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        error = fmt::format("{}: no picture to write ({}x{})", path, width, height);
        return false;
    }
    // stb's own file writer ignores failed writes and a failed close; write through our own file so a
    // full disk (or /dev/full) is an error, not a truncated picture reported as written.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = fmt::format("{}: could not be created: {}", path, std::strerror(errno));
        return false;
    }
    struct Sink {
        std::FILE* file;
        bool ok = true;
    } sink{file};
    const int encoded = stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* s = static_cast<Sink*>(context);
            s->ok = s->ok && std::fwrite(data, 1, static_cast<std::size_t>(size), s->file) == static_cast<std::size_t>(size);
        },
        &sink, width, height, 4, rgba.data(), width * 4);
    const bool flushed = std::fflush(file) == 0;
    const int savedErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!encoded || !sink.ok || !flushed || !closed) {
        error = fmt::format("{}: could not be written: {}", path, std::strerror(savedErrno ? savedErrno : errno));
        return false;
    }
    return true;
}

}  // namespace loom::gl
