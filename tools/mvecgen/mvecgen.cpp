// mvecgen: converts a TrueType font into the engine's ".mvec" vector font.
//
//   mvecgen <font.ttf> <out.mvec> [<out.cpp> <symbol>]
//
// The glyphs are Latin-1 (32-126 and 160-255, the soft hyphen included) and
// the Windows-1252 extras that text typed on a Western keyboard holds (curly
// quotes, dashes, the ellipsis, the euro sign, ...). Outlines keep their
// quadratic curves: FreeType resolves the implied on-curve points and each
// piece becomes a move, line or curve command. Font units are scaled so that
// one em is 160 font units: a TrueType unit of a 2048-unit em becomes 10
// stored units (1/128 of a font unit), which keeps every value exact and
// inside 16 bits. With the optional C++ output the same bytes are written as
// an array for the program's built-in copy. The same font gives the same
// bytes on every run.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr int kEmUnits = 160;        // font units per em in the output
constexpr int kStoredPerUnit = 128;  // stored integers per font unit

std::vector<uint32_t> CharacterSet() {
    std::vector<uint32_t> codes;
    for (uint32_t c = 32; c <= 126; ++c) codes.push_back(c);
    for (uint32_t c = 160; c <= 255; ++c) codes.push_back(c);
    const uint32_t extras[] = {0x0152, 0x0153, 0x0160, 0x0161, 0x0178, 0x017D, 0x017E, 0x0192, 0x02C6,
                               0x02DC, 0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E,
                               0x2020, 0x2021, 0x2022, 0x2026, 0x2030, 0x2039, 0x203A, 0x20AC, 0x2122};
    codes.insert(codes.end(), std::begin(extras), std::end(extras));
    std::sort(codes.begin(), codes.end());
    return codes;
}

struct Writer {
    std::vector<uint8_t> bytes;
    long scaleNum = 1, scaleDen = 1;  // TrueType units -> stored units
    bool overflow = false;
    FT_Vector start{}, current{};
    bool open = false;

    void U8(unsigned v) { bytes.push_back(uint8_t(v)); }
    void I16(long v) {
        if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max()) overflow = true;
        const uint16_t u = uint16_t(int16_t(v));
        U8(u & 0xFF);
        U8(u >> 8);
    }
    long Scale(long v) const {
        // Rounded to the nearest stored unit (exact for 2048-unit ems).
        const long n = v * scaleNum;
        return n >= 0 ? (n + scaleDen / 2) / scaleDen : -((-n + scaleDen / 2) / scaleDen);
    }
    void Point(const FT_Vector* p) {
        // TrueType y grows upward; the format's grows downward.
        I16(Scale(p->x));
        I16(-Scale(p->y));
    }
    void Close() {
        if (open && (current.x != start.x || current.y != start.y)) {
            U8(5);
            Point(&start);
        }
        open = false;
    }
};

int MoveTo(const FT_Vector* to, void* user) {
    auto* w = static_cast<Writer*>(user);
    const bool first = w->bytes.empty();
    w->Close();
    w->U8(4);
    w->Point(to);
    // The whole glyph is one fill group drawn with fill 1 on the left of its
    // edges; the scan converter fills by even-odd crossing.
    if (first) {
        w->U8(2);
        w->U8(1);
    }
    w->start = w->current = *to;
    w->open = true;
    return 0;
}

int LineTo(const FT_Vector* to, void* user) {
    auto* w = static_cast<Writer*>(user);
    w->U8(5);
    w->Point(to);
    w->current = *to;
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* w = static_cast<Writer*>(user);
    w->U8(6);
    w->Point(control);
    w->Point(to);
    w->current = *to;
    return 0;
}

int CubicTo(const FT_Vector*, const FT_Vector*, const FT_Vector*, void*) {
    // TrueType outlines are quadratic; a cubic outline is not ours to convert.
    return 1;
}

struct Glyph {
    uint32_t code;
    int16_t left, right, top, bottom, advance;
    std::vector<uint8_t> stream;
};

void Put16(std::vector<uint8_t>& out, int v) {
    const uint16_t u = uint16_t(int16_t(v));
    out.push_back(u & 0xFF);
    out.push_back(u >> 8);
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

bool WriteFile(const std::string& path, const std::string& data) {
    const std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "mvecgen: cannot write %s\n", tmp.c_str());
        return false;
    }
    const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    if (std::fclose(f) != 0 || !ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "mvecgen: cannot write %s\n", path.c_str());
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

std::string CppSource(const std::vector<uint8_t>& image, const std::string& symbol) {
    std::string s = "// Generated by tools/mvecgen from a free TrueType font.\n#include <cstddef>\n\n";
    s += "extern const unsigned char " + symbol + "[];\nextern const std::size_t " + symbol + "Size;\n\n";
    s += "const unsigned char " + symbol + "[] = {";
    char buf[8];
    for (size_t i = 0; i < image.size(); ++i) {
        if (i % 16 == 0) s += "\n   ";
        std::snprintf(buf, sizeof buf, " %u,", image[i]);
        s += buf;
    }
    s += "\n};\nconst std::size_t " + symbol + "Size = sizeof " + symbol + ";\n";
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: mvecgen <font.ttf> <out.mvec> [<out.cpp> <symbol>]\n");
        return 2;
    }
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &face) != 0) {
        std::fprintf(stderr, "mvecgen: cannot open the font %s\n", argv[1]);
        return 1;
    }
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        std::fprintf(stderr, "mvecgen: %s has no scalable outlines\n", argv[1]);
        return 1;
    }

    const FT_Outline_Funcs funcs = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    std::vector<Glyph> glyphs;
    for (uint32_t code : CharacterSet()) {
        const FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0) {
            std::fprintf(stderr, "mvecgen: warning: %s has no glyph for U+%04X\n", argv[1], code);
            continue;
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
            face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
            std::fprintf(stderr, "mvecgen: cannot load the outline of U+%04X\n", code);
            return 1;
        }
        Writer w;
        w.scaleNum = long(kEmUnits) * kStoredPerUnit;
        w.scaleDen = face->units_per_EM;
        FT_Outline* outline = &face->glyph->outline;
        Glyph g{code, 0, 0, 0, 0, 0, {}};
        if (outline->n_points > 0) {
            if (FT_Outline_Decompose(outline, &funcs, &w) != 0) {
                std::fprintf(stderr, "mvecgen: U+%04X has a cubic outline\n", code);
                return 1;
            }
            w.Close();
            FT_BBox box;
            FT_Outline_Get_CBox(outline, &box);
            g.left = int16_t(w.Scale(box.xMin));
            g.right = int16_t(w.Scale(box.xMax));
            g.top = int16_t(-w.Scale(box.yMax));
            g.bottom = int16_t(-w.Scale(box.yMin));
        }
        w.U8(8);
        const long advance = w.Scale(face->glyph->metrics.horiAdvance);
        w.I16(advance);  // range check only
        if (w.overflow) {
            std::fprintf(stderr, "mvecgen: U+%04X does not fit 16-bit coordinates\n", code);
            return 1;
        }
        w.bytes.resize(w.bytes.size() - 2);
        g.advance = int16_t(advance);
        g.stream = std::move(w.bytes);
        glyphs.push_back(std::move(g));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    std::vector<uint8_t> image = {'M', 'V', 'C', '4'};
    Put16(image, int(glyphs.size()));
    image.resize(12, 0);
    uint32_t offset = uint32_t(12 + 18 * glyphs.size());
    for (const Glyph& g : glyphs) {
        Put32(image, g.code);
        Put16(image, g.left);
        Put16(image, g.right);
        Put16(image, g.top);
        Put16(image, g.bottom);
        Put16(image, g.advance);
        Put32(image, offset);
        offset += uint32_t(g.stream.size());
    }
    for (const Glyph& g : glyphs) image.insert(image.end(), g.stream.begin(), g.stream.end());

    if (!WriteFile(argv[2], std::string(image.begin(), image.end()))) return 1;
    if (argc == 5 && !WriteFile(argv[3], CppSource(image, argv[4]))) return 1;
    return 0;
}
