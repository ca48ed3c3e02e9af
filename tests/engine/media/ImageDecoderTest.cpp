// The three decoders against an independent decoder's output (ImageMagick's
// raw RGBA of the same files, made when the fixtures were made), their
// buffer shape, and how they refuse bad files.
#include <zlib.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/media/ImageDecoders.h"
#include "tests/engine/media/ImageFixture.h"

using mediatest::ImageFixture;

namespace {

// Holds one decoder's outputs. The destructor releases the pixel buffer with std::free, and no
// Decoded is copied here, so each buffer has one owner.
struct Decoded {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, side = 0;
    bool hasAlpha = false;
    ~Decoded() { std::free(pixels); }
    // Rows are side pixels apart, not width: with side 8, pixel (2, 1) is element 10.
    uint32_t At(int x, int y) const { return pixels[size_t(y) * side + x]; }
};

enum class Kind { kPng, kJpeg, kJpeg2000 };

// The PNG call passes nullptr for one output these tests do not use.
bool Decode(Kind kind, const std::string& name, Decoded* d) {
    switch (kind) {
        case Kind::kPng:
            return DecodePng(name.c_str(), &d->pixels, &d->width, &d->height, &d->side, nullptr, &d->hasAlpha);
        case Kind::kJpeg:
            return DecodeJpeg(name.c_str(), &d->pixels, &d->width, &d->height, &d->side);
        case Kind::kJpeg2000:
            return DecodeJpeg2000(name.c_str(), &d->pixels, &d->width, &d->height, &d->side, &d->hasAlpha);
    }
    // Reached only for a value outside the enum.
    return false;
}

// Every image pixel against raw reference samples (channels per pixel: 1
// grey, 3 RGB, 4 RGBA; missing alpha is 255), within tolerance levels.
::testing::AssertionResult MatchesReference(const Decoded& d, const std::string& raw, int channels, int tolerance) {
    // The reference must hold exactly width × height × channels bytes: 5 × 3 × 4 = 60 for
    // pal_trns.
    if (raw.size() != size_t(d.width) * d.height * channels)
        return ::testing::AssertionFailure() << "reference holds " << raw.size() << " bytes";
    for (int y = 0; y < d.height; ++y) {
        for (int x = 0; x < d.width; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(raw.data()) + (size_t(y) * d.width + x) * channels;
            // A grey sample fills red, green and blue alike, and without a fourth channel the
            // wanted alpha is 255.
            const int want[4] = {channels >= 3 ? p[0] : p[0], channels >= 3 ? p[1] : p[0], channels >= 3 ? p[2] : p[0],
                                 channels == 4 ? p[3] : 255};
            const uint32_t v = d.At(x, y);
            // Pixels are packed ARGB: alpha in the top byte, then red, green and blue, so
            // 0xFF808080 unpacks to 128, 128, 128 with alpha 255.
            const int got[4] = {int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF), int(v >> 24)};
            for (int c = 0; c < 4; ++c)
                if (std::abs(got[c] - want[c]) > tolerance)
                    return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") channel " << c << " is "
                                                         << got[c] << ", want " << want[c];
        }
    }
    return ::testing::AssertionSuccess();
}

// Columns beyond the image repeat each row's last pixel; rows below repeat
// the last row.
::testing::AssertionResult EdgesExtended(const Decoded& d) {
    // Every padding cell, right of or below the image, must equal the nearest edge pixel: with
    // width 7, height 5 and side 8, cell (7, 6) must equal (6, 4).
    for (int y = 0; y < d.side; ++y)
        for (int x = 0; x < d.side; ++x) {
            if (x < d.width && y < d.height) continue;
            const uint32_t want = d.At(x < d.width ? x : d.width - 1, y < d.height ? y : d.height - 1);
            if (d.At(x, y) != want) return ::testing::AssertionFailure() << "padding (" << x << "," << y << ")";
        }
    return ::testing::AssertionSuccess();
}

TEST_F(ImageFixture, DecodersMatchAnIndependentDecoder) {
    const struct {
        Kind kind;
        const char* file;
        const char* reference;
        int channels, width, height, side;
        bool hasAlpha;
        int tolerance;
    } cases[] = {
        {Kind::kPng, "pal_trns.png", "pal_trns.rgba", 4, 5, 3, 8, true, 0},
        // 16-bit samples are cut to their top byte; the reference rounds.
        {Kind::kPng, "grey16.png", "grey16.rgba", 4, 4, 3, 4, false, 1},
        {Kind::kPng, "interlaced.png", "interlaced.rgba", 4, 9, 7, 16, true, 0},
        {Kind::kJpeg, "photo.jpg", "photo.rgba", 4, 20, 12, 32, false, 2},
        {Kind::kJpeg2000, "rgba.jp2", "rgba_src.rgba", 4, 100, 60, 128, true, 0},
        {Kind::kJpeg2000, "rgba.j2k", "rgba_src.rgba", 4, 100, 60, 128, true, 0},
        {Kind::kJpeg2000, "grey.jp2", "grey.gray", 1, 7, 5, 8, false, 0},
        {Kind::kJpeg2000, "rgb.j2k", "rgb.rgb", 3, 6, 4, 8, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Decoded d;
        ASSERT_TRUE(Decode(c.kind, std::string("images/") + c.file, &d));
        EXPECT_EQ(d.width, c.width);
        EXPECT_EQ(d.height, c.height);
        EXPECT_EQ(d.side, c.side);
        // DecodeJpeg has no alpha output, so hasAlpha stays false and is not compared.
        if (c.kind != Kind::kJpeg) {
            EXPECT_EQ(d.hasAlpha, c.hasAlpha);
        }
        EXPECT_TRUE(MatchesReference(d, Fixture(c.reference), c.channels, c.tolerance));
        // PNG padding is zeroed rather than extended, as PngBufferIsAZeroedPowerOfTwoSquare
        // checks.
        if (c.kind != Kind::kPng) {
            EXPECT_TRUE(EdgesExtended(d));
        }
    }
}

// A 1-bit grey code stream: sample 1 becomes 128, not 255.
TEST_F(ImageFixture, OneBitSamplesAreShiftedUp) {
    Decoded d;
    ASSERT_TRUE(Decode(Kind::kJpeg2000, "images/onebit.j2k", &d));
    EXPECT_EQ(d.width, 4);
    EXPECT_FALSE(d.hasAlpha);
    // Sample 0 decodes to opaque black.
    EXPECT_EQ(d.At(0, 0), 0xFF000000u);
    EXPECT_EQ(d.At(1, 0), 0xFF808080u);
    EXPECT_EQ(d.At(3, 1), 0xFF808080u);
}

// The side is the smallest power of two that holds the larger dimension: 257 and 300 both need
// 512, and a 1-pixel image needs 1.
TEST_F(ImageFixture, PngBufferIsAZeroedPowerOfTwoSquare) {
    const struct {
        const char* file;
        int side;
    } cases[] = {{"one.png", 1}, {"wide257.png", 512}, {"rect300.png", 512}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Decoded d;
        ASSERT_TRUE(Decode(Kind::kPng, std::string("images/") + c.file, &d));
        EXPECT_EQ(d.side, c.side);
        EXPECT_EQ(d.At(0, 0) >> 24, 0xFFu) << "opaque image gets alpha 255";
        // The bottom-right cell is padding and must be 0; with side 1 it is the image's only
        // pixel.
        EXPECT_EQ(d.At(d.side - 1, d.side - 1), d.side > 1 ? 0u : d.At(0, 0));
    }
}

// A PNG whose header claims a huge size: refused before anything is sized
// from it, with libpng's reason in the log.
TEST_F(ImageFixture, OversizedPngIsRefusedAndLogged) {
    std::string png = Fixture("one.png");
    // The signature and the header chunk with its CRC take the first 33 bytes.
    ASSERT_GT(png.size(), 33u);
    const unsigned char huge[4] = {0x00, 0x01, 0x86, 0xA0};  // 100000
    // The header's width field is four big-endian bytes at offset 16, after the 8-byte signature,
    // the chunk length and the chunk type.
    png.replace(16, 4, reinterpret_cast<const char*>(huge), 4);
    // The CRC covers the chunk type and its 13 data bytes, 17 bytes from offset 12. It is
    // rewritten big-endian at offset 29 so that libpng refuses the file for its size, not for a
    // bad checksum.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
    for (int i = 0; i < 4; ++i) png[29 + i] = char((crc >> (24 - 8 * i)) & 0xFF);
    AddAsset("images/huge.png", png);
    Decoded d;
    EXPECT_FALSE(Decode(Kind::kPng, "images/huge.png", &d));
    EXPECT_EQ(d.pixels, nullptr);
    EXPECT_TRUE(LogHas("LoadPngImage: images/huge.png: "));
}

// The JPEG fixture with its frame header claiming 5000 x 5000 pixels.
std::string HugeJpeg(std::string jpeg) {
    // In this frame header the height sits 5 bytes and the width 7 bytes after the marker, each as
    // two big-endian bytes; 0x13 0x88 is 5000. An empty result means no such marker, which the
    // assertion in the test catches.
    const size_t sof = jpeg.find("\xFF\xC0");
    if (sof == std::string::npos) return std::string();
    for (size_t at : {sof + 5, sof + 7}) {
        jpeg[at] = char(0x13);
        jpeg[at + 1] = char(0x88);
    }
    return jpeg;
}

TEST_F(ImageFixture, BrokenFilesFailWithALogLine) {
    const std::string jpeg = Fixture("photo.jpg");
    ASSERT_FALSE(HugeJpeg(jpeg).empty());
    const std::string png = Fixture("pal_trns.png");
    const struct {
        Kind kind;
        const char* name;
        std::string bytes;
        const char* logged;
    } cases[] = {
        {Kind::kJpeg, "empty.jpg", "", "DecodeJpeg: images/empty.jpg: "},
        {Kind::kJpeg, "notjpeg.jpg", "this is not a JPEG file at all", "DecodeJpeg: images/notjpeg.jpg: "},
        {Kind::kJpeg, "header.jpg", jpeg.substr(0, 40), "DecodeJpeg: images/header.jpg: "},
        {Kind::kJpeg, "huge.jpg", HugeJpeg(jpeg), "DecodeJpeg: images/huge.jpg: image size 5000x5000 out of range"},
        {Kind::kPng, "cut.png", png.substr(0, png.size() / 2), "LoadPngImage: images/cut.png: "},
        {Kind::kPng, "notpng.png", "GIF89a", "LoadPngImage: images/notpng.png is not a PNG file"},
        {Kind::kJpeg2000, "cut.jp2", Fixture("rgba.jp2").substr(0, 200), "DecodeJpeg2000: images/cut.jp2"},
        {Kind::kJpeg2000, "text.jp2", "plain text", "DecodeJpeg2000: images/text.jp2 is neither"},
    };
    // All assets are written before any decode; each AddAsset reindexes the folder.
    for (const auto& c : cases) AddAsset(std::string("images/") + c.name, c.bytes);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d;
        EXPECT_FALSE(Decode(c.kind, std::string("images/") + c.name, &d));
        EXPECT_EQ(d.pixels, nullptr);
        // Only the start of the line is matched, so the library's own reason after it is not
        // checked.
        EXPECT_TRUE(LogHas(c.logged));
    }
}

// A JPEG cut inside its image data ends with a made-up end marker: the rows
// decoded so far come out, with libjpeg's warning in the log.
TEST_F(ImageFixture, CutJpegDecodesWhatItHas) {
    const std::string jpeg = Fixture("photo.jpg");
    // Dropping the last 200 bytes ends the file inside its image data.
    AddAsset("images/cutdata.jpg", jpeg.substr(0, jpeg.size() - 200));
    Decoded d;
    ASSERT_TRUE(Decode(Kind::kJpeg, "images/cutdata.jpg", &d));
    EXPECT_EQ(d.width, 20);
    EXPECT_TRUE(LogHas("DecodeJpeg: images/cutdata.jpg: Premature end of JPEG file"));
    EXPECT_TRUE(EdgesExtended(d));
}

TEST_F(ImageFixture, MissingFileLeavesTheOutputsAlone) {
    // Sentinels: the fixture's own address, never freed or read through, and a size no decoder
    // returns. A failed open must change neither.
    uint32_t* pixels = reinterpret_cast<uint32_t*>(this);
    int w = -7, h = -7, side = -7;
    EXPECT_FALSE(DecodeJpeg("images/nothing.jpg", &pixels, &w, &h, &side));
    EXPECT_EQ(pixels, reinterpret_cast<uint32_t*>(this));
    EXPECT_EQ(w, -7);
    EXPECT_EQ(side, -7);
}

}  // namespace
