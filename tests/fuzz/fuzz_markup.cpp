// Fuzzes the markup parser and the text layout: the first two bytes choose
// the box width and the alignment flags, the rest is the markup. Every
// layout is measured, scrolled, hit-tested and laid out again in another
// size and turned; the same text escaped must lay out without any tag.
//
// Inputs that name a font face are skipped: a face is a file name, and the
// fuzzer must not open files of the machine it runs on.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/foundation/TString.h"
#include "engine/ui/TFontCache.h"
#include "engine/ui/TMarkupEscape.h"
#include "engine/ui/TTextLayout.h"

namespace {

bool NamesAFace(const uint8_t* data, size_t size) {
    std::string squeezed;
    for (size_t i = 0; i < size; ++i)
        if (data[i] != ' ') squeezed += char(std::tolower(data[i]));
    return squeezed.find("face") != std::string::npos;
}

void Exercise(TTextLayout* layout) {
    TRect bounds;
    layout->GetBounds(&bounds, 1.0f);
    layout->GetBounds(&bounds, 0.5f);
    const int32_t first = layout->GetMaxFirstLine(1.0f, 2);
    layout->mFirstVisible = float(first) + 0.5f;
    for (int y = -8; y < 200; y += 7) {
        TPoint p{y * 3, y};
        layout->GetLinkAt(p, 3);
        layout->UpdateHover(&p, 0);
    }
    layout->UpdateHover(nullptr, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || NamesAFace(data + 2, size - 2)) return 0;
    const int32_t width = 1 + data[0] * 3;
    const int32_t flags = data[1] & 0x0F;
    const TString markup(reinterpret_cast<const char*>(data + 2), int(size - 2));

    TTextLayout* layout = TTextLayout::Create(markup, width, 300, flags, nullptr, 16, TVec4(1, 1, 1, 1));
    Exercise(layout);
    layout->SetFontSize(5 + data[0] % 40);
    layout->SetRotation(float(data[1]), 10, 10);
    Exercise(layout);
    TTextLayout::Destroy(layout);

    // Escaped text lays out as plain characters: no tag, no link.
    TTextLayout* plain = TTextLayout::Create(EscapeMarkup(markup), width, 300, flags, nullptr, 16, TVec4(1, 1, 1, 1));
    for (const auto& line : plain->GetLines())
        for (const TTextRun& run : line->runs)
            if (run.linkId.Length() != 0 || run.bold || run.fontDepth != 0) std::abort();
    TTextLayout::Destroy(plain);
    ClearFontCache();
    return 0;
}
