/*
 * Implements the pixel operations on premultiplied ARGB rasters: a three-pass box blur run per
 * channel plane, finding and cropping the drawn area, pasting, and PNG encoding through libpng
 * into a string. Blur splits every pixel into four 8-bit planes widened to fixed point,
 * box-filters each plane along rows then columns three times, writes them back, and finally clamps
 * colour to alpha. EncodePng unpremultiplies each pixel before repacking it for the chosen
 * PngKind, and on a libpng error jumps back to discard the partial output.
 */
#include "tools/artgen/Raster.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace artgen {

namespace {

// One box pass of half-width `b` along rows (horizontal) or columns, on one
// channel plane of 16-bit fixed point values.
void BoxPass(std::vector<uint32_t>& plane, int w, int h, int b, bool horizontal) {
    const int n = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    const size_t step = horizontal ? 1 : size_t(w);
    // Each row or column is copied out first because the sliding sum still reads source values at
    // indices the loop has already overwritten in the plane.
    std::vector<uint32_t> line(static_cast<size_t>(n));
    const uint32_t div = uint32_t(2 * b + 1);
    for (int l = 0; l < lines; ++l) {
        const size_t base = horizontal ? size_t(l) * size_t(w) : size_t(l);
        for (int i = 0; i < n; ++i) line[size_t(i)] = plane[base + size_t(i) * step];
        // Pixels outside the raster count as transparent.
        uint64_t sum = 0;
        // Seeds the window for index 0 with pixels 0..b; the b pixels left of the edge add
        // nothing.
        for (int i = 0; i <= b && i < n; ++i) sum += line[size_t(i)];
        for (int i = 0; i < n; ++i) {
            // Rounded division, then the window slides by adding index i+b+1 and dropping index
            // i-b; with b = 1 and a line {0, 300, 600}, index 0 gets (300 + 1) / 3 = 100.
            plane[base + size_t(i) * step] = uint32_t((sum + div / 2) / div);
            const int add = i + b + 1, sub = i - b;
            if (add < n) sum += line[size_t(add)];
            if (sub >= 0) sum -= line[size_t(sub)];
        }
    }
}

// Handed to libpng as the io pointer so PngWrite can append into the caller's string.
struct PngWriteState {
    std::string* out;
};

void PngWrite(png_structp png, png_bytep data, png_size_t len) {
    auto* st = static_cast<PngWriteState*>(png_get_io_ptr(png));
    st->out->append(reinterpret_cast<const char*>(data), len);
}

void PngFlush(png_structp) {}

}  // namespace

// Divides each colour by alpha with rounding: r = 64 at a = 128 gives (64*255 + 64) / 128 = 128;
// opaque pixels pass through unchanged, transparent ones get zero colour, and min caps colours
// that exceeded their alpha.
void Unpremultiply(uint32_t p, uint8_t rgba[4]) {
    const uint32_t a = p >> 24;
    uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    if (a == 0) {
        r = g = b = 0;
    } else if (a < 255) {
        r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
        g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
        b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
    }
    rgba[0] = uint8_t(r);
    rgba[1] = uint8_t(g);
    rgba[2] = uint8_t(b);
    rgba[3] = uint8_t(a);
}

void Blur(Raster& r, double radius) {
    if (radius < 0.5 || r.width == 0 || r.height == 0) return;
    // Three boxes of half-width b give a variance of b(b+1).
    const int b = std::max(1, int(std::lround((std::sqrt(4.0 * radius * radius + 1.0) - 1.0) / 2.0)));
    const size_t n = r.pixels.size();
    // Shifts 0, 8, 16, 24 pick blue, green, red and alpha in turn; the << 8 adds 8 fractional bits
    // so the six passes lose less to rounding.
    for (int shift = 0; shift < 32; shift += 8) {
        std::vector<uint32_t> plane(n);
        for (size_t i = 0; i < n; ++i) plane[i] = ((r.pixels[i] >> shift) & 0xFF) << 8;
        for (int pass = 0; pass < 3; ++pass) {
            BoxPass(plane, r.width, r.height, b, true);
            BoxPass(plane, r.width, r.height, b, false);
        }
        for (size_t i = 0; i < n; ++i) {
            // Adding 128 before shifting rounds back to the nearest 8-bit value.
            const uint32_t v = std::min<uint32_t>(255, (plane[i] + 128) >> 8);
            r.pixels[i] = (r.pixels[i] & ~(0xFFu << shift)) | (v << shift);
        }
    }
    // Rounding may leave a colour channel above its alpha; premultiplied
    // pixels must not.
    for (uint32_t& p : r.pixels) {
        const uint32_t a = p >> 24;
        uint32_t c[3] = {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
        for (uint32_t& v : c) v = std::min(v, a);
        p = (a << 24) | (c[0] << 16) | (c[1] << 8) | c[2];
    }
}

Rect OpaqueBounds(const Raster& r) {
    // x1 stays -1 unless some pixel has nonzero alpha, which marks the empty case.
    int x0 = r.width, y0 = r.height, x1 = -1, y1 = -1;
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            if ((r.At(x, y) >> 24) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return Rect{};
    return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Raster Crop(const Raster& r, const Rect& rect) {
    Raster out(rect.w, rect.h);
    // No bounds are checked: rect must lie inside r, and each row copies rect.w pixels of 4 bytes.
    for (int y = 0; y < rect.h; ++y) std::memcpy(out.Row(y), r.Row(rect.y + y) + rect.x, size_t(rect.w) * 4);
    return out;
}

void Paste(Raster& dst, const Raster& src, int x, int y) {
    for (int row = 0; row < src.height; ++row) std::memcpy(dst.Row(y + row) + x, src.Row(row), size_t(src.width) * 4);
}

bool EncodePng(const Raster& r, PngKind kind, std::string& out) {
    out.clear();
    // An empty raster yields false with out already cleared.
    if (r.width <= 0 || r.height <= 0) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    int channels = 4, colorType = PNG_COLOR_TYPE_RGBA;
    if (kind == PngKind::Rgb) {
        channels = 3;
        colorType = PNG_COLOR_TYPE_RGB;
    } else if (kind == PngKind::AlphaGrey) {
        channels = 1;
        colorType = PNG_COLOR_TYPE_GRAY;
    }
    std::vector<uint8_t> row(size_t(r.width) * size_t(channels));
    PngWriteState st{&out};
    // Any libpng error after this point jumps back here; the structs are destroyed and the partial
    // bytes dropped so the caller never sees half a file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return false;
    }
    png_set_write_fn(png, &st, PngWrite, PngFlush);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, png_uint_32(r.width), png_uint_32(r.height), 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            uint8_t px[4];
            Unpremultiply(r.At(x, y), px);
            uint8_t* d = &row[size_t(x) * size_t(channels)];
            switch (kind) {
                case PngKind::Rgba:
                    std::memcpy(d, px, 4);
                    break;
                case PngKind::Rgb:
                    std::memcpy(d, px, 3);
                    break;
                case PngKind::AlphaGrey:
                    d[0] = px[3];
                    break;
                case PngKind::ColorKey:
                    // Alpha 128 and above becomes fully opaque with its straight colour; anything
                    // below becomes the key with alpha 0.
                    if (px[3] >= 128) {
                        d[0] = px[0];
                        d[1] = px[1];
                        d[2] = px[2];
                        d[3] = 255;
                        // An opaque pixel must never read as the key (red and blue
                        // at least 248 with no green).
                        if (d[0] >= 248 && d[1] == 0 && d[2] >= 248) d[1] = 1;
                    } else {
                        d[0] = 255;
                        d[1] = 0;
                        d[2] = 255;
                        d[3] = 0;
                    }
                    break;
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace artgen
