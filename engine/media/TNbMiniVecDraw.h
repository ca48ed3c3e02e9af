#pragma once
// The antialiased vector rasteriser of the engine's text. It scan-converts
// outline command streams (the glyphs of a TVecFont, and small paths such as
// carets and underlines) on a grid of quarter pixels with four sub-rows per
// pixel row, sums 16 levels of coverage per pixel, and puts the result out
// as one-pixel-high spans of constant colour: batched as untextured lines
// for the renderer, or written into the locked pixels of a target texture.
//
// Spans of every path are cached under everything that changes them (the
// path and its bytes, the sub-pixel phase, scales, rotation, strokes,
// italics) but not its colour: records name coverage ramp entries that are
// looked up when replayed. The cache is bounded; the least recently used
// paths are dropped first.
//
// Colour slots: 1 is the fill of glyphs, 255 the outer stroke, 254 the inner
// (bold) stroke, 0 nothing; paths may define the others. Slots share four
// coverage ramps (255 -> 0, 254 -> 1, 1 -> 3, the rest -> 2).
//
// Main thread only. One instance, made by the display set-up (Create) and
// deleted by the engine teardown (Destroy).
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/foundation/TPlatformUtils.h"
#include "engine/foundation/TVec.h"
#include "engine/media/TVertexArray.h"

class TTexture;
class TVecFont;

class TNbMiniVecDraw {
public:
    TNbMiniVecDraw();
    virtual ~TNbMiniVecDraw();
    TNbMiniVecDraw(const TNbMiniVecDraw&) = delete;
    TNbMiniVecDraw& operator=(const TNbMiniVecDraw&) = delete;

    // The instance made by Create, or null.
    static TNbMiniVecDraw* Get();
    // Makes the instance (once) and calibrates it on the current device.
    static TNbMiniVecDraw* Create();
    static void Destroy();

    // Drawing state, read by DrawPath. Scales turn font units into quarter
    // pixels; stroke widths are in pixels (0: no stroke).
    float mScaleX = 1.0f, mScaleY = 1.0f;
    float mCos = 1.0f, mSin = 0.0f;
    float mOuterStroke = 0.0f, mInnerStroke = 0.0f;
    bool mItalic = false;
    // Software target only: spans replace the pixels, or accumulate into
    // them weighted by alpha (tested first); otherwise they blend over.
    bool mReplace = false, mAccumulate = false;

    // Colour of a slot, RGBA from 0 to 1, its alpha times the factor.
    void SetColor(int slot, const TVec4& colour, float alphaFactor);
    // Origin in pixels (fractions down to a quarter count) and the output:
    // a texture to write into, or empty for the renderer. Always true.
    bool SetOrigin(float x, float y, std::shared_ptr<TTexture> target);
    // Rasterises (or replays) a path at the origin plus an offset in quarter
    // pixels.
    void DrawPath(const uint8_t* path, int xOffset, int yOffset);
    // The same for a glyph of a font (nothing for one without an outline),
    // its bytes' hash taken from the font instead of from the bytes.
    void DrawGlyph(const TVecFont& font, int glyph, int xOffset, int yOffset);
    // Puts the pending spans out and releases a target texture.
    void Flush();
    // Finds the span offsets that make a line cover exactly its pixels on
    // the current device.
    void TestRenderTarget();

    // Forgets every cached path (their bytes may be gone).
    void ClearCache();
    // Bound of the cache in span records.
    void SetCacheLimit(size_t records);
    size_t GetCachedRecordCount() const { return mCachedRecords; }
    size_t GetCachedPathCount() const { return mCache.size(); }
    // Paths rasterised and paths replayed from the cache since construction.
    size_t GetRasterisedCount() const { return mRasterised; }
    size_t GetReplayedCount() const { return mReplayed; }

    float GetStartOffset() const { return mStartOffset; }
    float GetEndOffset() const { return mEndOffset; }
    float GetYOffset() const { return mYOffset; }
    int GetBatchCapacity() const { return mBatchCapacity; }

    static constexpr int kCoverageWidth = 3200;  // pixels, half each side
    static constexpr size_t kDefaultCacheLimit = 1u << 18;

private:
    struct Edge {
        float topX, topY, bottomX, bottomY;
        float step;     // x per quarter row
        int endRow;     // first sub-row no longer covered
        int nextStart;  // next edge of the start bucket, -1 at the end
        float x;        // at the current sub-row
        uint8_t fill, layer;
    };
    struct SpanRecord {
        int16_t start, end, row;
        uint8_t value, ramp;
    };
    struct Key {
        const uint8_t* path;
        uint64_t contents;
        uint8_t phaseX, phaseY, italic;
        float scaleX, scaleY, outer, inner, cos, sin;
        bool operator==(const Key& o) const;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct CacheEntry {
        std::vector<SpanRecord> spans;
        std::list<Key>::iterator use;  // position in the use order
    };

    void Draw(const uint8_t* path, uint64_t contents, int xOffset, int yOffset);
    void ParsePath(const uint8_t* path);
    void AddSegment(TVec2 p0, TVec2 p1, uint8_t left, uint8_t right, uint8_t layer);
    void AddStroke(TVec2 p0, TVec2 p1, uint8_t layer);
    void AddEdge(TVec2 p0, TVec2 p1, uint8_t fill, uint8_t layer);
    void ScanConvert();
    void AddCoverage(int start, int end);
    void EmitPixelRow(int pixelRow);
    void AddSpan(float startX, float endX, float y, uint32_t colour);
    void OutputBatch();
    void WriteSpans(int count);
    void Replay(const CacheEntry& entry);
    void Store(const Key& key, std::vector<SpanRecord>&& spans);
    void Evict();
    void SelectSlot(int slot);
    // The calibration's test span: whole pixels in the slot's strongest edge
    // colour, partly covered end pixels in the weaker ones.
    void DrawTestSpan(int startQuarter, int endQuarter, int pixelRow);

    // Colours.
    TColor mEdgeColors[256][4];
    TColor mRamps[4][32];
    uint8_t mRampOfSlot[256];
    int mCurrentSlot = 0;

    // Origin.
    int mPixelX = 0, mPixelY = 0;
    int mPhaseX = 0, mPhaseY = 0;

    // The path being drawn.
    int mQx = 0, mQy = 0;
    int mPathPixelX = 0;
    std::vector<Edge> mEdges;
    std::vector<int> mBuckets;  // first edge of each start row, -1 when none
    int mRowOrigin = 0;
    int mMinRow = 0, mMaxRow = 0;
    std::vector<int> mActive;
    std::vector<uint8_t> mLayers;  // per layer: the slot it paints, 0 none
    int mMaxLayer = 2;
    int mStrokeCount[2] = {0, 0};

    // Coverage: one difference row per ramp.
    std::vector<int16_t> mCoverage[4];
    int mTouchedMin = kCoverageWidth - 1, mTouchedMax = 0;
    bool mDirty[4] = {false, false, false, false};
    int mCurrentRamp = 3;

    // Spans waiting for output.
    std::vector<TVertex> mBatch;
    int mBatchCount = 0;  // in vertices
    int mBatchCapacity = 256;
    TVertexArray mVertexArray;
    float mStartOffset = 0.25f, mEndOffset = 0.25f, mYOffset = 0.25f;

    // Cache.
    std::unordered_map<Key, CacheEntry, KeyHash> mCache;
    std::list<Key> mUseOrder;  // most recent first
    size_t mCachedRecords = 0;
    size_t mCacheLimit = kDefaultCacheLimit;
    bool mRecording = false;
    std::vector<SpanRecord> mRecord;
    int mRecordRowBase = 0;
    size_t mRasterised = 0, mReplayed = 0;

    // Software target.
    std::shared_ptr<TTexture> mTarget;
    uint32_t* mPixels = nullptr;
    uint32_t mTargetWidth = 0, mTargetHeight = 0, mTargetPitch = 0;  // pitch in pixels
};
