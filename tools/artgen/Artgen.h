#pragma once
// Runs art recipes and writes what they make.
//
// Besides the canvas API (Canvas.h) and the shared recipe globals
// (tools/recipe/RecipeLua.h), a recipe calls:
//   image{name = "backgrounds/x", w = 800, h = 600, draw = function(c) ... end,
//         colorkey = false, mask = false, crop = {x, y, w, h}}
//       writes <name>.png (32-bit RGBA). colorkey: every pixel opaque or the
//       colour key (255, 0, 255) with alpha 0 (cursor images). mask: writes
//       <name>.png without alpha and <name>.mask.png holding it. crop: the
//       canvas is drawn whole and only that rectangle of it is written.
//   anim{name = "anim/x", w = 128, h = 128, regx = 64, regy = 120, frames = 12,
//        draw = function(c, i, n) ... end, script = "function DoAnim() ... end",
//        anchors = function(i) return {{name = "a", x = 0, y = 0}} end,
//        crop = {x, y, w, h}}
//       (anchors in canvas pixels; like the registration point they are
//       written relative to the trimmed frame)
//       draws each frame i (1..n) on a w x h canvas whose registration point is
//       (regx, regy), trims it to its drawn area, packs the frames into one
//       sheet (identical frames share a rectangle) and writes <name>.png and
//       the description <name>.xml ("sequence"/"img"/"framelist"/"frame"/
//       "script"). Without a script the description gets none, and the engine
//       makes its default one. crop: each frame keeps only that rectangle of
//       its canvas (the rest is cleared before the trim).
#include <string>
#include <vector>

#include "tools/artgen/Raster.h"
#include "tools/recipe/Generator.h"

namespace artgen {

struct AnimFrame {
    Rect rect;     // in the sheet
    int regx = 0;  // registration point, from the rectangle's left edge
    int regy = 0;
    struct Anchor {
        std::string name;
        int x = 0, y = 0;
    };
    std::vector<Anchor> anchors;
};

struct AnimOutput {
    std::string name;    // asset name, e.g. "anim/main_menu_daisy"
    std::string source;  // recipe path
    Raster sheet;
    std::vector<AnimFrame> frames;
    std::string script;
};

// A frame drawn on its canvas, before trimming and packing.
struct DrawnFrame {
    Raster raster;
    int regx = 0, regy = 0;
    std::vector<AnimFrame::Anchor> anchors;
};

// Trims the frames to their drawn areas and packs them into one sheet: rows
// of frames sorted by height, 2 pixels apart, at the width (a power of two up
// to 2048, or the widest frame's) whose sheet wastes least once the texture
// is rounded up to powers of two.
// A frame that draws nothing keeps a 1x1 transparent rectangle.
void PackFrames(const std::vector<DrawnFrame>& drawn, Raster& sheet, std::vector<AnimFrame>& frames);

// The XML description of an animation whose sheet is `imageFile` (a name
// relative to the description's folder).
std::string AnimationXml(const AnimOutput& anim, const std::string& imageFile);

// One run of the generator over a set of recipes: libDir holds the shared
// recipe libraries (art/lib), outDir is the asset folder.
class Artgen : public recipe::Generator {
public:
    using recipe::Generator::Generator;
    bool RunRecipeText(const std::string& text, const std::string& chunkName) override;
};

}  // namespace artgen
