#pragma once
// Pixel buffers of the art generator: premultiplied ARGB in native 32-bit
// words (cairo's CAIRO_FORMAT_ARGB32), with the operations the generator
// needs on them: blur, crop to the drawn area, and PNG encoding.
#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

struct Raster {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // premultiplied ARGB, row by row

    Raster() = default;
    Raster(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h), 0) {}
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint32_t& At(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    const uint32_t* Row(int y) const { return &pixels[size_t(y) * size_t(width)]; }
    uint32_t* Row(int y) { return &pixels[size_t(y) * size_t(width)]; }
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Blurs all four channels with three box passes (close to a Gaussian whose
// standard deviation is about `radius`). A radius below 0.5 changes nothing.
void Blur(Raster& r, double radius);

// The smallest rectangle holding every pixel with alpha above 0; w = h = 0
// when the raster is empty.
Rect OpaqueBounds(const Raster& r);

Raster Crop(const Raster& r, const Rect& rect);

// Copies `src` into `dst` at (x, y); the area must lie inside `dst`.
void Paste(Raster& dst, const Raster& src, int x, int y);

// PNG encodings, byte for byte the same for the same pixels.
enum class PngKind {
    Rgba,       // 8-bit RGBA, straight alpha
    Rgb,        // 8-bit RGB, alpha dropped (the colour half of a masked image)
    AlphaGrey,  // 8-bit grey holding the alpha (the ".mask.png" half)
    ColorKey,   // 8-bit RGBA where every pixel is opaque or is the colour key
                // (255, 0, 255) with alpha 0; alpha is thresholded at half
};
bool EncodePng(const Raster& r, PngKind kind, std::string& out);

// Straight RGBA bytes of one premultiplied pixel.
void Unpremultiply(uint32_t p, uint8_t rgba[4]);

}  // namespace artgen
