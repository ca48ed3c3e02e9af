// The vector rasteriser into a CPU texture: coverage of rectangles and
// polygons against their exact area, the span cache, strokes, and paths
// that would overflow its tables. The renderer output and the calibration
// run on the offscreen device at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/foundation/TEngineLinks.h"
#include "engine/media/TNbMiniVecDraw.h"
#include "engine/media/TTexture.h"
#include "engine/media/TTextureData.h"
#include "engine/media/TVecFont.h"
#include "tests/engine/media/MvecBuilder.h"
#include "tests/engine/media/RendererFixture.h"

using mvectest::Path;

namespace {

// Texture pixels in plain memory.
class CpuTextureData : public TTextureData {
public:
    CpuTextureData(uint32_t w, uint32_t h) : pixels(size_t(w) * h, 0) {
        mImageWidth = mSurfaceWidth = w;
        mImageHeight = mSurfaceHeight = h;
    }
    void ReleaseSurface() override {}
    void Restore() override {}
    bool WritePixels(uint32_t, uint32_t, const uint32_t*) override { return false; }
    bool CreateSurface(uint32_t, uint32_t, bool) override { return true; }
    void BlitTo(int, int, const TRect*, std::shared_ptr<TTexture>) override {}
    void Clear() override { std::fill(pixels.begin(), pixels.end(), 0u); }
    bool Lock(uint32_t** p, uint32_t* pitch) override {
        if (failLock) return false;
        *p = pixels.data();
        *pitch = mImageWidth;
        ++locks;
        return true;
    }
    void Unlock() override { ++unlocks; }
    std::vector<uint32_t> pixels;
    bool failLock = false;
    int locks = 0, unlocks = 0;
};

constexpr int kSize = 64;

// Alpha of full-coverage white and the coverage (0..16) each alpha means.
int CoverageOf(uint32_t argb) {
    const int alpha = int(argb >> 24);
    for (int c = 0; c <= 16; ++c)
        if (((255 * 16 * c) >> 8) == alpha) return c;
    return -1;
}

class MiniVecDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = new CpuTextureData(kSize, kSize);
        target = std::make_shared<TTexture>(data);
        draw = std::make_unique<TNbMiniVecDraw>();
        draw->mReplace = true;
        draw->SetColor(1, TVec4(1, 1, 1, 1), 1.0f);
    }

    // Draws the path at a pixel origin (fractions allowed) and returns the
    // coverage of every pixel.
    std::vector<int> Coverage(const Path& path, float x = 0.0f, float y = 0.0f, int dx = 0, int dy = 0) {
        data->Clear();
        draw->SetOrigin(x, y, target);
        draw->DrawPath(path.Data(), dx, dy);
        draw->Flush();
        std::vector<int> out(data->pixels.size());
        std::transform(data->pixels.begin(), data->pixels.end(), out.begin(), CoverageOf);
        return out;
    }

    CpuTextureData* data = nullptr;
    std::shared_ptr<TTexture> target;
    std::unique_ptr<TNbMiniVecDraw> draw;
};

// Exact area (in quarter-pixel squares, 0..16) of a polygon inside each
// pixel: the polygon clipped to the pixel's square.
std::vector<int> AnalyticCoverage(std::vector<std::pair<double, double>> poly, double scale) {
    for (auto& p : poly) p = {p.first * scale / 4.0, p.second * scale / 4.0};  // to pixels
    std::vector<int> out(kSize * kSize, 0);
    using Poly = std::vector<std::pair<double, double>>;
    auto clip = [](const Poly& in, int axis, double bound, bool keepBelow) {
        Poly res;
        for (size_t i = 0; i < in.size(); ++i) {
            auto a = in[i], b = in[(i + 1) % in.size()];
            double av = axis ? a.second : a.first, bv = axis ? b.second : b.first;
            bool ain = keepBelow ? av <= bound : av >= bound, bin = keepBelow ? bv <= bound : bv >= bound;
            if (ain) res.push_back(a);
            if (ain != bin) {
                double t = (bound - av) / (bv - av);
                res.push_back({a.first + t * (b.first - a.first), a.second + t * (b.second - a.second)});
            }
        }
        return res;
    };
    for (int py = 0; py < kSize; ++py) {
        for (int px = 0; px < kSize; ++px) {
            Poly c = clip(clip(clip(clip(poly, 0, px, false), 0, px + 1, true), 1, py, false), 1, py + 1, true);
            double area = 0;
            for (size_t i = 0; i < c.size(); ++i) {
                auto a = c[i], b = c[(i + 1) % c.size()];
                area += a.first * b.second - b.first * a.second;
            }
            out[size_t(py) * kSize + size_t(px)] = int(std::lround(std::fabs(area) / 2.0 * 16.0));
        }
    }
    return out;
}

TEST_F(MiniVecDrawTest, RectanglesOnQuarterPixelEdgesCoverExactlyTheirArea) {
    // Scale 1: a font unit is a quarter pixel.
    const struct {
        double x0, y0, x1, y1;
        float originX, originY;
    } cases[] = {
        {4, 4, 8, 8, 0, 0},     {2, 4, 6, 8, 0, 0},         {1, 1, 3, 3, 0, 0},         {5, 3, 14, 9, 0, 0},
        {4, 4, 8, 8, 0.25f, 0}, {4, 4, 8, 8, 0.5f, 0.75f},  {0, 0, 40, 4, 2.0f, 3.25f}, {13, 7, 14, 8, 0, 0},
        {-8, -8, 8, 8, 5, 5},   {4, 4, 8, 8, 10.75f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1 << " at " << c.originX
                                        << "," << c.originY);
        const auto got = Coverage(Path().Rect(c.x0, c.y0, c.x1, c.y1).End(), c.originX, c.originY);
        const double ox = c.originX * 4, oy = c.originY * 4;
        const auto want = AnalyticCoverage(
            {{c.x0 + ox, c.y0 + oy}, {c.x1 + ox, c.y0 + oy}, {c.x1 + ox, c.y1 + oy}, {c.x0 + ox, c.y1 + oy}}, 1.0);
        EXPECT_EQ(got, want);
    }
}

TEST_F(MiniVecDrawTest, PolygonCoverageFollowsTheAnalyticArea) {
    draw->mScaleX = draw->mScaleY = 4.0f;  // a font unit is a pixel
    const std::vector<std::vector<std::pair<double, double>>> polygons = {
        {{3.3, 2.1}, {40.7, 9.4}, {12.2, 37.9}},                                                         // triangle
        {{20, 2}, {38, 12}, {38, 32}, {20, 42}, {2, 32}, {2, 12}},                                       // hexagon
        {{5, 5}, {30, 5}, {30, 30}, {5, 30}, {5, 5}, {12, 12}, {12, 20}, {20, 20}, {20, 12}, {12, 12}},  // with hole
    };
    for (const auto& poly : polygons) {
        Path path;
        path.Polygon(poly).End();
        const auto got = Coverage(path);
        const auto want = AnalyticCoverage(poly, 4.0);
        long sumGot = 0, sumWant = 0;
        int worst = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            sumGot += got[i];
            sumWant += want[i];
            worst = std::max(worst, std::abs(got[i] - want[i]));
        }
        // Sixteen samples per pixel: an edge pixel may be a few samples off,
        // the whole area hardly at all.
        EXPECT_LE(worst, 4);
        EXPECT_NEAR(double(sumGot), double(sumWant), sumWant * 0.01);
    }
}

TEST_F(MiniVecDrawTest, LargeCurvesKeepTheirArea) {
    // A circle of eight quadratic arcs, 56 pixels across. Its exact area:
    // the polygon of the arcs' ends plus two thirds of each arc's triangle.
    draw->mScaleX = draw->mScaleY = 8.0f;  // a font unit is two pixels
    const double r = 14.0, cx = 16.0, cy = 16.0, pi = std::acos(-1.0);
    Path path;
    double area = 0.0;
    for (int i = 0; i < 8; ++i) {
        const double a0 = i * pi / 4, a1 = (i + 1) * pi / 4, am = (a0 + a1) / 2, k = r / std::cos(pi / 8);
        const double x0 = cx + r * std::cos(a0), y0 = cy + r * std::sin(a0);
        const double x1 = cx + r * std::cos(a1), y1 = cy + r * std::sin(a1);
        const double qx = cx + k * std::cos(am), qy = cy + k * std::sin(am);
        if (i == 0) path.Move(x0, y0).Fill();
        path.Curve(qx, qy, x1, y1);
        area += (x0 * y1 - x1 * y0) / 2.0 + (2.0 / 3.0) * ((qx - x0) * (y1 - y0) - (x1 - x0) * (qy - y0)) / 2.0;
    }
    path.End();
    const auto got = Coverage(path);
    long covered = 0;
    for (int c : got) covered += c;
    const double pixels = std::fabs(area) * 4.0;  // font units squared to pixels
    // Three chords per arc would lose over 1%.
    EXPECT_NEAR(covered / 16.0, pixels, pixels * 0.006);
}

TEST_F(MiniVecDrawTest, WholePixelShiftReplaysTheSameSpansAndAPhaseChangeRasterisesAgain) {
    draw->mScaleX = draw->mScaleY = 2.0f;
    Path glyph;
    glyph.Move(1, 1).Fill().Curve(9, 0, 10, 8).Line(4.3, 12.6).Line(1, 1).End();
    const auto first = Coverage(glyph, 3.0f, 5.0f);
    EXPECT_EQ(draw->GetRasterisedCount(), 1u);
    const auto shifted = Coverage(glyph, 3.0f, 5.0f, 4, 8);  // one pixel right, two down
    EXPECT_EQ(draw->GetRasterisedCount(), 1u);
    EXPECT_EQ(draw->GetReplayedCount(), 1u);
    for (int y = 0; y + 2 < kSize; ++y)
        for (int x = 0; x + 1 < kSize; ++x) ASSERT_EQ(first[y * kSize + x], shifted[(y + 2) * kSize + x + 1]);
    Coverage(glyph, 3.0f, 5.0f, 1, 0);
    EXPECT_EQ(draw->GetRasterisedCount(), 2u);
    draw->mItalic = true;
    Coverage(glyph, 3.0f, 5.0f, 1, 0);
    EXPECT_EQ(draw->GetRasterisedCount(), 3u);
}

TEST_F(MiniVecDrawTest, ReplayUsesTheColourOfTheMoment) {
    const Path square = Path().Rect(4, 4, 8, 8).End();
    Coverage(square);
    draw->SetColor(1, TVec4(1, 0, 0, 0.5f), 1.0f);
    Coverage(square);
    EXPECT_EQ(draw->GetReplayedCount(), 1u);
    EXPECT_EQ(data->pixels[kSize + 1], TColor(255, 0, 0, 127).Value());
}

TEST_F(MiniVecDrawTest, ABufferReusedForAnotherPathIsNotReplayed) {
    std::vector<uint8_t> buffer = Path().Rect(0, 0, 8, 4).End().bytes;
    auto drawBuffer = [&] {
        data->Clear();
        draw->SetOrigin(0, 0, target);
        draw->DrawPath(buffer.data(), 0, 0);
        draw->Flush();
        return CoverageOf(data->pixels[3]);
    };
    EXPECT_EQ(drawBuffer(), 0);
    // The same storage rewritten with a longer underline.
    const std::vector<uint8_t> longer = Path().Rect(0, 0, 16, 4).End().bytes;
    ASSERT_EQ(longer.size(), buffer.size());
    std::copy(longer.begin(), longer.end(), buffer.begin());
    EXPECT_EQ(drawBuffer(), 16);
    EXPECT_EQ(draw->GetRasterisedCount(), 2u);
}

TEST_F(MiniVecDrawTest, AGlyphDrawnThroughItsFontIsTheSameCachedPathAsItsBytes) {
    // The hash the font keeps must name the same cache entry as the bytes'.
    const std::string image = mvectest::Image({{'A', 0, 0, 0, 0, 0, Path().Rect(1, 1, 9, 6).End().bytes},
                                               {'B', 0, 0, 0, 0, 0, {}, 1 << 20}});  // outline outside the image
    TVecFont font(mvectest::Copy(image), image.size());
    const int a = font.FindGlyph('A'), b = font.FindGlyph('B');
    ASSERT_GE(b, 0);
    draw->mScaleX = draw->mScaleY = 4.0f;  // a font unit is a pixel
    data->Clear();
    draw->SetOrigin(2.0f, 3.0f, target);
    draw->DrawPath(font.GetGlyphData(a), 0, 0);
    draw->DrawGlyph(font, a, 0, 8);  // two pixels down
    draw->DrawGlyph(font, b, 0, 0);  // no outline: nothing
    draw->DrawGlyph(font, -1, 0, 0);
    draw->Flush();
    EXPECT_EQ(draw->GetRasterisedCount(), 1u);
    EXPECT_EQ(draw->GetReplayedCount(), 1u);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool inside = x >= 3 && x < 11 && y >= 4 && y < 11;
            ASSERT_EQ(CoverageOf(data->pixels[y * kSize + x]), inside ? 16 : 0) << x << "," << y;
        }
}

TEST_F(MiniVecDrawTest, CacheDropsTheLeastRecentlyUsedPaths) {
    draw->SetCacheLimit(25);
    const Path a = Path().Rect(0, 0, 40, 40).End();  // 10 rows of one span each
    const Path b = Path().Rect(0, 0, 20, 40).End();
    const Path c = Path().Rect(0, 0, 8, 40).End();
    Coverage(a);
    Coverage(b);
    Coverage(a);  // a is now the most recent
    EXPECT_EQ(draw->GetReplayedCount(), 1u);
    Coverage(c);  // over the bound: b goes
    EXPECT_LE(draw->GetCachedRecordCount(), 25u);
    EXPECT_EQ(draw->GetCachedPathCount(), 2u);
    Coverage(a);
    EXPECT_EQ(draw->GetReplayedCount(), 2u);
    const size_t rasterised = draw->GetRasterisedCount();
    Coverage(b);
    EXPECT_EQ(draw->GetRasterisedCount(), rasterised + 1);
    draw->ClearCache();
    EXPECT_EQ(draw->GetCachedPathCount(), 0u);
}

TEST_F(MiniVecDrawTest, StrokesLieUnderTheFillAndTheInnerOverTheOuter) {
    draw->mScaleX = draw->mScaleY = 4.0f;
    draw->mOuterStroke = 3.0f;
    draw->mInnerStroke = 1.5f;
    draw->SetColor(1, TVec4(1, 0, 0, 1), 1.0f);
    draw->SetColor(254, TVec4(0, 1, 0, 1), 1.0f);
    draw->SetColor(255, TVec4(0, 0, 1, 1), 1.0f);
    Coverage(Path().Rect(20, 20, 40, 40).End());
    auto at = [&](int x, int y) { return data->pixels[size_t(y) * kSize + size_t(x)] & 0xFFFFFFu; };
    EXPECT_EQ(at(30, 30), 0xFF0000u);  // inside: the fill
    EXPECT_EQ(at(20, 30), 0xFF0000u);  // the fill's own edge
    EXPECT_EQ(at(19, 30), 0x00FF00u);  // a pixel out: the inner band
    EXPECT_EQ(at(17, 30), 0x0000FFu);  // beyond it: the outer band
    EXPECT_EQ(at(15, 30), 0u);
}

TEST_F(MiniVecDrawTest, DegenerateAndOversizedPathsDrawWhatTheyCanWithoutFaults) {
    // A zero-length segment with strokes on draws nothing.
    draw->mOuterStroke = 2.0f;
    draw->mInnerStroke = 1.0f;
    auto got = Coverage(Path().Move(8, 8).Fill().Line(8, 8).End());
    EXPECT_EQ(std::count(got.begin(), got.end(), 0), kSize * kSize);
    draw->mOuterStroke = draw->mInnerStroke = 0.0f;

    // Horizontal edges and edges inside one quarter row add nothing.
    got = Coverage(Path().Move(0, 4).Fill().Line(20, 4).Line(20, 4.3).Line(0, 4).End());
    EXPECT_EQ(std::count(got.begin(), got.end(), 0), kSize * kSize);

    // An unknown command byte ends the path.
    const auto square = Coverage(Path().Rect(4, 4, 12, 12).End());
    Path garbage = Path().Rect(4, 4, 12, 12);
    garbage.Byte(0x55).Rect(20, 20, 40, 40).End();
    EXPECT_EQ(Coverage(garbage), square);

    // Hundreds of fill groups share the top layer.
    Path groups;
    for (int i = 0; i < 300; ++i) groups.Group();
    groups.Move(4, 4).Fill().Line(12, 4).Line(12, 12).Line(4, 12).Line(4, 4).End();
    EXPECT_EQ(Coverage(groups), square);

    // Rotated a quarter turn at a large horizontal scale, the path reaches
    // rows beyond the start buckets: they are clipped.
    draw->mScaleX = 100.0f;
    draw->mCos = 0.0f;
    draw->mSin = 1.0f;
    got = Coverage(Path().Rect(-200, 0, 200, 4).End(), 20.0f, 0.0f);
    EXPECT_GT(std::count_if(got.begin(), got.end(), [](int c) { return c > 0; }), 0);
    draw->mSin = 0.0f;  // a sine of 0 rotates nothing, whatever the cosine
    draw->mScaleX = 1.0f;
    EXPECT_EQ(Coverage(Path().Rect(4, 4, 12, 12).End()), square);
}

// Counts the redraw requests the rasteriser makes.
class RedrawCounter : public TWindowManagerHooks {
public:
    void Invalidate() override { ++count; }
    bool IsMoviePlaying() override { return false; }
    bool IsMovieInput() override { return false; }
    bool IsInDrawPass() override { return false; }
    void SetMoviePlaying(bool) override {}
    void SetMovieInput(bool) override {}
    bool GetRootFill(TRect*, float*) override { return false; }
    void OnCloseRequested() override {}
    int count = 0;
};

TEST_F(MiniVecDrawTest, SoftwareTargetModes) {
    RedrawCounter redraws;
    TWindowManagerHooks* previous = TWindowManagerHooks::Get();
    TWindowManagerHooks::Set(&redraws);
    const Path pixel = Path().Rect(0, 0, 4, 4).End();
    draw->SetColor(1, TVec4(1, 0, 0, 0.5f), 1.0f);  // alpha 127
    const struct {
        bool replace, accumulate;
        uint32_t before, after;
    } cases[] = {
        {false, false, 0xFF0000FFu, 0xFF7F0080u},  // blended over, alpha kept
        {true, false, 0xFF0000FFu, 0x7FFF0000u},   // replaced
        {false, true, 0x800000FFu, 0xFF7F0080u},   // accumulated by alpha
        {false, true, 0x00000000u, 0x7FFF0000u},
    };
    for (const auto& c : cases) {
        draw->mReplace = c.replace;
        draw->mAccumulate = c.accumulate;
        data->pixels[0] = c.before;
        draw->SetOrigin(0, 0, target);
        draw->DrawPath(pixel.Data(), 0, 0);
        draw->Flush();
        EXPECT_EQ(data->pixels[0], c.after) << std::hex << c.before;
    }
    // A target that cannot be locked loses its spans, nothing else.
    data->failLock = true;
    data->pixels[0] = 0;
    draw->SetOrigin(0, 0, target);
    draw->DrawPath(pixel.Data(), 0, 0);
    draw->Flush();
    EXPECT_EQ(data->pixels[0], 0u);
    EXPECT_EQ(data->locks, data->unlocks);
    // Each texture written and released asks the windows to draw again.
    EXPECT_EQ(redraws.count, 4);
    TWindowManagerHooks::Set(previous);
}

// On the offscreen device: calibration finds offsets that make lines cover
// exactly their pixels, and glyph spans then land on the right pixels.
class MiniVecDrawDeviceTest : public mediatest::RendererFixture {};

TEST_F(MiniVecDrawDeviceTest, CalibratedSpansCoverExactlyTheirPixels) {
    TNbMiniVecDraw draw;
    draw.TestRenderTarget();
    EXPECT_FALSE(draw.GetStartOffset() == -0.75f && draw.GetEndOffset() == -0.75f && draw.GetYOffset() == 0.25f)
        << "no combination matched";
    EXPECT_EQ(draw.GetBatchCapacity(), 256);
    draw.SetColor(1, TVec4(1, 1, 1, 1), 1.0f);
    // A 5 x 2 pixel block, first rasterised and then replayed at many
    // places: whether a line end lands on the wrong pixel changes with the
    // position.
    const Path block = Path().Rect(0, 0, 20, 8).End();
    struct At {
        int x, y;
    };
    std::vector<At> places;
    for (int k = 0; k < 40; ++k) places.push_back({3 + (k * 37) % 300, 2 + (k * 53) % 230});
    Frame([&] {
        renderer->SetBlendMode(0);
        Quad(0, 0, float(kWidth), float(kHeight), 0xFF000000u);
        draw.SetOrigin(0.0f, 0.0f, nullptr);
        for (const At& at : places) draw.DrawPath(block.Data(), at.x * 4, at.y * 4);
        draw.Flush();
    });
    EXPECT_EQ(draw.GetReplayedCount(), places.size() - 1);
    const mediatest::Rgba white{255, 255, 255, 255}, black{0, 0, 0, 255};
    for (const At& at : places) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        EXPECT_TRUE(mediatest::Near(Presented(at.x, at.y), white));
        EXPECT_TRUE(mediatest::Near(Presented(at.x + 4, at.y + 1), white));
        EXPECT_TRUE(mediatest::Near(Presented(at.x - 1, at.y), black));
        EXPECT_TRUE(mediatest::Near(Presented(at.x + 5, at.y + 1), black));
        EXPECT_TRUE(mediatest::Near(Presented(at.x + 2, at.y - 1), black));
        EXPECT_TRUE(mediatest::Near(Presented(at.x + 2, at.y + 2), black));
    }
}

}  // namespace
