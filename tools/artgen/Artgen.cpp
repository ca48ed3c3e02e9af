/*
 * Runs an art recipe, a Lua script, whose `image{}` and `anim{}` calls each draw on a fresh Canvas
 * and add the result to an Outputs record. The record is reached through a light-userdata upvalue
 * of those two closures. Files are written only after the whole script has run without error. An
 * anim draws every frame and clears it outside its crop, then PackFrames trims each frame to its
 * opaque pixels, merges identical frames and lays them out on one sheet. AnimationXml then
 * describes where every frame, registration point and anchor sits on that sheet.
 */
#include "tools/artgen/Artgen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lua.h"
#include "tools/artgen/Canvas.h"
#include "tools/recipe/RecipeLua.h"

namespace artgen {

namespace {

// CheckSize keeps both sides of every canvas within 1..kMaxSide.
constexpr int kMaxSide = 4096;        // largest canvas a recipe may ask for
constexpr int kMaxSheetWidth = 1024;  // widest animation sheet: the texture limit
// Gap both between frames in a row and between rows.
constexpr int kPadding = 2;           // transparent pixels between packed frames

// With `mask`, an RGB PNG and a grey `.mask.png` from the alpha are written and `colorKey` is
// ignored.
struct ImageOutput {
    std::string name;
    Raster raster;
    bool colorKey = false;
    bool mask = false;
};

// What one recipe produced; written only when the whole recipe succeeded.
struct Outputs {
    // Chunk name of the recipe, copied into each anim's `source` attribute.
    std::string source;
    std::vector<ImageOutput> images;
    std::vector<AnimOutput> anims;
};

// Upvalue 1 points at the Outputs local of RunRecipeText, so these closures are only usable while
// its RunString is running.
Outputs* Context(lua_State* L) { return static_cast<Outputs*>(lua_touserdata(L, lua_upvalueindex(1))); }

void CheckSize(lua_State* L, int w, int h) {
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
        luaL_error(L, "canvas size %dx%d is outside 1..%d", w, h, kMaxSide);
}

// The part of an image's canvas that is written: `crop = {x, y, w, h}`, or
// the whole canvas without one. The picture is drawn whole and then cut, so
// the kept pixels are those of the whole canvas, byte for byte.
Rect CheckCrop(lua_State* L, int w, int h) {
    // Reads `crop` from the table at stack index 1 and pops it again, leaving the stack as it was.
    // Values are rounded, so 1.5 becomes 2. For example, {2, 3, 10, 10} on a 12x12 canvas fails
    // because 3 + 10 > 12.
    lua_pushstring(L, "crop");
    lua_gettable(L, 1);
    Rect r{0, 0, w, h};
    if (!lua_isnil(L, -1)) {
        if (!lua_istable(L, -1) || luaL_getn(L, -1) != 4) luaL_error(L, "crop is not a table {x, y, w, h}");
        // Pointers in the same order as the Lua array entries 1..4.
        int* fields[] = {&r.x, &r.y, &r.w, &r.h};
        for (int i = 0; i < 4; ++i) {
            lua_rawgeti(L, -1, i + 1);
            if (!lua_isnumber(L, -1)) luaL_error(L, "crop is not a table {x, y, w, h}");
            *fields[i] = int(std::lround(lua_tonumber(L, -1)));
            lua_pop(L, 1);
        }
        if (r.x < 0 || r.y < 0 || r.w < 1 || r.h < 1 || r.x + r.w > w || r.y + r.h > h)
            luaL_error(L, "crop {%d, %d, %d, %d} is outside the %dx%d canvas", r.x, r.y, r.w, r.h, w, h);
    }
    lua_pop(L, 1);
    return r;
}

// Makes every pixel outside `keep` transparent.
void ClearOutside(Raster& r, const Rect& keep) {
    // Keeps the raster's size and coordinates, unlike Crop. Whole rows outside `keep` are zeroed,
    // and in the other rows the pixels left and right of it.
    for (int y = 0; y < r.height; ++y) {
        uint32_t* row = r.Row(y);
        if (y < keep.y || y >= keep.y + keep.h) {
            std::fill_n(row, r.width, 0u);
            continue;
        }
        std::fill_n(row, keep.x, 0u);
        std::fill(row + keep.x + keep.w, row + r.width, 0u);
    }
}

std::string CheckName(lua_State* L) {
    const std::string name = recipe::FieldString(L, 1, "name", "");
    if (!recipe::ValidAssetName(name)) luaL_error(L, "bad asset name '%s'", name.c_str());
    return name;
}

// Runs draw(c, ...) with the `nargs` values on top of the stack as the
// further arguments, pops them, and returns the canvas's picture. The canvas
// userdata is detached afterwards, so a recipe that keeps it gets an error.
Raster DrawOn(lua_State* L, int w, int h, int drawIdx, int nargs) {
    // Expects the nargs arguments on top of the stack, with the draw function below them. The
    // canvas is pushed at argBase, and Lua is called with draw, the canvas and copies of the
    // arguments.
    Canvas canvas(w, h);
    const int argBase = lua_gettop(L) - nargs + 1;
    PushCanvas(L, &canvas);
    const int cv = lua_gettop(L);
    lua_pushvalue(L, drawIdx);
    lua_pushvalue(L, cv);
    for (int i = 0; i < nargs; ++i) lua_pushvalue(L, argBase + i);
    const int status = lua_pcall(L, 1 + nargs, 0, 0);
    // Detached before the status is checked, so a failed draw also leaves no live canvas behind.
    DetachCanvas(L, cv);
    if (status != 0) {
        // On error, the message replaces the arguments and the canvas on the stack before it is
        // raised again.
        lua_insert(L, argBase);
        lua_settop(L, argBase);
        lua_error(L);
    }
    // The base layer is depth 1; anything deeper means the draw function opened a layer and never
    // closed it.
    if (canvas.LayerDepth() != 1) luaL_error(L, "a layer was left open");
    // Drops the arguments and the canvas, leaving the draw function in place so LAnim can call it
    // again.
    lua_settop(L, argBase - 1);
    return canvas.Snapshot();
}

int LImage(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    ImageOutput out;
    out.name = CheckName(L);
    // Sizes are truncated, not rounded; a missing size reads as 0 and CheckSize rejects it.
    const int w = int(recipe::FieldNumber(L, 1, "w", 0)), h = int(recipe::FieldNumber(L, 1, "h", 0));
    CheckSize(L, w, h);
    out.colorKey = recipe::FieldBool(L, 1, "colorkey", false);
    out.mask = recipe::FieldBool(L, 1, "mask", false);
    lua_pushstring(L, "draw");
    lua_gettable(L, 1);
    if (!lua_isfunction(L, -1)) return luaL_error(L, "image '%s' has no draw function", out.name.c_str());
    const int draw = lua_gettop(L);
    const Rect keep = CheckCrop(L, w, h);
    // A crop that keeps the full size must start at 0,0 given CheckCrop's bounds, so only a
    // smaller crop is cut.
    out.raster = DrawOn(L, w, h, draw, 0);
    if (keep.w != w || keep.h != h) out.raster = Crop(out.raster, keep);
    // Added only after every check passed; a later error in the script still prevents any writing.
    Context(L)->images.push_back(std::move(out));
    return 0;
}

// A non-table result is ignored, entries that are not tables are skipped, and missing fields
// default to "" and 0.
void ReadAnchors(lua_State* L, int idx, std::vector<AnimFrame::Anchor>& anchors) {
    if (!lua_istable(L, idx)) return;
    const int n = luaL_getn(L, idx);
    for (int i = 1; i <= n; ++i) {
        lua_rawgeti(L, idx, i);
        if (lua_istable(L, -1)) {
            AnimFrame::Anchor a;
            a.name = recipe::FieldString(L, -1, "name", "");
            a.x = int(std::lround(recipe::FieldNumber(L, -1, "x", 0)));
            a.y = int(std::lround(recipe::FieldNumber(L, -1, "y", 0)));
            anchors.push_back(a);
        }
        lua_pop(L, 1);
    }
}

int LAnim(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    AnimOutput out;
    out.name = CheckName(L);
    out.source = Context(L)->source;
    const int w = int(recipe::FieldNumber(L, 1, "w", 0)), h = int(recipe::FieldNumber(L, 1, "h", 0));
    CheckSize(L, w, h);
    // Defaults to a single frame.
    const int count = int(recipe::FieldNumber(L, 1, "frames", 1));
    if (count < 1 || count > 1000)
        return luaL_error(L, "anim '%s': frame count %d outside 1..1000", out.name.c_str(), count);
    const int regx = int(std::lround(recipe::FieldNumber(L, 1, "regx", 0)));
    const int regy = int(std::lround(recipe::FieldNumber(L, 1, "regy", 0)));
    out.script = recipe::FieldString(L, 1, "script", "");
    lua_pushstring(L, "draw");
    lua_gettable(L, 1);
    if (!lua_isfunction(L, -1)) return luaL_error(L, "anim '%s' has no draw function", out.name.c_str());
    const int draw = lua_gettop(L);
    // Only a function here is called; nil or any other value means no anchors.
    lua_pushstring(L, "anchors");
    lua_gettable(L, 1);
    const int anchorsFn = lua_gettop(L);
    const Rect keep = CheckCrop(L, w, h);
    // Each call to draw gets (canvas, frame index from 1, frame count).
    std::vector<DrawnFrame> drawn(static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i) {
        lua_pushnumber(L, i);
        lua_pushnumber(L, count);
        DrawnFrame& f = drawn[size_t(i - 1)];
        f.raster = DrawOn(L, w, h, draw, 2);
        // Clearing rather than cutting keeps regx, regy and anchors in canvas coordinates, so
        // PackFrames can trim them all by the same offset.
        ClearOutside(f.raster, keep);
        f.regx = regx;
        f.regy = regy;
        if (lua_isfunction(L, anchorsFn)) {
            lua_pushvalue(L, anchorsFn);
            lua_pushnumber(L, i);
            // Unprotected call: an error in `anchors` ends the recipe as an error.
            lua_call(L, 1, 1);
            ReadAnchors(L, lua_gettop(L), f.anchors);
            lua_pop(L, 1);
        }
    }
    // The size limit can only be checked once packing has chosen the sheet.
    PackFrames(drawn, out.sheet, out.frames);
    // The game loads textures up to 1024 pixels a side without its slow path.
    if (out.sheet.width > kMaxSheetWidth || out.sheet.height > kMaxSheetWidth)
        return luaL_error(L,
                          "anim %s: its frames need a %dx%d sheet, over %d pixels a side: use fewer or smaller frames",
                          out.name.c_str(), out.sheet.width, out.sheet.height, kMaxSheetWidth);
    Context(L)->anims.push_back(std::move(out));
    return 0;
}

// Newline and tab become character references, because XML attribute normalisation would otherwise
// turn them into spaces; carriage returns are dropped.
std::string EscapeAttr(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\n':
                out += "&#10;";
                break;
            case '\t':
                out += "&#9;";
                break;
            case '\r':
                break;
            default:
                out += c;
        }
    }
    return out;
}

// "ui/coin" gives "coin"; a name with no slash is returned whole.
std::string BaseName(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

// Each frame is cut to its opaque bounds, and registration and anchors are moved by the same
// offset. For example, regx 16 with bounds starting at x 5 gives 11. A fully transparent frame
// becomes a 1x1 cut at the origin.
void PackFrames(const std::vector<DrawnFrame>& drawn, Raster& sheet, std::vector<AnimFrame>& frames) {
    const size_t n = drawn.size();
    frames.assign(n, AnimFrame{});
    std::vector<Raster> crops(n);
    std::vector<int> sameAs(n, -1);
    for (size_t i = 0; i < n; ++i) {
        Rect b = OpaqueBounds(drawn[i].raster);
        if (b.w == 0) b = Rect{0, 0, 1, 1};
        crops[i] = Crop(drawn[i].raster, b);
        frames[i].regx = drawn[i].regx - b.x;
        frames[i].regy = drawn[i].regy - b.y;
        frames[i].anchors = drawn[i].anchors;
        for (AnimFrame::Anchor& a : frames[i].anchors) {
            a.x -= b.x;
            a.y -= b.y;
        }
        frames[i].rect.w = b.w;
        frames[i].rect.h = b.h;
        for (size_t j = 0; j < i; ++j) {
            // Only frames that are not duplicates are compared, so every duplicate points at the
            // first frame with the same pixels.
            if (sameAs[j] < 0 && crops[j].width == crops[i].width && crops[j].height == crops[i].height &&
                crops[j].pixels == crops[i].pixels) {
                sameAs[i] = int(j);
                break;
            }
        }
    }
    // Place the distinct frames in rows, tallest first; ties keep frame order.
    std::vector<size_t> order;
    // Starts at 1 so pow2 below never sees a width under 1.
    int widest = 1;
    for (size_t i = 0; i < n; ++i) {
        if (sameAs[i] >= 0) continue;
        order.push_back(i);
        widest = std::max(widest, crops[i].width);
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return crops[a].height > crops[b].height; });
    // Rows of frames at a given sheet width; returns the sheet height.
    auto place = [&](int sheetW) {
        int x = 0, y = 0, rowH = 0;
        for (size_t i : order) {
            if (x > 0 && x + crops[i].width > sheetW) {
                x = 0;
                y += rowH + kPadding;
                rowH = 0;
            }
            frames[i].rect.x = x;
            frames[i].rect.y = y;
            x += crops[i].width + kPadding;
            rowH = std::max(rowH, crops[i].height);
        }
        return std::max(1, y + rowH);
    };
    // Textures are allocated in powers of two: take the width whose sheet
    // wastes least once both sides are rounded up (the squarer one on a tie).
    auto pow2 = [](int v) {
        int p = 1;
        while (p < v) p *= 2;
        return p;
    };
    int sheetW = 0;
    long long bestCost = 0;
    int bestSide = 0;
    // Tries doubling widths, e.g. 128, 256, 512, 1024 for a widest frame of 100. A frame wider
    // than 1024 leaves only pow2(widest), which LAnim then rejects.
    for (int w = std::max(64, pow2(widest)); w <= std::max(kMaxSheetWidth, pow2(widest)); w *= 2) {
        const int h = pow2(place(w));
        const long long cost = (long long)w * h;
        // Wider candidates come later and win only if strictly cheaper or squarer. So 256x256
        // keeps its place over 512x128 at the same area.
        if (sheetW == 0 || cost < bestCost || (cost == bestCost && std::max(w, h) < bestSide)) {
            sheetW = w;
            bestCost = cost;
            bestSide = std::max(w, h);
        }
    }
    // Placing again restores the positions for the chosen width; only the width is a power of two,
    // and the height is the exact packed height.
    sheet = Raster(sheetW, place(sheetW));
    for (size_t i : order) Paste(sheet, crops[i], frames[i].rect.x, frames[i].rect.y);
    // Duplicates share the position of their first match; their w and h already match it.
    for (size_t i = 0; i < n; ++i) {
        if (sameAs[i] < 0) continue;
        frames[i].rect.x = frames[size_t(sameAs[i])].rect.x;
        frames[i].rect.y = frames[size_t(sameAs[i])].rect.y;
    }
}

// Frames are named by their 1-based index, and a frame element has anchor children only when it
// has anchors.
std::string AnimationXml(const AnimOutput& anim, const std::string& imageFile) {
    std::string x;
    char buf[256];
    x += "<sequence name=\"" + EscapeAttr(BaseName(anim.name)) + "\" source=\"" + EscapeAttr(anim.source) + "\">\n";
    std::snprintf(buf, sizeof buf, "    <img name=\"%s\" w=\"%d\" h=\"%d\"/>\n", EscapeAttr(imageFile).c_str(),
                  anim.sheet.width, anim.sheet.height);
    x += buf;
    x += "    <framelist>\n";
    for (size_t i = 0; i < anim.frames.size(); ++i) {
        const AnimFrame& f = anim.frames[i];
        std::snprintf(buf, sizeof buf,
                      "        <frame name=\"%zu\" x=\"%d\" y=\"%d\" w=\"%d\" h=\"%d\" regx=\"%d\" regy=\"%d\"", i + 1,
                      f.rect.x, f.rect.y, f.rect.w, f.rect.h, f.regx, f.regy);
        x += buf;
        if (f.anchors.empty()) {
            x += "/>\n";
            continue;
        }
        x += ">\n";
        for (const AnimFrame::Anchor& a : f.anchors) {
            // Starts with the quote that closes the anchor's name attribute, which is prepended
            // just below.
            std::snprintf(buf, sizeof buf, "\" x=\"%d\" y=\"%d\"/>\n", a.x, a.y);
            x += "            <anchor name=\"" + EscapeAttr(a.name) + buf;
        }
        x += "        </frame>\n";
    }
    x += "    </framelist>\n";
    // The script element is written only for a non-empty `script`.
    if (!anim.script.empty()) x += "    <script luascript=\"" + EscapeAttr(anim.script) + "\"/>\n";
    x += "</sequence>\n";
    return x;
}

// Each call gets its own Lua state with `image` and `anim` bound to this call's Outputs. It
// returns false on the first encode or write failure.
bool Artgen::RunRecipeText(const std::string& text, const std::string& chunkName) {
    recipe::RecipeLua lua(LibDir());
    lua_State* L = lua.State();
    Outputs outputs;
    outputs.source = chunkName;
    RegisterCanvasApi(L);
    lua_pushstring(L, "image");
    lua_pushlightuserdata(L, &outputs);
    lua_pushcclosure(L, LImage, 1);
    lua_settable(L, LUA_GLOBALSINDEX);
    lua_pushstring(L, "anim");
    lua_pushlightuserdata(L, &outputs);
    lua_pushcclosure(L, LAnim, 1);
    lua_settable(L, LUA_GLOBALSINDEX);
    if (!lua.RunString(text, chunkName)) return false;
    // A recipe that calls neither `image` nor `anim` is rejected.
    if (outputs.images.empty() && outputs.anims.empty()) {
        std::fprintf(stderr, "%s: the recipe makes nothing\n", chunkName.c_str());
        return false;
    }
    for (const ImageOutput& img : outputs.images) {
        std::string png, mask;
        if (img.mask) {
            if (!EncodePng(img.raster, PngKind::Rgb, png) || !EncodePng(img.raster, PngKind::AlphaGrey, mask))
                return false;
            if (!Write(img.name + ".png", png) || !Write(img.name + ".mask.png", mask)) return false;
        } else {
            if (!EncodePng(img.raster, img.colorKey ? PngKind::ColorKey : PngKind::Rgba, png)) return false;
            if (!Write(img.name + ".png", png)) return false;
        }
    }
    for (const AnimOutput& anim : outputs.anims) {
        std::string png;
        if (!EncodePng(anim.sheet, PngKind::Rgba, png)) return false;
        if (!Write(anim.name + ".png", png)) return false;
        if (!Write(anim.name + ".xml", AnimationXml(anim, BaseName(anim.name) + ".png"))) return false;
    }
    return true;
}

}  // namespace artgen
