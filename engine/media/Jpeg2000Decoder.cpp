// JPEG-2000 (JP2 files and raw JPC code streams) through OpenJPEG, read from
// the engine's file layer. Grey images become opaque grey pixels, colour
// images take their red, green and blue components; an opacity component
// fills the alpha byte. Components of more than 8 bits keep their top 8.
#include <openjpeg.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/media/ImageDecoders.h"

namespace {

constexpr OPJ_SIZE_T kStreamBufferSize = 65536;

OPJ_SIZE_T StreamRead(void* buffer, OPJ_SIZE_T count, void* user) {
    if (count > OPJ_SIZE_T(INT_MAX)) count = OPJ_SIZE_T(INT_MAX);
    const int got = FileRead(static_cast<TFile*>(user), buffer, int(count));
    return got > 0 ? OPJ_SIZE_T(got) : OPJ_SIZE_T(-1);
}

OPJ_OFF_T StreamSkip(OPJ_OFF_T count, void* user) {
    auto* file = static_cast<TFile*>(user);
    const OPJ_OFF_T target = OPJ_OFF_T(FileTell(file)) + count;
    if (target < 0 || target > OPJ_OFF_T(INT_MAX) || FileSeek(file, int(target), kSeekStart) != 0) return -1;
    return count;
}

OPJ_BOOL StreamSeek(OPJ_OFF_T offset, void* user) {
    if (offset < 0 || offset > OPJ_OFF_T(INT_MAX)) return OPJ_FALSE;
    return FileSeek(static_cast<TFile*>(user), int(offset), kSeekStart) == 0 ? OPJ_TRUE : OPJ_FALSE;
}

void LogOpenJpegError(const char* message, void* user) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    Log("DecodeJpeg2000: %s: %s", static_cast<const char*>(user), text.c_str());
}

void IgnoreMessage(const char*, void*) {}

// The format by the first bytes: the JP2 signature box or a code stream's
// start-of-codestream and size markers.
bool DetectFormat(TFile* file, OPJ_CODEC_FORMAT* format) {
    unsigned char head[12] = {0};
    const int got = FileRead(file, head, 12);
    FileSeek(file, 0, kSeekStart);
    static const unsigned char kJp2[12] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    static const unsigned char kJ2k[4] = {0xFF, 0x4F, 0xFF, 0x51};
    if (got >= 12 && std::memcmp(head, kJp2, 12) == 0) {
        *format = OPJ_CODEC_JP2;
        return true;
    }
    if (got >= 4 && std::memcmp(head, kJ2k, 4) == 0) {
        *format = OPJ_CODEC_J2K;
        return true;
    }
    return false;
}

// A component whose samples cover the image one to one; null otherwise.
const opj_image_comp_t* Readable(const opj_image_t* image, int index, int width, int height) {
    if (index < 0 || index >= int(image->numcomps)) return nullptr;
    const opj_image_comp_t* c = &image->comps[index];
    if (!c->data || int(c->w) != width || int(c->h) != height || c->dx != 1 || c->dy != 1 || c->prec < 1 ||
        c->prec > 31)
        return nullptr;
    return c;
}

// A sample scaled to 8 bits: below 8 bits it is shifted up (a 1-bit sample 1
// becomes 128), above it keeps its top 8 bits.
uint32_t Sample8(const opj_image_comp_t* c, size_t i) {
    int64_t s = c->data[i];
    if (c->sgnd) s += int64_t(1) << (c->prec - 1);
    const int shift = 8 - int(c->prec);
    const int64_t v = shift >= 0 ? s << shift : s >> -shift;
    return uint32_t(v) & 0xFF;
}

void FillByte(uint32_t* pixels, int side, const opj_image_comp_t* c, int width, int height, int byte) {
    const int shift = byte * 8;
    const uint32_t keep = ~(uint32_t(0xFF) << shift);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = pixels + size_t(y) * side;
        for (int x = 0; x < width; ++x) row[x] = (row[x] & keep) | (Sample8(c, size_t(y) * width + x) << shift);
    }
}

// Fills the buffer from the decoded image; false for colour spaces that
// have no red, green and blue components.
bool ConvertImage(const char* fileName, const opj_image_t* image, int width, int height, int side, uint32_t* pixels,
                  bool* hasAlpha) {
    const int count = int(image->numcomps);
    bool grey;
    switch (image->color_space) {
        case OPJ_CLRSPC_GRAY:
            grey = true;
            break;
        case OPJ_CLRSPC_SRGB:
            grey = false;
            break;
        case OPJ_CLRSPC_UNKNOWN:
        case OPJ_CLRSPC_UNSPECIFIED:
            grey = count <= 2;
            break;
        default:
            Log("DecodeJpeg2000: %s: colour space %d is not supported", fileName, int(image->color_space));
            return false;
    }
    // The opacity component: the one marked as alpha, else the last of two
    // (grey) or four (colour) components.
    int opacity = -1;
    for (int i = 0; i < count; ++i)
        if (image->comps[i].alpha) opacity = i;
    if (opacity < 0 && ((grey && count == 2) || (!grey && count == 4))) opacity = count - 1;
    int colour[3] = {-1, -1, -1};
    for (int i = 0, n = 0; i < count && n < 3; ++i)
        if (i != opacity) colour[n++] = i;

    const size_t total = size_t(side) * side;
    const opj_image_comp_t* alpha = Readable(image, opacity, width, height);
    if (grey) {
        const opj_image_comp_t* g = Readable(image, colour[0], width, height);
        if (!g) {
            std::memset(pixels, 0, total * 4);
        } else {
            for (size_t i = 0; i < total; ++i) pixels[i] = 0xFF000000u;
            for (int byte = 0; byte < 3; ++byte) FillByte(pixels, side, g, width, height, byte);
        }
    } else {
        for (size_t i = 0; i < total; ++i) pixels[i] = 0xFF000000u;
        // Red, green, blue into bytes 2, 1, 0.
        for (int k = 0; k < 3; ++k)
            if (const opj_image_comp_t* c = Readable(image, colour[k], width, height))
                FillByte(pixels, side, c, width, height, 2 - k);
    }
    *hasAlpha = alpha != nullptr;
    if (alpha) FillByte(pixels, side, alpha, width, height, 3);
    ExtendImageEdges(pixels, width, height, side);
    return true;
}

}  // namespace

bool DecodeJpeg2000(const char* fileName, uint32_t** pixels, int* width, int* height, int* side, bool* hasAlpha) {
    TFile* file = FileOpen(fileName, kFileReadBinary);
    if (!file) {
        Log("DecodeJpeg2000: cannot open %s", fileName ? fileName : "(null)");
        return false;
    }
    OPJ_CODEC_FORMAT format = OPJ_CODEC_UNKNOWN;
    if (!DetectFormat(file, &format)) {
        Log("DecodeJpeg2000: %s is neither a JP2 file nor a JPEG-2000 code stream", fileName);
        FileClose(file);
        return false;
    }
    const int fileSize = file->GetSize();
    opj_stream_t* stream = opj_stream_create(kStreamBufferSize, OPJ_TRUE);
    opj_codec_t* codec = opj_create_decompress(format);
    if (!stream || !codec) {
        Log("DecodeJpeg2000: %s: OpenJPEG could not start", fileName);
        if (stream) opj_stream_destroy(stream);
        if (codec) opj_destroy_codec(codec);
        FileClose(file);
        return false;
    }
    opj_stream_set_read_function(stream, StreamRead);
    opj_stream_set_skip_function(stream, StreamSkip);
    opj_stream_set_seek_function(stream, StreamSeek);
    opj_stream_set_user_data(stream, file, nullptr);
    opj_stream_set_user_data_length(stream, OPJ_UINT64(fileSize > 0 ? fileSize : 0));
    void* name = const_cast<char*>(fileName);
    opj_set_error_handler(codec, LogOpenJpegError, name);
    opj_set_warning_handler(codec, IgnoreMessage, nullptr);
    opj_set_info_handler(codec, IgnoreMessage, nullptr);

    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    opj_image_t* image = nullptr;
    bool ok = opj_setup_decoder(codec, &parameters) && opj_read_header(stream, codec, &image) && image;
    int w = 0, h = 0;
    if (ok) {
        w = int(image->x1) - int(image->x0);
        h = int(image->y1) - int(image->y0);
        // Sizes and component counts come from the file: checked before the
        // library sizes the decoded planes from them.
        if (image->x1 < image->x0 || image->y1 < image->y0 || w <= 0 || h <= 0 || w > kMaxImageSide ||
            h > kMaxImageSide || image->numcomps < 1 || image->numcomps > 4) {
            Log("DecodeJpeg2000: %s: image of %dx%d with %u components not supported", fileName, w, h,
                unsigned(image->numcomps));
            ok = false;
        }
    }
    ok = ok && opj_decode(codec, stream, image) && opj_end_decompress(codec, stream);
    uint32_t* buffer = nullptr;
    int s = 0;
    bool alpha = false;
    if (ok) {
        s = ImageSide(w > h ? w : h);
        buffer = static_cast<uint32_t*>(std::malloc(size_t(s) * s * 4));
        if (!buffer) Log("DecodeJpeg2000: %s: out of memory", fileName);
        ok = buffer && ConvertImage(fileName, image, w, h, s, buffer, &alpha);
    }
    if (image) opj_image_destroy(image);
    opj_destroy_codec(codec);
    opj_stream_destroy(stream);
    FileClose(file);
    if (!ok) {
        std::free(buffer);
        return false;
    }
    *pixels = buffer;
    *width = w;
    *height = h;
    *side = s;
    *hasAlpha = alpha;
    return true;
}
