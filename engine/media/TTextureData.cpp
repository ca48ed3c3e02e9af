/*
 * Loads an image file into a texture surface, with an optional second image supplying alpha. Load
 * first turns the option text after the last "?" into flags. It recovers missing files by calling
 * itself again with extensions added, then decodes into a square buffer and merges in the alpha
 * image. It then picks the storage size and packs the rows to it before it creates the surface and
 * writes the pixels. The image size, border and file names are recorded even when the surface
 * cannot be made.
 */
#include "engine/media/TTextureData.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TSettings.h"
#include "engine/media/ImageDecoders.h"
#include "engine/media/TRenderer.h"

namespace {

// The largest storage width or height accepted without kTexLarge, which the "slow" option sets.
constexpr uint32_t kMaxPlainStorage = 1024;

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
bool Exists(const std::string& name) { return FileExists(name.c_str()); }

// The smallest power of two not below n: 100 gives 128, 128 gives 128, and 0 gives 1.
uint32_t PowerOfTwo(uint32_t n) {
    uint32_t p = 1;
    while (p < n) p <<= 1;
    return p;
}

// A decoded image in the shared square buffer.
struct Decoded {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, side = 0;
    bool hasAlpha = false;

    // Frees the decoder's buffer on every return path of Load.
    ~Decoded() { std::free(pixels); }
};

enum class ImageKind { kNone, kPng, kJpeg, kJpeg2000 };

// The kind by the first of ".png", ".jpg", ".jp2" found in the name.
ImageKind KindOf(const std::string& name, bool jpeg2000) {
    // The checks run in this order, so "a.png.jpg" counts as PNG; JPEG-2000 is recognised only
    // when the caller allows it.
    if (Contains(name, ".png")) return ImageKind::kPng;
    if (Contains(name, ".jpg")) return ImageKind::kJpeg;
    if (jpeg2000 && Contains(name, ".jp2")) return ImageKind::kJpeg2000;
    return ImageKind::kNone;
}

bool Decode(ImageKind kind, const std::string& name, Decoded* out) {
    switch (kind) {
        case ImageKind::kPng:
            return DecodePng(name.c_str(), &out->pixels, &out->width, &out->height, &out->side, nullptr,
                             &out->hasAlpha);
        case ImageKind::kJpeg:
            return DecodeJpeg(name.c_str(), &out->pixels, &out->width, &out->height, &out->side);
        case ImageKind::kJpeg2000:
            return DecodeJpeg2000(name.c_str(), &out->pixels, &out->width, &out->height, &out->side, &out->hasAlpha);
        case ImageKind::kNone:
            break;
    }
    return false;
}

}  // namespace

bool TTextureData::Load(const char* nameText, const char* alphaText) {
    // Names may be written with Windows separators.
    std::string name = nameText ? nameText : "";
    std::string alphaName = alphaText ? alphaText : "";
    std::replace(name.begin(), name.end(), '\\', '/');
    std::replace(alphaName.begin(), alphaName.end(), '\\', '/');

    // Options after the last "?" set flags; the option text travels along
    // with the fallback names.
    std::string file = name, options;
    const size_t question = name.rfind('?');
    if (question != std::string::npos) {
        file = name.substr(0, question);
        // For "bg?slow", the file is "bg" and the options are "?slow", which sets kTexSimple and
        // kTexLarge.
        options = name.substr(question);
        if (Contains(options, "slow")) mFlags |= kTexSimple | kTexLarge;
        if (Contains(options, "simple")) mFlags |= kTexSimple;
        if (Contains(options, "alpha")) {
            mFlags |= kTexAlpha;
            mFlags &= uint8_t(~kTexAlphaFromImage);
        }
        if (Contains(options, "mipmap")) mFlags |= kTexMipmaps;
    }

    if (!Exists(file)) {
        // A name that already has an image extension fails outright. Otherwise "bg?slow" is
        // retried as "bg.png?slow", then with ".jpg", then with ".jp2", and the first success
        // wins.
        if (Contains(file, ".png") || Contains(file, ".jpg") || Contains(file, ".jp2")) return false;
        bool loaded = false;
        for (const char* extension : {".png", ".jpg", ".jp2"}) {
            loaded = Load((file + extension + options).c_str(), alphaName.c_str());
            if (loaded) break;
        }
        return loaded;
    }
    if (!alphaName.empty() && !Exists(alphaName)) {
        // A missing alpha image without an extension is retried with ".jpg" added, then with
        // ".png".
        if (Contains(alphaName, ".png") || Contains(alphaName, ".jpg")) return false;
        if (Load(name.c_str(), (alphaName + ".jpg").c_str())) return true;
        return Load(name.c_str(), (alphaName + ".png").c_str());
    }

    const ImageKind kind = KindOf(file, true);
    if (kind == ImageKind::kJpeg && IsEnabled(Setting("automergemask"))) {
        // With automergemask on, "pic.jpg" picks up "pic.mask.png" as its alpha image when that
        // file exists.
        const std::string mask = file.substr(0, file.rfind(".jpg")) + ".mask.png";
        if (Exists(mask)) {
            alphaName = mask;
            mFlags |= kTexAlpha;
            mFlags &= uint8_t(~kTexAlphaFromImage);
        }
    }
    Decoded colour;
    if (kind == ImageKind::kNone) {
        Log("TTextureData::Load: %s is not a PNG, JPEG or JPEG-2000 file name", file.c_str());
        return false;
    }
    if (!Decode(kind, file, &colour)) return false;
    // The JPEG decoder is given no alpha output, so for JPEG files the alpha flags stay as the
    // options and defaults left them.
    if (kind != ImageKind::kJpeg && (mFlags & kTexAlphaFromImage)) {
        if (colour.hasAlpha)
            mFlags |= kTexAlpha;
        else
            mFlags &= uint8_t(~kTexAlpha);
    }

    if (!alphaName.empty()) {
        // The alpha image may be PNG or JPEG only; JPEG-2000 is not recognised here.
        const ImageKind alphaKind = KindOf(alphaName, false);
        if (alphaKind != ImageKind::kNone) {
            Decoded alpha;
            if (!Decode(alphaKind, alphaName, &alpha)) return false;
            // The alpha image's red channel becomes the alpha channel; an
            // image of another storage size is ignored.
            if (alpha.side == colour.side) {
                const size_t count = size_t(colour.side) * colour.side;
                for (size_t i = 0; i < count; ++i)
                    colour.pixels[i] = (colour.pixels[i] & 0x00FFFFFFu) | ((alpha.pixels[i] << 8) & 0xFF000000u);
            }
        }
    }

    uint32_t storageWidth, storageHeight;
    const TRenderer* renderer = TRenderer::Peek();
    // Each dimension is rounded up to a power of two for plain textures, when there is no
    // renderer, or when the renderer does not need square textures; 300 x 100 is then stored as
    // 512 x 128. Otherwise the decoder's square side is used.
    if ((mFlags & kTexSimple) || !renderer || !renderer->NeedsSquareTextures()) {
        storageWidth = PowerOfTwo(uint32_t(colour.width));
        storageHeight = PowerOfTwo(uint32_t(colour.height));
    } else {
        storageWidth = storageHeight = uint32_t(colour.side);
    }
    if ((storageWidth > kMaxPlainStorage || storageHeight > kMaxPlainStorage) && !(mFlags & kTexLarge)) {
        Log("TTextureData::Load: %s is %dx%d; textures beyond 1024 pixels need the option \"slow\"", file.c_str(),
            colour.width, colour.height);
        return false;
    }
    // Rows storage-width pixels apart instead of side pixels.
    if (storageWidth < uint32_t(colour.side)) {
        // Row 0 is already in place. Moving the rows forward from row 1 works because each row's
        // destination starts no later than its source, and memmove allows the overlap. With side
        // 512 and width 256, row 1 moves from offset 512 to 256.
        for (uint32_t y = 1; y < storageHeight; ++y)
            std::memmove(colour.pixels + size_t(y) * storageWidth, colour.pixels + size_t(y) * colour.side,
                         size_t(storageWidth) * 4);
    }

    mColourFile = TString(name.c_str());
    mAlphaFile = TString(alphaName.c_str());
    const bool created = CreateSurface(storageWidth, storageHeight, false);
    // The border centres the image in its storage: 100 pixels in 128 leave 14 on each side.
    mBorderX = (storageWidth - uint32_t(colour.width)) / 2;
    mBorderY = (storageHeight - uint32_t(colour.height)) / 2;
    mImageWidth = uint32_t(colour.width);
    mImageHeight = uint32_t(colour.height);
    // Pixels are written only when the surface exists.
    if (created) WritePixels(storageWidth, storageHeight, colour.pixels);
    // Without a surface the texture draws nothing; the recorded names let
    // the next restore try again.
    return true;
}

bool TTextureData::LoadFromFiles(TString colourFile, const TString* alphaFile) {
    // A null alpha file becomes an empty name, which means no alpha image.
    return Load(colourFile.CStr(), alphaFile ? alphaFile->CStr() : "");
}
