// OggWriter: encodes mono float samples to an Ogg Vorbis file with libvorbis (variable bit rate).
#pragma once

#include <string>
#include <vector>

namespace loomtools {

// `quality` is libvorbis's VBR scale (-0.1 smallest .. 1.0 best). False with `error` set on failure.
bool WriteOgg(const std::string& path, const std::vector<float>& samples, int sampleRate, float quality,
              std::string& error);

}  // namespace loomtools
