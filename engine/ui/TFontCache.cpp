#include "engine/ui/TFontCache.h"

#include <cstdlib>
#include <cstring>
#include <map>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/media/TNbMiniVecDraw.h"
#include "engine/media/TVecFont.h"

// The built-in default font, generated at build time (tools/mvecgen).
extern const unsigned char kBuiltinFont[];
extern const std::size_t kBuiltinFontSize;

namespace {

// Fonts live until ClearFontCache. The map itself is never destroyed, so no
// font outlives it unreachable at exit and no text drawn late finds it gone.
std::map<TString, TVecFont*>& Cache() {
    static auto* cache = new std::map<TString, TVecFont*>;
    return *cache;
}

TVecFont* BuiltinFont() {
    auto* image = static_cast<uint8_t*>(std::malloc(kBuiltinFontSize));
    if (!image) return nullptr;
    std::memcpy(image, kBuiltinFont, kBuiltinFontSize);
    return new TVecFont(image, kBuiltinFontSize);
}

// The whole file, or null (logged) when it cannot be read whole.
TVecFont* ReadFont(TFile* file, const char* name) {
    FileSeek(file, 0, kSeekEnd);
    const int size = FileTell(file);
    FileSeek(file, 0, kSeekStart);
    uint8_t* image = size > 0 ? static_cast<uint8_t*>(std::malloc(size_t(size))) : nullptr;
    const bool whole = image && FileRead(file, image, size) == size;
    FileClose(file);
    if (!whole) {
        Log("ERROR: GetFont: cannot read the font file %s", name);
        std::free(image);
        return nullptr;
    }
    return new TVecFont(image, size_t(size));
}

}  // namespace

TVecFont* GetFont(TString name) {
    auto& cache = Cache();
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;

    TVecFont* font = nullptr;
    if (name == TString("__DEFAULT")) {
        font = BuiltinFont();
    } else {
        const char* opened = name.CStr();
        TFile* file = FileOpen(opened, kFileReadBinary);
        if (!file) {
            opened = "fonts/default.mvec";
            file = FileOpen(opened, kFileReadBinary);
        }
        // A file that cannot be read whole falls back to the built-in font
        // too: text stays readable.
        if (file) font = ReadFont(file, opened);
        if (!font) font = BuiltinFont();
    }
    cache[name] = font;
    if (!font) Log("Font not found: %s", name.CStr());
    return font;
}

void ClearFontCache() {
    // Cached spans are keyed by the glyphs' addresses, which are freed here.
    if (TNbMiniVecDraw* draw = TNbMiniVecDraw::Get()) draw->ClearCache();
    for (auto& entry : Cache()) delete entry.second;
    Cache().clear();
}
