// The text rasteriser's cost per line of text in the built-in font, drawn
// into a texture in memory: replayed from the span cache (every frame after
// the first) against rasterised afresh each time (the baseline, measured in
// the same run). "speedup" is how many times faster the cached line is.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/media/TNbMiniVecDraw.h"
#include "engine/media/TTexture.h"
#include "engine/media/TTextureData.h"
#include "engine/media/TVecFont.h"
#include "engine/ui/TFontCache.h"

namespace {

// Lock hands the rasteriser the vector itself, with a pitch of mImageWidth uint32_t values, so
// lines are drawn straight into memory; the other overrides do nothing or report success, except
// WritePixels, which returns false.
class MemoryTexture : public TTextureData {
public:
    MemoryTexture(uint32_t w, uint32_t h) : mPixels(size_t(w) * h) {
        mImageWidth = w;
        mImageHeight = h;
    }
    void ReleaseSurface() override {}
    void Restore() override {}
    bool WritePixels(uint32_t, uint32_t, const uint32_t*) override { return false; }
    bool CreateSurface(uint32_t, uint32_t, bool) override { return true; }
    void BlitTo(int, int, const TRect*, std::shared_ptr<TTexture>) override {}
    void Clear() override {}
    bool Lock(uint32_t** p, uint32_t* pitch) override {
        *p = mPixels.data();
        *pitch = mImageWidth;
        return true;
    }
    void Unlock() override {}

private:
    std::vector<uint32_t> mPixels;
};

void DrawLine(TNbMiniVecDraw& draw, TVecFont* font, const std::shared_ptr<TTexture>& target) {
    static const char kText[] = "The gardener waters the roses by the fountain, 42 visitors smile.";
    // 16 * 4 / 160 works out to 0.4, used for both axes and for every advance.
    const float scale = 16.0f * 4.0f / 160.0f;
    draw.mScaleX = draw.mScaleY = scale;
    draw.SetOrigin(8.0f, 24.0f, target);
    float x = 0.0f;
    // The pen x is kept as a float and truncated for each glyph, so fractional advances add up:
    // with two advances of 0.6, the third glyph lands at 1, not 0.
    for (const char* p = kText; *p; ++p) {
        const int glyph = font->FindGlyph(uint8_t(*p));
        draw.DrawPath(font->GetGlyphData(glyph), int(x), 0);
        x += font->GetAdvance(glyph) * scale;
    }
    draw.Flush();
}

void BM_TextLine(benchmark::State& state) {
    TVecFont* font = GetFont("__DEFAULT");
    auto target = std::make_shared<TTexture>(new MemoryTexture(640, 48));
    TNbMiniVecDraw draw;
    draw.SetColor(1, TVec4(0.2f, 0.3f, 0.1f, 1.0f), 1.0f);
    using Clock = std::chrono::steady_clock;
    double cached = 0.0, fresh = 0.0;
    // This first draw fills the span cache, so the first timed draw in the loop is already a
    // replay.
    DrawLine(draw, font, target);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        DrawLine(draw, font, target);
        const auto t1 = Clock::now();
        // Clearing the cache forces the second draw to rasterise afresh; that draw refills the
        // cache, so the next iteration starts cached again.
        draw.ClearCache();
        DrawLine(draw, font, target);
        const auto t2 = Clock::now();
        cached += std::chrono::duration<double>(t1 - t0).count();
        fresh += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["cached_us"] = cached / double(state.iterations()) * 1e6;
    state.counters["rasterised_us"] = fresh / double(state.iterations()) * 1e6;
    // For example, 120 us rasterised over 30 us cached gives 4; a cached total of zero reports 0
    // instead of dividing by zero.
    state.counters["speedup"] = cached > 0.0 ? fresh / cached : 0.0;
    ClearFontCache();
}
BENCHMARK(BM_TextLine);

}  // namespace

BENCHMARK_MAIN();
