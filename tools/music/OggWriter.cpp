// OggWriter: the usual libvorbis encode loop — headers, analysis blocks, pages out to the file. The
// serial number is fixed so the same music gives the same bytes on every run.
#include "tools/music/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

namespace loomtools {

namespace {
constexpr int kSerial = 0x4c6f6f6d;  // fixed: reproducible files
// Samples handed to the encoder per round; the last round may hold fewer.
constexpr int kChunk = 1024;

void WritePage(std::FILE* f, const ogg_page& page) {
    std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), f);
    std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), f);
}
}  // namespace

bool WriteOgg(const std::string& path, const std::vector<float>& samples, int sampleRate, float quality,
              std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    // The 1 is the channel count, so only buf[0] is filled below. From here on, every early return
    // has to clear vi and close the file.
    if (vorbis_encode_init_vbr(&vi, 1, sampleRate, quality) != 0) {
        error = "libvorbis refused the encoder settings";
        vorbis_info_clear(&vi);
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "loomline compose_audio");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, kSerial);
    ogg_packet header, comments, codes;
    // A Vorbis stream must begin with these three packets in this order, because a decoder needs
    // them before any audio.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codes);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codes);
    // Flushing forces the headers out even though their pages are not full, so that the first
    // audio packet starts on a fresh page, as the format requires.
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) WritePage(f, page);

    std::size_t pos = 0;
    bool eos = false;
    // Runs until the page marked as the last has been written, not merely until the samples run
    // out. With 2500 samples the rounds take 1024, 1024 and 452; the fourth finds n at 0 and tells
    // the encoder that the input has ended, which lets it release what it still holds.
    while (!eos) {
        const std::size_t n = std::min<std::size_t>(kChunk, samples.size() - pos);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);  // end of stream
        } else {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i) buf[0][i] = samples[pos + i];
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        // The encoder gives out a block only once it has buffered enough input, so a round may
        // yield none or several.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                // Unlike the flush above, this yields a page only when enough data has gathered or
                // the stream has ended.
                while (!eos && ogg_stream_pageout(&os, &page) != 0) {
                    WritePage(f, page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }
    // Teardown goes from the dependent objects to what they rest on: vi comes last because vd was
    // set up from it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // Closing writes out whatever is still buffered, so a failure at that point is reported too.
    const bool ok = std::fclose(f) == 0;
    if (!ok) error = "cannot finish " + path;
    return ok;
}

}  // namespace loomtools
