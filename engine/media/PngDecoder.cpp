// PNG through libpng, read from the engine's file layer into the shared
// power-of-two ARGB buffer, and the buffer helpers all decoders share.
#include <png.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/media/ImageDecoders.h"

namespace {

// What the libpng callbacks share: the file and the error text of the load.
struct PngReadContext {
    // The open engine file that PngRead pulls bytes from; LoadPngImage opens and closes it.
    TFile* file;
    // PngError writes libpng's fatal text here, cut to 199 characters by snprintf, and the setjmp
    // branch logs it; the zero start leaves it empty otherwise.
    char message[200];
};

// Keeps the text for the log and jumps back to LoadPngImage's setjmp with png_longjmp, so control
// never returns to libpng after a fatal error.
[[noreturn]] void PngError(png_structp png, png_const_charp message) {
    auto* context = static_cast<PngReadContext*>(png_get_error_ptr(png));
    std::snprintf(context->message, sizeof(context->message), "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

// Warnings (odd chunks, colour profiles) do not stop a decode and are not
// worth a log line each.
void PngWarning(png_structp, png_const_charp) {}

// libpng asks for exact byte counts, so a short read or a length above INT_MAX (FileRead takes an
// int) becomes a fatal png_error: a cut file fails the whole load instead of leaving rows
// unfilled.
void PngRead(png_structp png, png_bytep data, size_t length) {
    auto* context = static_cast<PngReadContext*>(png_get_io_ptr(png));
    if (length > size_t(INT_MAX) || FileRead(context->file, data, int(length)) != int(length))
        png_error(png, "Read Error");
}

}  // namespace

// Doubles from 1 until it reaches n: n = 300 runs 1, 2, 4 … 256, 512 and gives 512; n = 256 gives
// 256; n of 1 or less gives 1.
int ImageSide(int n) {
    int side = 1;
    while (side < n) side <<= 1;
    return side;
}

// Nothing to copy from when the image area is empty, so the buffer is left as it is.
void ExtendImageEdges(uint32_t* pixels, int width, int height, int side) {
    if (width <= 0 || height <= 0) return;
    for (int y = 0; y < height; ++y) {
        uint32_t* row = pixels + size_t(y) * side;
        for (int x = width; x < side; ++x) row[x] = row[width - 1];
    }
    // The rows are padded on the right first, so copying the last image row whole also carries its
    // padding into the rows below.
    const uint32_t* last = pixels + size_t(height - 1) * side;
    for (int y = height; y < side; ++y) std::memcpy(pixels + size_t(y) * side, last, size_t(side) * 4);
}

bool LoadPngImage(const char* fileName, uint32_t** pixels, int* width, int* height, int* channels, int* side,
                  int* hasAlpha) {
    TFile* file = FileOpen(fileName, kFileReadBinary);
    if (!file) {
        Log("LoadPngImage: cannot open %s", fileName ? fileName : "(null)");
        *pixels = nullptr;
        return false;
    }
    unsigned char signature[8];
    // These 8 bytes are already consumed; png_set_sig_bytes(8) further down tells libpng not to
    // read them again.
    if (FileRead(file, signature, 8) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        Log("LoadPngImage: %s is not a PNG file", fileName);
        *pixels = nullptr;
        FileClose(file);
        return false;
    }
    // The same context serves as libpng's error pointer here and as its io pointer in
    // png_set_read_fn.
    PngReadContext context{file, {0}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &context, PngError, PngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        Log("LoadPngImage: libpng could not start on %s", fileName);
        if (png) png_destroy_read_struct(&png, nullptr, nullptr);
        *pixels = nullptr;
        FileClose(file);
        return false;
    }
    // Written after setjmp and read after a jump back: kept in memory.
    uint32_t* volatile buffer = nullptr;
    png_bytep* volatile rows = nullptr;
    // Every later failure (PngError, a failed read, the size, layout or memory checks) lands here;
    // rows and buffer may still be null.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::free(rows);
        std::free(buffer);
        FileClose(file);
        Log("LoadPngImage: %s: %s", fileName, context.message);
        *pixels = nullptr;
        return false;
    }
    // libpng refuses larger images itself before it sizes anything.
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_set_read_fn(png, &context, PngRead);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);

    png_uint_32 w = 0, h = 0;
    int depth = 0, colourType = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colourType, nullptr, nullptr, nullptr);
    // Also turns a zero width or height into an error.
    if (w == 0 || h == 0 || w > png_uint_32(kMaxImageSide) || h > png_uint_32(kMaxImageSide))
        png_error(png, "image size out of range");

    // These transforms bring every format to four bytes per pixel: the filler adds 255 only where
    // no alpha exists, and png_set_bgr gives the blue, green, red, alpha memory order.
    if (depth == 16) png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_expand(png);
    if (depth < 8) png_set_expand(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_expand(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    double fileGamma = 0.0;
    if (png_get_gAMA(png, info, &fileGamma)) png_set_gamma(png, 2.2, fileGamma);
    // Needed so png_read_image hands back whole final rows for interlaced files.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    int alpha = (colourType & PNG_COLOR_MASK_ALPHA) ? 1 : 0;
    // For a palette file, the colour type after png_read_update_info shows whether a transparency
    // chunk added alpha.
    if (colourType == PNG_COLOR_TYPE_PALETTE) alpha = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) ? 1 : 0;
    // Ensures four bytes per pixel, so each image row fits a row of the buffer: w = 300 needs
    // exactly 1200 bytes.
    if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "unexpected row layout");

    const int s = ImageSide(int(std::max(w, h)));
    // A buffer the caller already holds is freed here, so after a later failure *pixels is null.
    if (*pixels) std::free(*pixels);
    *pixels = nullptr;
    // calloc leaves the padding outside the image as zero; no edge extension follows.
    buffer = static_cast<uint32_t*>(std::calloc(size_t(s) * s, 4));
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * h));
    if (!buffer || !rows) png_error(png, "out of memory");
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = reinterpret_cast<png_bytep>(buffer + size_t(y) * s);
    png_read_image(png, rows);
    png_read_end(png, nullptr);

    *channels = png_get_channels(png, info);
    std::free(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    FileClose(file);
    *width = int(w);
    *height = int(h);
    *side = s;
    *hasAlpha = alpha;
    *pixels = buffer;
    return true;
}

// Wraps LoadPngImage: the channel count is dropped and the integer alpha flag becomes a bool; on
// failure no output is written.
bool DecodePng(const char* fileName, uint32_t** pixels, int* width, int* height, int* side, uint32_t* background,
               bool* hasAlpha) {
    uint32_t* buffer = nullptr;
    int w = 0, h = 0, channels = 0, s = 0, alpha = 0;
    if (!LoadPngImage(fileName, &buffer, &w, &h, &channels, &s, &alpha)) return false;
    *pixels = buffer;
    *width = w;
    *height = h;
    *side = s;
    // The background chunk is not read: the colour stays black.
    if (background) *background = 0;
    *hasAlpha = alpha != 0;
    return true;
}
