// Fuzzes the ".mvec" reader and the rasteriser over what it reads: every
// glyph the font hands out is drawn, plain and with strokes, italics and a
// rotation. The image is an exact-size allocation, so a read past its end
// is caught.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/media/TNbMiniVecDraw.h"
#include "engine/media/TVecFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TNbMiniVecDraw* draw = new TNbMiniVecDraw();
    auto* image = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (size) std::memcpy(image, data, size);
    TVecFont font(image, size);
    font.FindGlyph('W');
    draw->ClearCache();
    draw->SetOrigin(0.25f, 0.5f, nullptr);
    const int count = std::min(font.GetGlyphCount(), 64);
    for (int i = 0; i < count; ++i) {
        const uint8_t* path = font.GetGlyphData(i);
        font.GetAdvance(i);
        font.GetGlyphScale(i);
        draw->mScaleX = draw->mScaleY = 0.5f;
        draw->mOuterStroke = draw->mInnerStroke = 0.0f;
        draw->mItalic = false;
        draw->mSin = 0.0f;
        draw->DrawPath(path, i, 0);
        draw->mOuterStroke = 1.0f;
        draw->mInnerStroke = 0.5f;
        draw->mItalic = true;
        draw->mCos = 0.6f;
        draw->mSin = 0.8f;
        draw->DrawPath(path, 0, i);
    }
    draw->Flush();
    return 0;
}
