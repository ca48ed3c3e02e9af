/*
 * Builds byte images of a small outline-font format. Path assembles a glyph's command stream, and
 * Glyph carries one glyph's metrics and stream. Image writes a 12-byte header, then one 18-byte
 * record per glyph, then the streams in record order, working out each stream's offset from the
 * streams before it. Copy moves an image into a malloc'ed block.
 */
#pragma once
// Small ".mvec" images and outline paths for the font and rasteriser tests.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace mvectest {

// An outline command stream; coordinates in font units.
class Path {
public:
    Path& Fill() { return Byte(2).Byte(1); }
    Path& Group() { return Byte(1); }
    Path& Move(double x, double y) { return Byte(4).Point(x, y); }
    Path& Line(double x, double y) { return Byte(5).Point(x, y); }
    Path& Curve(double cx, double cy, double x, double y) { return Byte(6).Point(cx, cy).Point(x, y); }
    Path& End() { return Byte(8); }
    Path& Byte(uint8_t b) {
        bytes.push_back(b);
        return *this;
    }
    // A closed polygon, filled.
    Path& Polygon(const std::vector<std::pair<double, double>>& points) {
        // Needs at least one point. The fill command is added only when this move is the path's
        // first command, which is when the opcode plus two coordinates make exactly 5 bytes.
        Move(points[0].first, points[0].second);
        if (bytes.size() == 5) Fill();
        // i runs up to size so the last line returns to point 0 and closes the outline.
        for (size_t i = 1; i <= points.size(); ++i)
            Line(points[i % points.size()].first, points[i % points.size()].second);
        return *this;
    }
    Path& Rect(double x0, double y0, double x1, double y1) { return Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}); }
    const uint8_t* Data() const { return bytes.data(); }

    std::vector<uint8_t> bytes;

private:
    Path& Point(double x, double y) {
        for (double v : {x, y}) {
            // Each coordinate becomes signed fixed point with 7 fractional bits, low byte first:
            // 1.5 gives 192 (C0 00) and -1 gives -128 (80 FF).
            const uint16_t u = uint16_t(int16_t(v * 128.0));
            bytes.push_back(uint8_t(u & 0xFF));
            bytes.push_back(uint8_t(u >> 8));
        }
        return *this;
    }
};

struct Glyph {
    uint32_t code;
    int left, right, top, bottom, advance;  // in 1/128 font units
    std::vector<uint8_t> stream;            // empty: the single end byte
    int64_t offset = -1;                    // forced stream offset when >= 0
};

// A whole image: header, records, streams.
inline std::string Image(const std::vector<Glyph>& glyphs, int count = -1) {
    std::string out = "MVC4";
    const int n = count >= 0 ? count : int(glyphs.size());
    out += char(n & 0xFF);
    out += char(n >> 8);
    out.append(6, '\0');
    auto put = [&out](uint32_t v, int size) {
        for (int i = 0; i < size; ++i) out += char(v >> (8 * i));
    };
    uint32_t offset = uint32_t(12 + 18 * glyphs.size());
    for (const Glyph& g : glyphs) {
        put(g.code, 4);
        put(uint16_t(g.left), 2);
        put(uint16_t(g.right), 2);
        put(uint16_t(g.top), 2);
        put(uint16_t(g.bottom), 2);
        put(uint16_t(g.advance), 2);
        // A forced offset does not stop the running offset from advancing. Two glyphs with empty
        // streams and no forced offsets get 48 and 49.
        put(g.offset >= 0 ? uint32_t(g.offset) : offset, 4);
        offset += uint32_t(g.stream.empty() ? 1 : g.stream.size());
    }
    for (const Glyph& g : glyphs) {
        if (g.stream.empty())
            out += char(8);
        else
            out.append(g.stream.begin(), g.stream.end());
    }
    return out;
}

// A malloc'ed copy, as a TVecFont takes it.
inline uint8_t* Copy(const std::string& image) {
    // malloc(0) may return null, so at least one byte is asked for.
    auto* p = static_cast<uint8_t*>(std::malloc(image.size() ? image.size() : 1));
    std::memcpy(p, image.data(), image.size());
    return p;
}

}  // namespace mvectest
