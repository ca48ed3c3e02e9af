#pragma once
// The font cache: vector fonts loaded once per name and shared by every
// text layout (a vector font serves every size, so the name is the key).
// A name that cannot be opened is served from "fonts/default.mvec", and
// without that file from the program's built-in copy of the default font;
// "__DEFAULT" always takes the built-in copy. The cache owns its fonts;
// pointers stay valid until ClearFontCache, which the engine teardown calls.
// Main thread only.
#include "engine/foundation/TString.h"

class TVecFont;

// The font of that name, loaded on the first request; null only when the
// font object could not be made (logged once per name).
TVecFont* GetFont(TString name);
// Deletes every font and empties the cache; the rasteriser's spans of their
// glyphs go with them.
void ClearFontCache();
