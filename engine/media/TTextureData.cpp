#include "engine/media/TTextureData.h"

#include "engine/foundation/TLog.h"

namespace {
TTextureData::ImageLoader gLoader = nullptr;
}

void TTextureData::SetImageLoader(ImageLoader loader) { gLoader = loader; }

bool TTextureData::LoadFromFiles(TString colourFile, const TString* alphaFile) {
    if (!gLoader) {
        Log("TTextureData::LoadFromFiles: no image decoder for %s", colourFile.CStr());
        return false;
    }
    return gLoader(*this, colourFile, alphaFile);
}
