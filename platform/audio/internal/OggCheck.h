// OggCheck: an Ogg Vorbis file's structure, checked against its real size before stb_vorbis reads it.
// stb_vorbis sizes its working memory from counts in the headers (comment lengths, codebook entries
// and their lookup values) in 32-bit arithmetic and takes the stream's length from the last page's
// granule position, so a few changed bytes would have it write outside its memory or decode gigabytes.
// Checked here: every page (capture pattern, version, segment table, body within the file, checksum,
// one stream), the three header packets (identification, comment lengths, each codebook's sizes against
// the bits the setup packet really holds), and the stated length against what the audio packets can
// hold and a longest clip.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace loom {

class OggCheck {
public:
    // The longest clip the game plays: ten minutes.
    static constexpr std::uint64_t kMaxSeconds = 600;

    // Empty when stb_vorbis can open and decode the bytes within their bounds, with `maxFrames` the
    // most sample frames the stream can hold; else one line with the offset of what is wrong.
    static std::string Check(std::span<const std::uint8_t> ogg, std::uint64_t& maxFrames);
};

}  // namespace loom
