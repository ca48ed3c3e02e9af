/*
 * Encodes generated stereo to an Ogg Vorbis image in memory and decodes one back. `EncodeOgg` sets
 * up a VBR encoder at the synth's rate, flushes the three header packets onto their own pages,
 * then feeds audio in chunks. After each chunk it drains finished blocks into packets and pages; a
 * zero-frame write marks the end of input. `DecodeOgg` reads from a string through `MemReader`
 * callbacks handed to vorbisfile.
 */
#include "tools/soundgen/OggWriter.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "tools/soundgen/Synth.h"

namespace soundgen {

namespace {

// An Ogg file is its pages back to back, each page its header bytes followed by its body.
void AppendPage(const ogg_page& page, std::string& out) {
    out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
}

struct MemReader {
    const std::string* data;
    size_t pos;
};

// Behaves like fread, counting whole items; with size 1 and n 4096 and only 100 bytes left, it
// copies 100 bytes and returns 100.
size_t MemRead(void* ptr, size_t size, size_t n, void* src) {
    auto* m = static_cast<MemReader*>(src);
    const size_t want = size * n;
    const size_t have = std::min(want, m->data->size() - m->pos);
    std::memcpy(ptr, m->data->data() + m->pos, have);
    m->pos += have;
    return size ? have / size : 0;
}

// For example, SEEK_END with offset -10 on 1000 bytes moves to 990. Positions before the start or
// past the end return -1.
int MemSeek(void* src, ogg_int64_t off, int whence) {
    auto* m = static_cast<MemReader*>(src);
    long long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? (long long)m->pos : (long long)m->data->size();
    const long long p = base + off;
    if (p < 0 || p > (long long)m->data->size()) return -1;
    m->pos = size_t(p);
    return 0;
}

long MemTell(void* src) { return long(static_cast<MemReader*>(src)->pos); }

}  // namespace

bool EncodeOgg(const std::vector<float>& stereo, double quality, std::string& out) {
    out.clear();
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Fails when libvorbisenc rejects the quality for two channels at `kRate`.
    if (vorbis_encode_init_vbr(&vi, 2, kRate, float(quality)) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x56444c4e);  // a fixed serial keeps the output reproducible
    ogg_packet header, comm, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) AppendPage(page, out);

    // Frames are sample pairs; an odd last sample is dropped, so 9 floats give 4 frames.
    const size_t frames = stereo.size() / 2;
    const size_t chunk = 4096;
    size_t done = 0;
    bool eos = false;
    while (!eos) {
        // For example, 10000 frames go in as 4096, 4096 and 1808 frames, followed by a final pass
        // with n = 0.
        const size_t n = std::min(chunk, frames - done);
        if (n == 0) {
            // Writing zero frames tells the encoder the input has ended, so it emits its last
            // blocks and the end-of-stream packet.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            // The encoder's buffer holds one array per channel, so interleaved left/right pairs
            // are split here.
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i) {
                buf[0][i] = stereo[2 * (done + i)];
                buf[1][i] = stereo[2 * (done + i) + 1];
            }
            vorbis_analysis_wrote(&vd, int(n));
            done += n;
        }
        // The nested loops drain every finished block, packet and full page before more input is
        // given.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    AppendPage(page, out);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        // The final pass flushes any partial page and ends the loop even if no page carried the
        // end-of-stream flag. Empty input still goes through this pass and yields a stream with
        // headers.
        if (n == 0) {
            while (ogg_stream_flush(&os, &page) != 0) {
                AppendPage(page, out);
                if (ogg_page_eos(&page)) eos = true;
            }
            eos = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // The header pages alone make the output non-empty once setup succeeds.
    return !out.empty();
}

bool DecodeOgg(const std::string& data, std::vector<float>& samples, int& channels, long& rate) {
    samples.clear();
    MemReader reader{&data, 0};
    // No close callback is given; the reader owns nothing to close.
    ov_callbacks cb{MemRead, MemSeek, nullptr, MemTell};
    OggVorbis_File vf;
    if (ov_open_callbacks(&reader, &vf, nullptr, 0, cb) != 0) return false;
    // The index -1 asks for the current bitstream's info.
    vorbis_info* vi = ov_info(&vf, -1);
    channels = vi->channels;
    rate = vi->rate;
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        // n is frames per channel, up to 4096 per call; 0 means the end of the stream.
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        // A negative count is a decode error; the file is released before returning false.
        if (n < 0) {
            ov_clear(&vf);
            return false;
        }
        if (n == 0) break;
        // Re-interleaves the per-channel arrays into frame order.
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c) samples.push_back(pcm[c][i]);
    }
    ov_clear(&vf);
    return true;
}

}  // namespace soundgen
