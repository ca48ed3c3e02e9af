// JPEG through libjpeg (libjpeg-turbo's libjpeg 62 interface), read from the
// engine's file layer. libjpeg's errors come back here and fail the decode
// with a log line; they never end the program.
#include <cstddef>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <csetjmp>
#include <cstdlib>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/media/ImageDecoders.h"

namespace {

constexpr int kSourceBufferSize = 4096;
constexpr long kJpegMemoryLimit = 16777216;

struct FileSource {
    jpeg_source_mgr pub;
    TFile* file;
    JOCTET* buffer;
    boolean startOfFile;
};

FileSource* SourceOf(j_decompress_ptr cinfo) { return reinterpret_cast<FileSource*>(cinfo->src); }

void InitSource(j_decompress_ptr cinfo) { SourceOf(cinfo)->startOfFile = TRUE; }

boolean FillInputBuffer(j_decompress_ptr cinfo) {
    FileSource* src = SourceOf(cinfo);
    int got = FileRead(src->file, src->buffer, kSourceBufferSize);
    if (got <= 0) {
        if (src->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        // A cut file ends with a made-up end-of-image marker, so the decode
        // finishes with what it has.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = JOCTET(0xFF);
        src->buffer[1] = JOCTET(JPEG_EOI);
        got = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = size_t(got);
    src->startOfFile = FALSE;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    FileSource* src = SourceOf(cinfo);
    while (count > long(src->pub.bytes_in_buffer)) {
        count -= long(src->pub.bytes_in_buffer);
        FillInputBuffer(cinfo);
    }
    src->pub.next_input_byte += count;
    src->pub.bytes_in_buffer -= size_t(count);
}

void TermSource(j_decompress_ptr) {}

// The error manager: messages go to the log; a fatal error jumps back to
// the decode, which cleans up and fails.
struct JpegError {
    jpeg_error_mgr pub;
    jmp_buf jump;
    const char* fileName;
};

void JpegOutputMessage(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    cinfo->err->format_message(cinfo, text);
    Log("DecodeJpeg: %s: %s", reinterpret_cast<JpegError*>(cinfo->err)->fileName, text);
}

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
    cinfo->err->output_message(cinfo);
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

}  // namespace

void JpegFileSource(jpeg_decompress_struct* cinfo, TFile* file) {
    if (!cinfo->src) {
        auto* src = static_cast<FileSource*>(
            (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(FileSource)));
        src->buffer = static_cast<JOCTET*>(
            (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kSourceBufferSize));
        cinfo->src = &src->pub;
    }
    FileSource* src = SourceOf(cinfo);
    src->pub.init_source = InitSource;
    src->pub.fill_input_buffer = FillInputBuffer;
    src->pub.skip_input_data = SkipInputData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = TermSource;
    src->file = file;
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
}

bool DecodeJpeg(const char* fileName, uint32_t** pixels, int* width, int* height, int* side) {
    TFile* file = FileOpen(fileName, kFileReadBinary);
    if (!file) {
        Log("DecodeJpeg: cannot open %s", fileName ? fileName : "(null)");
        return false;
    }
    jpeg_decompress_struct cinfo;
    JpegError error;
    cinfo.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = JpegErrorExit;
    error.pub.output_message = JpegOutputMessage;
    error.fileName = fileName;
    // Written after setjmp and read after a jump back: kept in memory.
    uint32_t* volatile buffer = nullptr;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&cinfo);
        std::free(buffer);
        FileClose(file);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kJpegMemoryLimit;
    JpegFileSource(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > JDIMENSION(kMaxImageSide) ||
        cinfo.image_height > JDIMENSION(kMaxImageSide)) {
        Log("DecodeJpeg: %s: image size %ux%u out of range", fileName, unsigned(cinfo.image_width),
            unsigned(cinfo.image_height));
        std::longjmp(error.jump, 1);
    }
    // Blue, green, red and an opaque fourth byte: the buffer's own layout.
    cinfo.out_color_space = JCS_EXT_BGRA;
    const int w = int(cinfo.image_width), h = int(cinfo.image_height);
    const int s = ImageSide(w > h ? w : h);
    buffer = static_cast<uint32_t*>(std::malloc(size_t(s) * s * 4));
    if (!buffer) {
        Log("DecodeJpeg: %s: out of memory", fileName);
        std::longjmp(error.jump, 1);
    }
    jpeg_start_decompress(&cinfo);
    if (int(cinfo.output_width) != w || int(cinfo.output_height) != h || cinfo.output_components != 4) {
        Log("DecodeJpeg: %s: unexpected output layout", fileName);
        std::longjmp(error.jump, 1);
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(buffer + size_t(cinfo.output_scanline) * s);
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
    }
    const int rowsRead = int(cinfo.output_scanline);
    if (rowsRead == h)
        jpeg_finish_decompress(&cinfo);
    else
        jpeg_abort_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    FileClose(file);
    if (rowsRead < h) {
        // A source that stops mid-image leaves the rest as its last row.
        Log("DecodeJpeg: %s: only %d of %d rows decoded", fileName, rowsRead, h);
        if (rowsRead == 0) {
            std::free(buffer);
            return false;
        }
    }
    // The padding continues the image's edges, so filtering at the border
    // picks up no stray colour.
    ExtendImageEdges(buffer, w, rowsRead, s);
    *pixels = buffer;
    *width = w;
    *height = h;
    *side = s;
    return true;
}
