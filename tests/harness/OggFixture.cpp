/*
 * Builds an in-memory Ogg Vorbis file of a sine tone. The three header packets are written first.
 * Audio is then fed in chunks of up to 1024 samples through the encoder's block and bitrate
 * stages, and each finished page is appended to the output string. A zero-sample write closes the
 * stream.
 */
#include "tests/harness/OggFixture.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

namespace testharness {

std::string EncodeOggTone(double seconds, int sampleRate, int channels, double frequency, float amplitude) {
    std::string out;
    vorbis_info info;
    vorbis_info_init(&info);
    // Encodes in VBR at quality 0.3. If setup fails, the answer is an empty string.
    if (vorbis_encode_init_vbr(&info, channels, sampleRate, 0.3f) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1234);  // a fixed serial keeps the bytes stable

    ogg_page page;
    auto writePage = [&] {
        out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
    };
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    while (ogg_stream_flush(&stream, &page) != 0) writePage();

    // 0.5 s at 44100 Hz gives 22050 samples, which take 22 chunks.
    long total = std::lround(seconds * sampleRate);
    long done = 0;
    bool finished = false;
    while (!finished) {
        long n = std::min<long>(1024, total - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (long i = 0; i < n; ++i) {
                double t = double(done + i) / sampleRate;
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = amplitude * float(std::sin(2.0 * M_PI * frequency * (c + 1) * t));
            }
            done += n;
        }
        // A write of zero samples marks the end of the input; clamping keeps a negative count from
        // reaching the encoder.
        vorbis_analysis_wrote(&dsp, int(std::max<long>(n, 0)));
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage();
                    if (ogg_page_eos(&page)) finished = true;
                }
            }
        }
        // This flush only runs when no page carried the end-of-stream mark after the end was
        // announced.
        if (n <= 0 && !finished) {
            // The end was announced; flush what is left.
            while (ogg_stream_flush(&stream, &page) != 0) writePage();
            finished = true;
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace testharness
