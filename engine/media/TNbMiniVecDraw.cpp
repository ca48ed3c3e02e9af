/*
 * Rasterises vector paths into horizontal spans with quarter-pixel antialiasing, and sends them
 * either to the renderer as vertex pairs or into a locked texture. A draw first parses the path's
 * byte commands into edges, bucketed by starting sub-row. It then scan-converts them row by row
 * into one coverage row per ramp, and turns each finished pixel row into coloured spans. Spans are
 * recorded relative to the path's pixel origin and cached under a key of path, quarter phase and
 * drawing state, so a repeated draw replays them without rasterising; the cache is trimmed
 * least-recently-used by record count. SetOrigin sets the pixel origin and output before drawing,
 * and Flush ends texture output. The single instance calibrates its span offsets against the
 * renderer when it is created.
 */
#include "engine/media/TNbMiniVecDraw.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/foundation/TByteOrder.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TRect.h"
#include "engine/media/TMediaPlatform.h"
#include "engine/media/TRenderer.h"
#include "engine/media/TTexture.h"
#include "engine/media/TVecFont.h"

namespace {

// The single instance: made by Create, deleted by Destroy, and null before Create and after
// Destroy.
TNbMiniVecDraw* gInstance = nullptr;

// Sub-rows of one path: enough for any unrotated glyph at the path's
// vertical scale, and never more than the span records can address.
constexpr int kMaxRows = 1 << 16;
// One pixel wider than the coverage width plus one, so the difference writes at p1 + 1 stay inside
// the row. Since b is clamped to kCoverageWidth * 4, p1 + 1 is at most kCoverageWidth + 1.
constexpr int kCoverageSize = TNbMiniVecDraw::kCoverageWidth + 2;
constexpr int kQuarterBias = TNbMiniVecDraw::kCoverageWidth / 2 * 4;  // column of x = 0
// Pixel index of x = 0 in a coverage row. EmitPixelRow subtracts it again when spans leave the
// row.
constexpr int kPixelBias = TNbMiniVecDraw::kCoverageWidth / 2;

// Halves away from zero.
int RoundHalfAway(float v) { return int(v < 0.0f ? v - 0.5f : v + 0.5f); }

// Key floats compare and hash by bit pattern, so equality and hash always agree. With float ==,
// 0.0 and -0.0 would be equal yet hash apart.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

}  // namespace

// ---------------------------------------------------------------- instance

TNbMiniVecDraw* TNbMiniVecDraw::Get() { return gInstance; }

// Calibration runs only on first creation; later calls return the same instance unchanged.
TNbMiniVecDraw* TNbMiniVecDraw::Create() {
    if (!gInstance) {
        gInstance = new TNbMiniVecDraw();
        gInstance->TestRenderTarget();
    }
    return gInstance;
}

void TNbMiniVecDraw::Destroy() {
    delete gInstance;
    gInstance = nullptr;
}

// ---------------------------------------------------------------- set-up

TNbMiniVecDraw::TNbMiniVecDraw() {
    // Maps slots to ramps: outer stroke slot 255 uses ramp 0, inner stroke slot 254 uses ramp 1,
    // slot 1 uses ramp 3, and all other slots use ramp 2. A SetColor on slot 0 or any of slots 2
    // to 253 therefore rewrites that one shared ramp.
    for (int slot = 0; slot < 256; ++slot) mRampOfSlot[slot] = 2;
    mRampOfSlot[255] = 0;
    mRampOfSlot[254] = 1;
    mRampOfSlot[1] = 3;
    mEdges.reserve(512);
    // Buckets start empty (-1). Draw reassigns them only when it grows them, and ScanConvert
    // empties each bucket it reads, so all are -1 again between paths.
    mBuckets.assign(4096, -1);
    mLayers.assign(256, 0);
    for (auto& row : mCoverage) row.assign(kCoverageSize, 0);
    mBatch.resize(256);
    // The vertex array is built over mBatch's storage, so mBatch must not be resized afterwards: a
    // reallocation would leave the array pointing at freed memory.
    mVertexArray = TVertexArray::Create(mBatch.data(), 0);
}

TNbMiniVecDraw::~TNbMiniVecDraw() {
    // Whatever is still pending belongs to a frame that is gone.
    if (mTarget && mPixels) mTarget->Unlock();
    mVertexArray.Release();
}

void TNbMiniVecDraw::SetColor(int slot, const TVec4& colour, float alphaFactor) {
    if (slot < 0 || slot > 255) return;
    // Colour components are clamped to [0, 1], and non-finite ones become 0.
    auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    const TColor c(TVec4(unit(colour.x), unit(colour.y), unit(colour.z), unit(colour.w)));
    // An opacity factor above 1 saturates instead of wrapping round.
    const float scaled = std::isfinite(alphaFactor) ? std::nearbyint(c.GetAlpha() * alphaFactor) : 0.0f;
    // Example: alpha 200 with factor 1.5 gives 300, which is clamped to 255.
    const int a = int(std::clamp(scaled, 0.0f, 255.0f));
    // Edge colour i is the alpha for i + 1 covered quarters of a single pixel, which is how
    // DrawTestSpan indexes them.
    static constexpr int kEdge[4] = {17, 40, 73, 128};
    for (int i = 0; i < 4; ++i)
        mEdgeColors[slot][i] = TColor(c.GetRed(), c.GetGreen(), c.GetBlue(), uint8_t((a * kEdge[i]) >> 8));
    TColor* ramp = mRamps[mRampOfSlot[slot]];
    for (int i = 0; i < 32; ++i) {
        // Ramp entry i is the alpha for i + 1 of a pixel's 16 quarters; with a = 255, entry 0 is
        // 15 and entry 15 is 255. Entries 16 to 31 hold the saturated value for coverage sums
        // above 16, since EmitPixelRow caps the index at 31.
        const int alpha = i < 16 ? (a * 16 * (i + 1)) >> 8 : (a * 255) >> 8;
        ramp[i] = TColor(c.GetRed(), c.GetGreen(), c.GetBlue(), uint8_t(alpha));
    }
}

bool TNbMiniVecDraw::SetOrigin(float x, float y, std::shared_ptr<TTexture> target) {
    if (!target) {
        // Without a target, spans go to the renderer, so its bound texture is cleared first.
        if (TRenderer* renderer = TRenderer::Peek()) renderer->SetTexture(nullptr);
    }
    // An origin that is not finite or lies beyond ±1e8 is logged and replaced by (0, 0).
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e8f || std::fabs(y) > 1e8f) {
        Log("ERROR: TNbMiniVecDraw::SetOrigin: origin (%g, %g) is out of range", x, y);
        x = y = 0.0f;
    }
    mPixelX = int(x);
    mPixelY = int(y);
    // int() truncates toward zero, so x = -0.25 gives pixel 0 and phase -1. Draw's mQx = -1 then
    // splits by shift and mask into pixel -1 and phase 3, which is the same point.
    mPhaseX = int(4.0f * x) % 4;
    mPhaseY = int(4.0f * y) % 4;
    if (target != mTarget) {
        // Spans batched so far belong to the old output.
        Flush();
        // Flush has already unlocked and dropped the old target, so only the new one is held from
        // here.
        mTarget = std::move(target);
        if (mTarget) {
            uint32_t* pixels = nullptr;
            uint32_t pitch = 0;
            // If the lock fails, mPixels stays null (Flush cleared it), and AddSpan drops every
            // span while this target is set.
            if (mTarget->Lock(&pixels, &pitch)) {
                mPixels = pixels;
                mTargetPitch = pitch;
                mTargetWidth = mTarget->GetWidth();
                mTargetHeight = mTarget->GetHeight();
            }
        }
    }
    return true;
}

// ---------------------------------------------------------------- cache

bool TNbMiniVecDraw::Key::operator==(const Key& o) const {
    // Whole-pixel position is not part of the key: records are relative to the path's pixel
    // origin, so only the quarter phases tell placements apart.
    return path == o.path && contents == o.contents && phaseX == o.phaseX && phaseY == o.phaseY && italic == o.italic &&
           Bits(scaleX) == Bits(o.scaleX) && Bits(scaleY) == Bits(o.scaleY) && Bits(outer) == Bits(o.outer) &&
           Bits(inner) == Bits(o.inner) && Bits(cos) == Bits(o.cos) && Bits(sin) == Bits(o.sin);
}

size_t TNbMiniVecDraw::KeyHash::operator()(const Key& k) const {
    // Starts from the path pointer and contents hash, then mixes in the packed phases and italic
    // flag and each float's bits, with one multiply per value.
    uint64_t h = reinterpret_cast<uintptr_t>(k.path) ^ k.contents;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x100000001B3ull; };
    mix(k.phaseX | k.phaseY << 8 | k.italic << 16);
    for (float f : {k.scaleX, k.scaleY, k.outer, k.inner, k.cos, k.sin}) mix(Bits(f));
    return size_t(h);
}

void TNbMiniVecDraw::ClearCache() {
    mCache.clear();
    mUseOrder.clear();
    mCachedRecords = 0;
}

void TNbMiniVecDraw::SetCacheLimit(size_t records) {
    // Lowering the limit trims the cache at once.
    mCacheLimit = records;
    Evict();
}

void TNbMiniVecDraw::Store(const Key& key, std::vector<SpanRecord>&& spans) {
    mUseOrder.push_front(key);
    // An entry without spans still costs its bookkeeping: it counts as one.
    mCachedRecords += std::max<size_t>(spans.size(), 1);
    // The stored list iterator lets a hit move its key to the front in constant time.
    mCache.emplace(key, CacheEntry{std::move(spans), mUseOrder.begin()});
    Evict();
}

void TNbMiniVecDraw::Evict() {
    // The most recent entry stays, even alone above the bound.
    while (mCachedRecords > mCacheLimit && mUseOrder.size() > 1) {
        // The back of mUseOrder is the least recently drawn key. Every key in the list has its
        // entry in mCache, so this find succeeds.
        auto it = mCache.find(mUseOrder.back());
        mCachedRecords -= std::max<size_t>(it->second.spans.size(), 1);
        mCache.erase(it);
        mUseOrder.pop_back();
    }
}

void TNbMiniVecDraw::Replay(const CacheEntry& entry) {
    // Rebuilds spans from the same bases EmitPixelRow used, the path's pixel x and the pixel row
    // of its quarter y, and applies the calibrated offsets again.
    const int baseX = mPixelX + mPathPixelX;
    const int baseY = mPixelY + (mQy >> 2);
    for (const SpanRecord& r : entry.spans) {
        AddSpan(float(r.start + baseX) + mStartOffset, float(r.end + baseX) + mEndOffset,
                float(r.row + baseY) + mYOffset, mRamps[r.ramp][r.value]);
    }
}

// ---------------------------------------------------------------- paths

void TNbMiniVecDraw::DrawPath(const uint8_t* path, int xOffset, int yOffset) {
    // Cleared first, so a null path or missing glyph leaves no recording from an earlier draw.
    mRecording = false;
    if (!path) return;
    // The path's bytes are part of the key: a buffer reused for another
    // path (a caret, an underline of another length) must not replay.
    Draw(path, TVecFont::StreamHash(path, TVecFont::StreamLength(path, SIZE_MAX)), xOffset, yOffset);
}

void TNbMiniVecDraw::DrawGlyph(const TVecFont& font, int glyph, int xOffset, int yOffset) {
    mRecording = false;
    // A font's image never changes, so its glyphs' hashes are kept.
    if (const uint8_t* path = font.GetGlyphData(glyph)) Draw(path, font.GetGlyphHash(glyph), xOffset, yOffset);
}

void TNbMiniVecDraw::Draw(const uint8_t* path, uint64_t contents, int xOffset, int yOffset) {
    // Any non-finite state or a zero scale draws nothing and stores nothing.
    const float state[] = {mScaleX, mScaleY, mCos, mSin, mOuterStroke, mInnerStroke};
    for (float f : state) {
        if (!std::isfinite(f)) return;
    }
    if (mScaleX == 0.0f || mScaleY == 0.0f) return;

    // Quarter offsets of the path, including the origin's phase. The low two bits go into the key
    // and the rest into whole pixels; for example, xOffset 9 with phase 2 gives mQx 11, pixel 2
    // and phase 3.
    mQx = xOffset + mPhaseX;
    mQy = yOffset + mPhaseY;
    mPathPixelX = mQx >> 2;

    const Key key{path,    contents, uint8_t(mQx & 3), uint8_t(mQy & 3), uint8_t(mItalic),
                  mScaleX, mScaleY,  mOuterStroke,     mInnerStroke,     mCos,
                  mSin};
    auto hit = mCache.find(key);
    if (hit != mCache.end()) {
        mUseOrder.splice(mUseOrder.begin(), mUseOrder, hit->second.use);
        ++mReplayed;
        Replay(hit->second);
        return;
    }
    // On a miss, the spans emitted from here on are recorded for the cache.
    mRecording = true;
    mRecord.clear();
    // Matches Replay's baseY, so stored rows are relative to it.
    mRecordRowBase = mPixelY + (mQy >> 2);
    ++mRasterised;

    // Start buckets for every sub-row an unrotated glyph can reach at this
    // scale; rows beyond them are clipped.
    const float reach = std::min(std::trunc(std::fabs(mScaleY) + 1.0f) * 1024.0f, float(kMaxRows));
    // Example: scaleY 1.5 gives trunc(2.5) × 1024 = 2048 sub-rows, within the 4096 buckets. ScaleY
    // 7 gives 8192, which doubles the buckets to 8192. The count never exceeds 65536.
    const int rows = int(reach);
    size_t size = mBuckets.size();
    while (size < size_t(rows)) size *= 2;
    if (size != mBuckets.size()) mBuckets.assign(size, -1);
    // Sub-rows run from -rows/2 to rows/2 - 1 around the path's y origin, and bucket index = row +
    // mRowOrigin.
    mRowOrigin = rows / 2;

    ParsePath(path);
    ScanConvert();
    // A path that produced no spans is still stored, counted as one record.
    if (mRecording) Store(key, std::move(mRecord));
    mRecord = {};
    mRecording = false;
}

void TNbMiniVecDraw::ParsePath(const uint8_t* path) {
    int colourCount = 0, fillBase = 0;
    uint8_t left = 0, right = 0, layer = 2;
    TVec2 current(0.0f, 0.0f);
    SetColor(0, TVec4(0, 0, 0, 0), 1.0f);
    mEdges.clear();
    mMinRow = INT_MAX;
    mMaxRow = INT_MIN;
    mMaxLayer = 2;
    // Fill numbers count from the group's first colour. With two colours defined before the group
    // (fillBase 2), fill 1 is slot 3. Fill 0 stays "no fill", and results cap at 253.
    auto fill = [&fillBase](uint8_t n) { return n == 0 ? uint8_t(0) : uint8_t(std::min(fillBase + n, 253)); };
    auto point = [](const uint8_t* p) {
        // Coordinates are signed 16-bit little-endian values in 1/128 units.
        return TVec2(int16_t(ReadLE16(p)) / 128.0f, int16_t(ReadLE16(p + 2)) / 128.0f);
    };

    for (const uint8_t* p = path;;) {
        // Each command byte is followed by its operands: 1 starts a group (1 byte), 2 and 3 set
        // left and right fill (2 bytes), 4 moves (5 bytes), 5 draws a line (5 bytes), 6 draws a
        // quadratic with control and end point (9 bytes), and 7 defines an RGB colour (4 bytes).
        switch (*p) {
            case 1:
                // A new fill group paints above the earlier ones; past the
                // table's top, the remaining groups share the last layer.
                if (layer < 255) ++layer;
                mMaxLayer = std::max<int>(mMaxLayer, layer);
                fillBase = colourCount;
                // A new group starts with neither side filled until commands 2 or 3 set them.
                left = right = 0;
                p += 1;
                break;
            case 2:
                left = fill(p[1]);
                p += 2;
                break;
            case 3:
                right = fill(p[1]);
                p += 2;
                break;
            case 4:
                current = point(p + 1);
                p += 5;
                break;
            case 5: {
                const TVec2 end = point(p + 1);
                AddSegment(current, end, left, right, layer);
                current = end;
                p += 5;
                break;
            }
            case 6: {
                const TVec2 c = point(p + 1), e = point(p + 5), p0 = current;
                // Three segments, more when the curve is large on screen: a
                // piece strays |P0 - 2C + E| / (4 n^2) from the curve, kept
                // within half a quarter pixel so big titles stay round.
                const float bx = (p0.x - 2.0f * c.x + e.x) * mScaleX, by = (p0.y - 2.0f * c.y + e.y) * mScaleY;
                const float bulge = std::sqrt(bx * bx + by * by);
                // Example: a bulge of 200 gives sqrt(100) = 10 pieces, while a bulge of 8 gives 2,
                // which is raised to 3.
                const int pieces = int(std::clamp(std::ceil(std::sqrt(bulge / 2.0f)), 3.0f, 64.0f));
                TVec2 from = p0;
                for (int i = 1; i <= pieces; ++i) {
                    const float t = float(i) / float(pieces);
                    // Point at t on the quadratic, written as P0 + 2t(C - P0) + t²(P0 - 2C + E).
                    const TVec2 to(p0.x + 2.0f * t * (c.x - p0.x) + t * t * (p0.x - 2.0f * c.x + e.x),
                                   p0.y + 2.0f * t * (c.y - p0.y) + t * t * (p0.y - 2.0f * c.y + e.y));
                    // The last piece ends exactly on e, so rounding leaves no gap before the next
                    // segment.
                    AddSegment(from, i == pieces ? e : to, left, right, layer);
                    from = to;
                }
                current = e;
                p += 9;
                break;
            }
            case 7:
                // Slots 254 and 255 are the strokes'; a path defines at most 253.
                if (colourCount < 253) {
                    ++colourCount;
                    SetColor(colourCount, TVec4(p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f, 1.0f), 1.0f);
                }
                // A colour past the 253rd is ignored, but its four bytes are still consumed.
                p += 4;
                break;
            default:
                // The end command, or a byte that is no command: the path ends.
                return;
        }
    }
}

void TNbMiniVecDraw::AddSegment(TVec2 p0, TVec2 p1, uint8_t left, uint8_t right, uint8_t layer) {
    // The inner stroke is added only together with the outer stroke.
    if (mOuterStroke != 0.0f) {
        AddStroke(p0, p1, 0);
        if (mInnerStroke != 0.0f) AddStroke(p0, p1, 1);
    }
    // Left fill wins over right. An edge with neither side filled carries fill 0, which clears its
    // layer when ScanConvert crosses it.
    AddEdge(p0, p1, left != 0 ? left : right, layer);
}

void TNbMiniVecDraw::AddStroke(TVec2 p0, TVec2 p1, uint8_t layer) {
    // The stroke width times four is in quarters. Dividing by the scale below cancels AddEdge's
    // scaling, so each offset component comes out as w times a unit-direction component.
    const float w = (layer == 0 ? mOuterStroke : mInnerStroke) * 4.0f;
    const float dx = p1.x - p0.x, dy = p1.y - p0.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A segment without length has no direction to stroke across.
    if (!(length > 0.0f)) return;
    const float ux = (dx / length) * (w / mScaleX);
    const float uy = (w / mScaleY) * (dy / length);
    // The hexagon has sides at the perpendicular offset on both sides, with a point w beyond each
    // end. It is wound one way, so every edge crossing inside it counts the same direction.
    const TVec2 hexagon[6] = {TVec2(p0.x + uy, p0.y - ux), TVec2(p0.x - ux, p0.y - uy), TVec2(p0.x - uy, p0.y + ux),
                              TVec2(p1.x - uy, p1.y + ux), TVec2(p1.x + ux, p1.y + uy), TVec2(p1.x + uy, p1.y - ux)};
    for (int i = 0; i < 6; ++i) AddEdge(hexagon[i], hexagon[(i + 1) % 6], 1, layer);
}

void TNbMiniVecDraw::AddEdge(TVec2 a, TVec2 b, uint8_t fill, uint8_t layer) {
    if (mItalic) {
        // Shears in path units before scaling: one unit of x per three units of y.
        a.x -= a.y / 3.0f;
        b.x -= b.y / 3.0f;
    }
    a.x *= mScaleX;
    a.y *= mScaleY;
    b.x *= mScaleX;
    b.y *= mScaleY;
    // Rotation is applied only when mSin is nonzero.
    if (mSin != 0.0f) {
        a = TVec2(a.x * mCos - a.y * mSin, a.x * mSin + a.y * mCos);
        b = TVec2(b.x * mCos - b.y * mSin, b.x * mSin + b.y * mCos);
    }
    const bool swapped = a.y > b.y;
    if (swapped) std::swap(a, b);
    // A stroke edge's fill tells its direction: 1 upward, 0 downward.
    if (layer < 2 && !swapped) fill = 0;

    // The edge covers the sub-rows whose centres lie in [top, bottom).
    const float top = std::ceil(a.y - 0.5f), bottom = std::ceil(b.y - 0.5f);
    const float low = float(-mRowOrigin), high = float(mRowOrigin);
    // Example: a.y = 1.2 and b.y = 3.7 give top 1 and bottom 4, covering sub-rows 1 to 3 with
    // centres 1.5 to 3.5. Horizontal edges and edges wholly outside the buckets' range are
    // dropped.
    if (!(top < bottom) || bottom <= low || top >= high) return;
    const int startRow = int(std::max(top, low));
    const int endRow = int(std::min(bottom, high));
    // The edge keeps its true top, so one clipped at the top still gets the right x. It is pushed
    // onto the start row's bucket list through nextStart.
    Edge e{a.x, a.y, b.x, b.y, (b.x - a.x) / (b.y - a.y), endRow, mBuckets[startRow + mRowOrigin], 0.0f, fill, layer};
    if (!std::isfinite(e.step)) return;
    mBuckets[startRow + mRowOrigin] = int(mEdges.size());
    mEdges.push_back(e);
    mMinRow = std::min(mMinRow, startRow);
    // mMaxRow is the last covered sub-row, since endRow is exclusive.
    mMaxRow = std::max(mMaxRow, endRow - 1);
}

// ---------------------------------------------------------------- scan conversion

void TNbMiniVecDraw::ScanConvert() {
    mActive.clear();
    // The quarter phase of x is added to every edge, so x is in quarter columns from the path's
    // pixel origin.
    const float phaseX = float(mQx & 3);
    for (int k = mMinRow; k <= mMaxRow; ++k) {
        // Edges whose last sub-row lies before k leave the active list. Edges starting at k join
        // it from their bucket, which is then emptied for the next path.
        std::erase_if(mActive, [&](int i) { return mEdges[i].endRow <= k; });
        int& bucket = mBuckets[k + mRowOrigin];
        for (int i = bucket; i >= 0; i = mEdges[i].nextStart) mActive.push_back(i);
        bucket = -1;
        // Each edge's x is sampled at the sub-row's centre, the same rule AddEdge used to pick its
        // rows.
        const float y = float(k) + 0.5f;
        for (int i : mActive) {
            Edge& e = mEdges[i];
            e.x = e.topX + (y - e.topY) * e.step + phaseX;
        }
        // Nearly sorted from the row before: insertion sort.
        for (size_t i = 1; i < mActive.size(); ++i) {
            const int moving = mActive[i];
            size_t j = i;
            for (; j > 0 && mEdges[mActive[j - 1]].x > mEdges[moving].x; --j) mActive[j] = mActive[j - 1];
            mActive[j] = moving;
        }

        // Walk left to right. Between two edges the highest layer that
        // paints gives the slot; runs of one slot are merged.
        std::fill(mLayers.begin(), mLayers.begin() + mMaxLayer + 1, 0);
        mStrokeCount[0] = mStrokeCount[1] = 0;
        int pendingStart = 0, pendingEnd = 0, pendingSlot = 0, previous = 0;
        for (int i : mActive) {
            const Edge& e = mEdges[i];
            const int x = RoundHalfAway(e.x);
            int slot = 0;
            // The highest painting layer wins, so fill groups cover strokes and the inner stroke
            // covers the outer one.
            for (int l = mMaxLayer; l >= 0; --l) {
                if (mLayers[l] != 0) {
                    slot = mLayers[l];
                    break;
                }
            }
            // The gap from previous to this edge takes the slot that was in force before this edge
            // changes the layers.
            if (slot != 0 && x > previous) {
                // Example: slot 3 over [4, 9) followed by slot 3 over [9, 12) becomes one pending
                // run [4, 12).
                if (slot == pendingSlot && pendingEnd == previous) {
                    pendingEnd = x;
                } else {
                    if (pendingSlot != 0) {
                        SelectSlot(pendingSlot);
                        AddCoverage(pendingStart, pendingEnd);
                    }
                    pendingStart = previous;
                    pendingEnd = x;
                    pendingSlot = slot;
                }
            }
            previous = x;
            if (e.layer < 2) {
                // Strokes count winding: while the count is nonzero, layer 0 paints slot 255 and
                // layer 1 paints slot 254.
                mStrokeCount[e.layer] += e.fill == 1 ? 1 : -1;
                mLayers[e.layer] = mStrokeCount[e.layer] != 0 ? (e.layer == 0 ? 255 : 254) : 0;
            } else {
                // Fill layers toggle: crossing an edge of slot f shows f, or turns the layer off
                // if f is already shown.
                mLayers[e.layer] = mLayers[e.layer] != e.fill ? e.fill : 0;
            }
        }
        if (pendingSlot != 0) {
            SelectSlot(pendingSlot);
            AddCoverage(pendingStart, pendingEnd);
        }
        // A pixel row is complete after its fourth sub-row. With mQy = 1, k = 2 finishes pixel row
        // mPixelY + 0; the shift floors negatives, so k = -2 gives row mPixelY - 1.
        if (((k + mQy) & 3) == 3) EmitPixelRow(((k + mQy) >> 2) + mPixelY);
    }
    // The last pixel row when the path ends inside it.
    if (mMaxRow >= mMinRow) EmitPixelRow(((mMaxRow + mQy) >> 2) + mPixelY);
}

void TNbMiniVecDraw::SelectSlot(int slot) {
    mCurrentSlot = slot;
    mCurrentRamp = mRampOfSlot[slot];
}

void TNbMiniVecDraw::AddCoverage(int start, int end) {
    // Quarter columns [start, end) relative to the path's pixel origin; the
    // row reaches half its width to either side.
    int a = start + kQuarterBias, b = end + kQuarterBias;
    // Quarters outside the coverage row are clipped away.
    a = std::max(a, 0);
    b = std::min(b, kCoverageWidth * 4);
    if (a >= b) return;
    // Example: quarters [5, 11) give p0 1, s0 1, p1 2, s1 3. The running sums are then 3 at pixel
    // 1, 3 at pixel 2 and 0 at pixel 3.
    const int p0 = a >> 2, s0 = a & 3, p1 = b >> 2, s1 = b & 3;
    std::vector<int16_t>& row = mCoverage[mCurrentRamp];
    // A difference row: its running sum is each pixel's covered quarters.
    row[p0] += int16_t(4 - s0);
    row[p0 + 1] += int16_t(s0);
    row[p1] += int16_t(s1 - 4);
    row[p1 + 1] -= int16_t(s1);
    // The touched range is shared by all four ramps and spans every index written.
    mTouchedMin = std::min(mTouchedMin, p0);
    mTouchedMax = std::max(mTouchedMax, p1 + 1);
    mDirty[mCurrentRamp] = true;
}

void TNbMiniVecDraw::EmitPixelRow(int pixelRow) {
    // Coverage column p maps to screen pixel p + baseX.
    const int baseX = mPathPixelX + mPixelX - kPixelBias;
    for (int ramp = 0; ramp < 4; ++ramp) {
        if (!mDirty[ramp]) continue;
        mDirty[ramp] = false;
        std::vector<int16_t>& row = mCoverage[ramp];
        // A value of -1 means uncovered. Each run of equal value becomes one span.
        int sum = 0, value = -1, runStart = 0;
        auto emit = [&](int end) {
            const int entry = std::min(value, 31);
            AddSpan(float(runStart + baseX) + mStartOffset, float(end + baseX) + mEndOffset, float(pixelRow) + mYOffset,
                    mRamps[ramp][entry]);
            if (mRecording) {
                // Records are relative to the path's pixel origin and row base, the form Replay
                // expects.
                mRecord.push_back(SpanRecord{int16_t(runStart - kPixelBias), int16_t(end - kPixelBias),
                                             int16_t(pixelRow - mRecordRowBase), uint8_t(entry), uint8_t(ramp)});
            }
        };
        // The row is zeroed as it is summed, ready for the next pixel row. At mTouchedMax the sum
        // is back to 0, so the last run is emitted there.
        for (int p = mTouchedMin; p <= mTouchedMax && p < kCoverageSize; ++p) {
            sum += row[p];
            row[p] = 0;
            const int v = sum - 1;
            if (v != value) {
                if (value >= 0) emit(p);
                value = v;
                runStart = p;
            }
        }
    }
    // Resets to an empty range, so the next pixel row's min and max start fresh.
    mTouchedMin = kCoverageWidth - 1;
    mTouchedMax = 0;
}

// ---------------------------------------------------------------- output

void TNbMiniVecDraw::AddSpan(float startX, float endX, float y, uint32_t colour) {
    // A target that could not be locked loses its spans.
    if (mTarget && !mPixels) return;
    // Each span becomes two vertices, its start and end on one row.
    for (float x : {startX, endX}) {
        TVertex& v = mBatch[mBatchCount++];
        v = TVertex{x, y, 0.1f, 0.5f, colour, 0, 0.0f, 0.0f};
    }
    // The check comes after the pair is added, so a full batch is sent before the next span.
    if (mBatchCount >= mBatchCapacity) OutputBatch();
}

void TNbMiniVecDraw::OutputBatch() {
    if (mBatchCount == 0) return;
    if (mTarget) {
        // A locked texture receives the spans in software, through WriteSpans.
        if (mPixels) WriteSpans(mBatchCount);
    } else if (TRenderer* renderer = TRenderer::Peek()) {
        mVertexArray.SetCount(mBatchCount);
        renderer->DrawVertices(2, mVertexArray);
    }
    mBatchCount = 0;
}

void TNbMiniVecDraw::WriteSpans(int count) {
    for (int i = 0; i + 1 < count; i += 2) {
        const TVertex& s = mBatch[i];
        // Subtracting the offsets recovers the integer row and columns that AddSpan was given.
        const int row = int(s.y - mYOffset);
        int x0 = int(s.x - mStartOffset);
        int x1 = int(mBatch[i + 1].x - mEndOffset);
        if (row < 0 || uint32_t(row) >= mTargetHeight) continue;
        x0 = std::max(x0, 0);
        x1 = std::min<int>(x1, int(mTargetWidth));
        const TColor c(s.diffuse);
        const int a = c.GetAlpha(), r = c.GetRed(), g = c.GetGreen(), b = c.GetBlue();
        // Zero alpha changes nothing when accumulating, and skipping it keeps the divisor sum at
        // least 1.
        if (mAccumulate && a == 0) continue;
        uint32_t* line = mPixels + size_t(row) * mTargetPitch;
        for (int x = x0; x < x1; ++x) {
            const TColor d(line[x]);
            if (mAccumulate) {
                // Example: destination red 200 at alpha 100 plus source red 50 at alpha 50 gives
                // red 150 at alpha 150.
                const int da = d.GetAlpha(), sum = da + a;
                line[x] = TColor(uint8_t((d.GetRed() * da + r * a) / sum), uint8_t((d.GetGreen() * da + g * a) / sum),
                                 uint8_t((d.GetBlue() * da + b * a) / sum), uint8_t(std::min(255, sum)));
            } else if (mReplace) {
                line[x] = s.diffuse;
            } else {
                // Source-over blending, with the destination's alpha kept.
                line[x] = TColor(uint8_t((d.GetRed() * (255 - a) + r * a) / 255),
                                 uint8_t((d.GetGreen() * (255 - a) + g * a) / 255),
                                 uint8_t((d.GetBlue() * (255 - a) + b * a) / 255), d.GetAlpha());
            }
        }
    }
}

void TNbMiniVecDraw::Flush() {
    OutputBatch();
    if (mTarget) {
        if (mPixels) {
            mTarget->Unlock();
            // The windows that show the texture draw again.
            media::InvalidateWindows();
        }
        // Later spans go to the renderer until SetOrigin sets another target.
        mTarget.reset();
        mPixels = nullptr;
    }
}

// ---------------------------------------------------------------- calibration

void TNbMiniVecDraw::DrawTestSpan(int startQuarter, int endQuarter, int pixelRow) {
    // Quarters [startQuarter, endQuarter] inclusive.
    const TColor* edge = mEdgeColors[mCurrentSlot];
    const float y = float(pixelRow) + mYOffset;
    auto pixels = [&](int from, int to, TColor colour) {
        AddSpan(float(from) + mStartOffset, float(to) + mEndOffset, y, colour);
    };
    // Example: quarters 5 to 10 give pixel 1 edge[2] (three quarters), no whole pixels, and pixel
    // 2 edge[2] (three quarters).
    int p0 = startQuarter >> 2;
    const int p1 = endQuarter >> 2;
    if (p0 == p1) {
        pixels(p0, p0 + 1, edge[endQuarter - startQuarter]);
        return;
    }
    if (startQuarter & 3) {
        pixels(p0, p0 + 1, edge[3 - (startQuarter & 3)]);
        ++p0;
    }
    const int lastQuarters = (endQuarter & 3) + 1;
    const int wholeEnd = lastQuarters == 4 ? p1 + 1 : p1;
    if (wholeEnd > p0) pixels(p0, wholeEnd, edge[3]);
    if (lastQuarters < 4) pixels(p1, p1 + 1, edge[lastQuarters - 1]);
}

void TNbMiniVecDraw::TestRenderTarget() {
    // Cell i of the grid tries start offset ((i >> 3) & 3) / 4 - 1, end
    // offset (i & 7) / 4 - 1 and y offset (i >> 5) / 4 on pixel rows 1 and 2.
    // These offsets all put a line end on the edge of a pixel's diamond for
    // a device that follows the diamond rule (OpenGL's lines), where the
    // rounding of a vertex decides, and that changes from one place to the
    // next. So the centred offsets (0.25 each) are tried first, in cells
    // across two further bands (rows 5-6 and 9-10), and kept when every one
    // of those cells is exact.
    constexpr int kCentredCells = 32;
    constexpr int kRows = 12;
    // Example: i = 37 gives start offset -1, end offset 0.25 and y offset 0.25. The 128 cells
    // cover 4 × 8 × 4 combinations.
    auto gridOffsets = [](int i, float* out) {
        out[0] = float((i >> 3) & 3) / 4.0f - 1.0f;
        out[1] = float(i & 7) / 4.0f - 1.0f;
        out[2] = float(i >> 5) / 4.0f;
    };
    for (;;) {
        // Without a renderer there is no device to measure.
        TRenderer* renderer = TRenderer::Peek();
        if (!renderer) return;
        std::shared_ptr<TTexture> texture = TTexture::Create(800, 512, true);
        if (!texture) return;
        bool drawn = false;
        if (renderer->BeginRenderTarget(texture, 0)) {
            const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            // The test rows start opaque black, so an unlit pixel reads as RGB 0.
            renderer->FillRect(TRect(0, 0, 800, kRows), black, nullptr);
            if (renderer->Begin2d()) {
                // Slot 0 is made white and selected for DrawTestSpan, and a null target sends the
                // spans through the renderer.
                SetColor(0, TVec4(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
                SelectSlot(0);
                SetOrigin(0.0f, 0.0f, nullptr);
                for (int i = 0; i < 128; ++i) {
                    float o[3];
                    gridOffsets(i, o);
                    mStartOffset = o[0];
                    mEndOffset = o[1];
                    mYOffset = o[2];
                    // Cell i lights the whole pixel 1 + 4i on row 1 and pixel 2 + 4i on row 2.
                    DrawTestSpan(4 + 16 * i, 7 + 16 * i, 1);
                    DrawTestSpan(8 + 16 * i, 11 + 16 * i, 2);
                }
                mStartOffset = mEndOffset = mYOffset = 0.25f;
                for (int i = 0; i < kCentredCells; ++i) {
                    for (int band : {4, 8}) {
                        // Cells 5 pixels apart, so they fall at every phase
                        // of the 4-pixel grid above.
                        DrawTestSpan(4 + 20 * i, 7 + 20 * i, band + 1);
                        DrawTestSpan(8 + 20 * i, 11 + 20 * i, band + 2);
                    }
                }
                // Sends the last batch before End2d.
                Flush();
                renderer->End2d();
                drawn = true;
            }
            renderer->EndRenderTarget();
        }
        uint32_t* pixels = nullptr;
        uint32_t pitch = 0;
        int misses = 0;
        bool matched = false, centred = false;
        float best[3] = {0.0f, 0.0f, 0.0f};
        if (drawn && texture->Lock(&pixels, &pitch)) {
            auto rgb = [&](int x, int y) { return pixels[size_t(y) * pitch + size_t(x)] & 0xFFFFFFu; };
            // A cell at x on rows band + 1 and band + 2: 0 nothing lit, 1 exact
            // (score set), -1 anything else.
            auto cell = [&](int x, int band, uint32_t* score) {
                // A cell is exact only when both diagonal pixels are lit and all six neighbours
                // around them are dark.
                const uint32_t lit1 = rgb(x, band + 1), lit2 = rgb(x + 1, band + 2);
                const uint32_t dark = rgb(x - 1, band + 1) | rgb(x + 1, band + 1) | rgb(x, band) | rgb(x, band + 2) |
                                      rgb(x + 2, band + 2) | rgb(x + 1, band + 3);
                if ((lit1 | lit2 | dark) == 0) return 0;
                if (!lit1 || !lit2 || dark != 0) return -1;
                *score = lit1 + lit2;
                return 1;
            };
            uint32_t score = 0, bestScore = 0;
            centred = true;
            for (int i = 0; i < kCentredCells && centred; ++i)
                for (int band : {4, 8}) centred = centred && cell(1 + 5 * i, band, &score) == 1;
            for (int i = 0; i < 128; ++i) {
                const int result = cell(1 + 4 * i, 0, &score);
                if (result == 0) ++misses;
                // The highest score wins, with later cells winning ties.
                if (result == 1 && score >= bestScore) {
                    bestScore = score;
                    gridOffsets(i, best);
                    matched = true;
                }
            }
            texture->Unlock();
        }
        bool again = false;
        if (centred) {
            mStartOffset = mEndOffset = mYOffset = 0.25f;
        } else if (matched) {
            mStartOffset = best[0];
            mEndOffset = best[1];
            mYOffset = best[2];
        } else {
            mStartOffset = -0.75f;
            mEndOffset = -0.75f;
            mYOffset = 0.25f;
            // A device that drew nothing in most cells may choke on long
            // batches: once more with short ones.
            if (misses > 75 && mBatchCapacity != 64) {
                mBatchCapacity = 64;
                again = true;
            }
        }
        const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        // Clears the test rows of the texture to transparent.
        renderer->FillRect(TRect(0, 0, 800, kRows), clear, texture);
        Log("TNbMiniVecDraw::TestRenderTarget: span offsets %.2f %.2f %.2f%s", mStartOffset, mEndOffset, mYOffset,
            centred || matched ? "" : " (no exact match)");
        if (!again) return;
    }
}
