/*
 * Exposes a cairo-backed drawing canvas to Lua recipes. A recipe gets a userdata holding a Canvas
 * pointer, and each method forwards to the cairo context of the canvas's topmost layer. The Canvas
 * keeps a stack of ARGB32 surfaces whose bottom one is the picture Snapshot returns. c:layer
 * pushes a fresh surface with the parent's transform, runs a recipe function on it, then pops it,
 * turns it into a Raster for optional shadow, glow and blur, and composites it back. Gradients are
 * pattern userdata destroyed by their __gc, and global helpers build and adjust {r, g, b, a}
 * colour tables.
 */
#include "tools/artgen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lua.h"
#include "tools/recipe/Generator.h"

namespace artgen {

namespace {

const char* kCanvasMeta = "artgen.Canvas";
const char* kPatternMeta = "artgen.Pattern";

// Flushes first so pending cairo drawing is in memory, then copies row by row because the surface
// stride may be wider than width * 4 bytes.
Raster ToRaster(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    Raster r(w, h);
    for (int y = 0; y < h; ++y) std::memcpy(r.Row(y), data + size_t(y) * size_t(stride), size_t(w) * 4);
    return r;
}

// The surface memory is written directly, so mark_dirty is needed afterwards to make cairo drop
// anything it cached about the old contents.
cairo_surface_t* FromRaster(const Raster& r) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.width, r.height);
    cairo_surface_flush(s);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < r.height; ++y) std::memcpy(data + size_t(y) * size_t(stride), r.Row(y), size_t(r.width) * 4);
    cairo_surface_mark_dirty(s);
    return s;
}

// A raster of one colour with the alpha of `shape` (blurred when asked).
Raster Tinted(const Raster& shape, double radius, const double colour[4]) {
    // The components are premultiplied by the combined alpha, as cairo's ARGB32 format expects.
    // For example, an opaque shape pixel with colour {1, 0, 0, 0.5} gives a = 0.5, A =
    // lround(127.5) = 128, R = 128, G = B = 0.
    Raster t(shape.width, shape.height);
    for (size_t i = 0; i < shape.pixels.size(); ++i) {
        const double a = double(shape.pixels[i] >> 24) / 255.0 * colour[3];
        const uint32_t A = uint32_t(std::lround(a * 255.0));
        const uint32_t R = uint32_t(std::lround(colour[0] * a * 255.0));
        const uint32_t G = uint32_t(std::lround(colour[1] * a * 255.0));
        const uint32_t B = uint32_t(std::lround(colour[2] * a * 255.0));
        t.pixels[i] = (A << 24) | (R << 16) | (G << 8) | B;
    }
    Blur(t, radius);
    return t;
}

// Resets to the identity matrix so the raster lands in device pixels at (dx, dy) whatever
// transform the recipe has set. The save/restore pair puts that transform back afterwards.
void CompositeRaster(cairo_t* cr, const Raster& r, double dx, double dy, double alpha) {
    cairo_surface_t* s = FromRaster(r);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, s, dx, dy);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

// The canvas must be argument 1, as in method-call syntax c:name(...). The pointer is null once
// DetachCanvas has run on this userdata.
Canvas* CheckCanvas(lua_State* L) {
    auto** p = static_cast<Canvas**>(luaL_checkudata(L, 1, kCanvasMeta));
    if (*p == nullptr) luaL_error(L, "canvas used after its drawing ended");
    return *p;
}

cairo_t* Cr(lua_State* L) { return CheckCanvas(L)->Cr(); }

double Num(lua_State* L, int i) { return luaL_checknumber(L, i); }

// A colour table {r, g, b [, a]} (numbers 0..1).
bool ToColour(lua_State* L, int idx, double out[4]) {
    // Returns false rather than raising, so SetPaint can fall back to a pattern. A missing fourth
    // entry means alpha 1, and each component is clamped to 0..1. The Lua stack is balanced on
    // both paths.
    if (!lua_istable(L, idx)) return false;
    for (int i = 0; i < 4; ++i) {
        lua_rawgeti(L, idx, i + 1);
        if (lua_isnil(L, -1) && i == 3) {
            out[3] = 1.0;
        } else if (lua_type(L, -1) == LUA_TNUMBER) {
            out[i] = std::clamp(double(lua_tonumber(L, -1)), 0.0, 1.0);
        } else {
            lua_pop(L, 1);
            return false;
        }
        lua_pop(L, 1);
    }
    return true;
}

void CheckColour(lua_State* L, int idx, double out[4]) {
    if (!ToColour(L, idx, out)) luaL_argerror(L, idx, "colour {r, g, b [, a]} expected");
}

// Always writes all four entries, so alpha is explicit in every colour handed back to Lua.
void PushColour(lua_State* L, const double c[4]) {
    lua_newtable(L);
    for (int i = 0; i < 4; ++i) {
        lua_pushnumber(L, c[i]);
        lua_rawseti(L, -2, i + 1);
    }
}

// Sets the paint at `idx` (a colour or a gradient) as the source.
void SetPaint(lua_State* L, cairo_t* cr, int idx) {
    double c[4];
    if (ToColour(L, idx, c)) {
        cairo_set_source_rgba(cr, c[0], c[1], c[2], c[3]);
        return;
    }
    // Anything that is neither a colour nor a pattern userdata makes luaL_checkudata raise an
    // argument error. cairo_set_source takes its own reference to the pattern.
    auto** pat = static_cast<cairo_pattern_t**>(luaL_checkudata(L, idx, kPatternMeta));
    cairo_set_source(cr, *pat);
}

int PatternGc(lua_State* L) {
    auto** pat = static_cast<cairo_pattern_t**>(lua_touserdata(L, 1));
    // The slot is cleared after destroying, so the finalizer never destroys the same pattern
    // twice.
    if (pat && *pat) cairo_pattern_destroy(*pat);
    if (pat) *pat = nullptr;
    return 0;
}

// Takes ownership of `pat`. Because luaL_argerror does not return, each error path destroys the
// pattern first, since it is not yet held by any userdata. The userdata is created only after
// every stop has been added.
void PushPattern(lua_State* L, cairo_pattern_t* pat, int stopsIdx) {
    luaL_checktype(L, stopsIdx, LUA_TTABLE);
    const int n = luaL_getn(L, stopsIdx);
    if (n < 1) {
        cairo_pattern_destroy(pat);
        luaL_argerror(L, stopsIdx, "at least one colour stop expected");
    }
    for (int i = 1; i <= n; ++i) {
        lua_rawgeti(L, stopsIdx, i);
        const int stop = lua_gettop(L);
        double c[4];
        lua_rawgeti(L, stop, 1);
        const double offset = lua_tonumber(L, -1);
        lua_rawgeti(L, stop, 2);
        if (!lua_istable(L, stop) || !ToColour(L, -1, c)) {
            cairo_pattern_destroy(pat);
            luaL_argerror(L, stopsIdx, "colour stops are {offset, colour}");
        }
        cairo_pattern_add_color_stop_rgba(pat, offset, c[0], c[1], c[2], c[3]);
        // Pops the stop table and its two fields in one step.
        lua_settop(L, stop - 1);
    }
    auto** ud = static_cast<cairo_pattern_t**>(lua_newuserdata(L, sizeof(cairo_pattern_t*)));
    *ud = pat;
    luaL_getmetatable(L, kPatternMeta);
    lua_setmetatable(L, -2);
}

int CSave(lua_State* L) {
    cairo_save(Cr(L));
    return 0;
}
int CRestore(lua_State* L) {
    cairo_restore(Cr(L));
    return 0;
}
int CTranslate(lua_State* L) {
    cairo_translate(Cr(L), Num(L, 2), Num(L, 3));
    return 0;
}
int CRotate(lua_State* L) {
    cairo_rotate(Cr(L), Num(L, 2));
    return 0;
}
int CScale(lua_State* L) {
    const double sx = Num(L, 2);
    // With one argument the scale is uniform.
    cairo_scale(Cr(L), sx, luaL_optnumber(L, 3, sx));
    return 0;
}
int CNewPath(lua_State* L) {
    cairo_new_path(Cr(L));
    return 0;
}
int CMove(lua_State* L) {
    cairo_move_to(Cr(L), Num(L, 2), Num(L, 3));
    return 0;
}
int CLine(lua_State* L) {
    cairo_line_to(Cr(L), Num(L, 2), Num(L, 3));
    return 0;
}
int CCurve(lua_State* L) {
    cairo_curve_to(Cr(L), Num(L, 2), Num(L, 3), Num(L, 4), Num(L, 5), Num(L, 6), Num(L, 7));
    return 0;
}
int CClose(lua_State* L) {
    cairo_close_path(Cr(L));
    return 0;
}
int CCircle(lua_State* L) {
    cairo_t* cr = Cr(L);
    // The new sub-path keeps the arc from being joined by a line to the current point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, Num(L, 2), Num(L, 3), Num(L, 4), 0, 2 * M_PI);
    cairo_close_path(cr);
    return 0;
}
int CEllipse(lua_State* L) {
    cairo_t* cr = Cr(L);
    const double x = Num(L, 2), y = Num(L, 3), rx = Num(L, 4), ry = Num(L, 5);
    // A zero scale would leave cairo with a non-invertible matrix, so non-positive radii add
    // nothing. The path is stored already transformed, so the restore below keeps the ellipse's
    // shape.
    if (rx <= 0 || ry <= 0) return 0;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
    return 0;
}
int CRect(lua_State* L) {
    cairo_rectangle(Cr(L), Num(L, 2), Num(L, 3), Num(L, 4), Num(L, 5));
    return 0;
}
int CRoundRect(lua_State* L) {
    cairo_t* cr = Cr(L);
    const double x = Num(L, 2), y = Num(L, 3), w = Num(L, 4), h = Num(L, 5);
    // The radius is capped at half the shorter side. For example, w = 40, h = 20, r = 15 gives r =
    // 10, so the short sides become semicircles. Cairo joins the four corner arcs with straight
    // edges.
    const double r = std::min({Num(L, 6), w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    return 0;
}
int CArc(lua_State* L) {
    cairo_arc(Cr(L), Num(L, 2), Num(L, 3), Num(L, 4), Num(L, 5), Num(L, 6));
    return 0;
}
int CArcNegative(lua_State* L) {
    cairo_arc_negative(Cr(L), Num(L, 2), Num(L, 3), Num(L, 4), Num(L, 5), Num(L, 6));
    return 0;
}
int CFill(lua_State* L) {
    cairo_t* cr = Cr(L);
    SetPaint(L, cr, 2);
    // A true third argument keeps the path, for example for a stroke over the fill.
    if (lua_toboolean(L, 3))
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
    return 0;
}
int CStroke(lua_State* L) {
    cairo_t* cr = Cr(L);
    SetPaint(L, cr, 2);
    // Argument 3 is the line width. Caps and joins are always round.
    cairo_set_line_width(cr, Num(L, 3));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (lua_toboolean(L, 4))
        cairo_stroke_preserve(cr);
    else
        cairo_stroke(cr);
    return 0;
}
int CClip(lua_State* L) {
    cairo_clip(Cr(L));
    return 0;
}
int CPaint(lua_State* L) {
    cairo_t* cr = Cr(L);
    SetPaint(L, cr, 2);
    cairo_paint_with_alpha(cr, luaL_optnumber(L, 3, 1.0));
    return 0;
}
int CErase(lua_State* L) {
    cairo_t* cr = Cr(L);
    cairo_save(cr);
    // CLEAR turns the current path transparent. The fill consumes the path, and save/restore
    // brings back only the operator.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
    return 0;
}
int CLinear(lua_State* L) {
    // Validates argument 1 even though the gradient does not depend on the canvas. The colour
    // stops are argument 6 here and argument 8 for radial.
    CheckCanvas(L);
    PushPattern(L, cairo_pattern_create_linear(Num(L, 2), Num(L, 3), Num(L, 4), Num(L, 5)), 6);
    return 1;
}
int CRadial(lua_State* L) {
    CheckCanvas(L);
    PushPattern(L, cairo_pattern_create_radial(Num(L, 2), Num(L, 3), Num(L, 4), Num(L, 5), Num(L, 6), Num(L, 7)), 8);
    return 1;
}
int CWidth(lua_State* L) {
    // Returns the canvas size in pixels, which no transform changes.
    lua_pushnumber(L, CheckCanvas(L)->Width());
    return 1;
}
int CHeight(lua_State* L) {
    lua_pushnumber(L, CheckCanvas(L)->Height());
    return 1;
}

// c:layer(fn [, opts])
int CLayer(lua_State* L) {
    Canvas* canvas = CheckCanvas(L);
    luaL_checktype(L, 2, LUA_TFUNCTION);
    double opacity = 1, blur = 0, sdx = 0, sdy = 0, srad = 0, grad = 0;
    double scol[4] = {0, 0, 0, 0.5}, gcol[4] = {1, 1, 1, 0.5};
    bool shadow = false, glow = false;
    if (lua_istable(L, 3)) {
        lua_pushstring(L, "opacity");
        lua_gettable(L, 3);
        if (!lua_isnil(L, -1)) opacity = std::clamp(double(lua_tonumber(L, -1)), 0.0, 1.0);
        lua_pop(L, 1);
        lua_pushstring(L, "blur");
        lua_gettable(L, 3);
        // A nil blur becomes 0.
        blur = lua_tonumber(L, -1);
        lua_pop(L, 1);
        lua_pushstring(L, "shadow");
        lua_gettable(L, 3);
        // The shadow is {dx, dy, radius [, colour]}. Without a colour it stays half-transparent
        // black, and a glow {radius [, colour]} stays half-transparent white.
        if (lua_istable(L, -1)) {
            const int t = lua_gettop(L);
            double v[3];
            for (int i = 0; i < 3; ++i) {
                lua_rawgeti(L, t, i + 1);
                v[i] = lua_tonumber(L, -1);
                lua_pop(L, 1);
            }
            lua_rawgeti(L, t, 4);
            if (!lua_isnil(L, -1)) CheckColour(L, lua_gettop(L), scol);
            lua_pop(L, 1);
            shadow = true;
            sdx = v[0];
            sdy = v[1];
            srad = v[2];
        }
        lua_pop(L, 1);
        lua_pushstring(L, "glow");
        lua_gettable(L, 3);
        if (lua_istable(L, -1)) {
            const int t = lua_gettop(L);
            lua_rawgeti(L, t, 1);
            grad = lua_tonumber(L, -1);
            lua_pop(L, 1);
            lua_rawgeti(L, t, 2);
            if (!lua_isnil(L, -1)) CheckColour(L, lua_gettop(L), gcol);
            lua_pop(L, 1);
            glow = true;
        }
        lua_pop(L, 1);
    }
    canvas->BeginLayer();
    const int depth = canvas->LayerDepth();
    lua_pushvalue(L, 2);
    // Runs the function protected, so an error inside it still lets the layers be closed.
    const int status = lua_pcall(L, 0, 0, 0);
    // Close whatever the function left open, so the canvas stays usable.
    while (canvas->LayerDepth() > depth) canvas->EndLayer(1, 0, false, 0, 0, 0, scol, false, 0, gcol);
    canvas->EndLayer(opacity, blur, shadow, sdx, sdy, srad, scol, glow, grad, gcol);
    if (status != 0) return lua_error(L);
    return 0;
}

// Colour helpers. Colours are tables {r, g, b, a}, numbers 0..1.
int LRgb(lua_State* L) {
    // r, g and b are 0..255 and are not clamped here, while alpha is already 0..1. For example,
    // rgb(255, 128, 0) gives {1, 0.502, 0, 1}.
    const double c[4] = {Num(L, 1) / 255.0, Num(L, 2) / 255.0, Num(L, 3) / 255.0, luaL_optnumber(L, 4, 1.0)};
    PushColour(L, c);
    return 1;
}

int LHex(lua_State* L) {
    const char* s = luaL_checkstring(L, 1);
    if (*s == '#') ++s;
    unsigned v = 0;
    // Exactly six characters must follow an optional '#'. For example, "#ff8000" gives v =
    // 0xFF8000 and the colour {1, 0.502, 0, 1}.
    if (std::strlen(s) != 6 || std::sscanf(s, "%6x", &v) != 1) return luaL_argerror(L, 1, "#rrggbb expected");
    const double c[4] = {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0,
                         luaL_optnumber(L, 2, 1.0)};
    PushColour(L, c);
    return 1;
}

// h, s and l are all in 0..1. For pure red (1, 0, 0): mx = 1, mn = 0, l = 0.5, d = 1, s = d / (mx
// + mn) = 1, h = 0.
void RgbToHsl(const double c[3], double& h, double& s, double& l) {
    const double mx = std::max({c[0], c[1], c[2]}), mn = std::min({c[0], c[1], c[2]});
    l = (mx + mn) / 2;
    if (mx == mn) {
        h = s = 0;
        return;
    }
    const double d = mx - mn;
    s = l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
    if (mx == c[0])
        h = (c[1] - c[2]) / d + (c[1] < c[2] ? 6 : 0);
    else if (mx == c[1])
        h = (c[2] - c[0]) / d + 2;
    else
        h = (c[0] - c[1]) / d + 4;
    h /= 6;
}

double HueToRgb(double p, double q, double t) {
    // Wraps t into 0..1 once, which covers the ±1/3 offsets HslToRgb passes in.
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

void HslToRgb(double h, double s, double l, double c[3]) {
    // With no saturation, every channel equals the lightness.
    if (s == 0) {
        c[0] = c[1] = c[2] = l;
        return;
    }
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
    c[0] = HueToRgb(p, q, h + 1.0 / 3);
    c[1] = HueToRgb(p, q, h);
    c[2] = HueToRgb(p, q, h - 1.0 / 3);
}

// shade(colour, amount): amount < 0 darkens towards a deeper, slightly more
// saturated tone of the same hue (outlines); amount > 0 lightens (highlights).
int LShade(lua_State* L) {
    double c[4];
    CheckColour(L, 1, c);
    const double f = std::clamp(double(Num(L, 2)), -1.0, 1.0);
    double h, s, l;
    RgbToHsl(c, h, s, l);
    // For example, with f = -0.5 the lightness halves and the saturation grows by a factor of
    // 1.175. A positive f moves the lightness that fraction of the way towards 1. Alpha in c[3] is
    // passed through untouched.
    if (f < 0) {
        l = l * (1 + f);
        s = std::min(1.0, s * (1 - 0.35 * f));
    } else {
        l = l + (1 - l) * f;
    }
    HslToRgb(h, s, l, c);
    PushColour(L, c);
    return 1;
}

int LMix(lua_State* L) {
    double a[4], b[4], c[4];
    CheckColour(L, 1, a);
    CheckColour(L, 2, b);
    const double t = Num(L, 3);
    // t is not clamped, so values outside 0..1 extrapolate. Alpha is interpolated too.
    for (int i = 0; i < 4; ++i) c[i] = a[i] + (b[i] - a[i]) * t;
    PushColour(L, c);
    return 1;
}

int LFade(lua_State* L) {
    double c[4];
    CheckColour(L, 1, c);
    // Replaces alpha rather than scaling it.
    c[3] = std::clamp(double(Num(L, 2)), 0.0, 1.0);
    PushColour(L, c);
    return 1;
}

}  // namespace

// The base level created here is never popped, so the stack is never empty while the canvas lives.
Canvas::Canvas(int width, int height) : mWidth(width), mHeight(height) { BeginLayer(); }

Canvas::~Canvas() {
    // Destroys every level, including any layer still open.
    for (Level& l : mStack) {
        cairo_destroy(l.cr);
        cairo_surface_destroy(l.surface);
    }
}

void Canvas::BeginLayer() {
    Level l;
    l.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, mWidth, mHeight);
    l.cr = cairo_create(l.surface);
    // The new layer copies the parent's transform, so drawing in it lines up with the parent's
    // coordinates. The clip is not copied.
    if (!mStack.empty()) {
        cairo_matrix_t m;
        cairo_get_matrix(mStack.back().cr, &m);
        cairo_set_matrix(l.cr, &m);
    }
    mStack.push_back(l);
}

void Canvas::EndLayer(double opacity, double blur, bool shadow, double sdx, double sdy, double sradius,
                      const double scolour[4], bool glow, double gradius, const double gcolour[4]) {
    // Never pops the base surface.
    if (mStack.size() < 2) return;
    Level top = mStack.back();
    mStack.pop_back();
    Raster layer = ToRaster(top.surface);
    cairo_destroy(top.cr);
    cairo_surface_destroy(top.surface);
    cairo_t* cr = mStack.back().cr;
    // Shadow and glow are made from the unblurred layer and drawn beneath it, each at the layer's
    // opacity. The shadow offset is in device pixels.
    if (shadow) CompositeRaster(cr, Tinted(layer, sradius, scolour), sdx, sdy, opacity);
    if (glow) CompositeRaster(cr, Tinted(layer, gradius, gcolour), 0, 0, opacity);
    Blur(layer, blur);
    CompositeRaster(cr, layer, 0, 0, opacity);
}

// Reads only the base surface, so layers still open are not included.
Raster Canvas::Snapshot() { return ToRaster(mStack.front().surface); }

void RegisterCanvasApi(lua_State* L) {
    static const luaL_reg methods[] = {{"save", CSave},        {"restore", CRestore},     {"translate", CTranslate},
                                       {"rotate", CRotate},    {"scale", CScale},         {"newpath", CNewPath},
                                       {"move", CMove},        {"line", CLine},           {"curve", CCurve},
                                       {"close", CClose},      {"circle", CCircle},       {"ellipse", CEllipse},
                                       {"rect", CRect},        {"roundrect", CRoundRect}, {"arc", CArc},
                                       {"arcn", CArcNegative}, {"fill", CFill},           {"stroke", CStroke},
                                       {"clip", CClip},        {"paint", CPaint},         {"erase", CErase},
                                       {"linear", CLinear},    {"radial", CRadial},       {"layer", CLayer},
                                       {"width", CWidth},      {"height", CHeight},       {nullptr, nullptr}};
    recipe::RegisterMethods(L, kCanvasMeta, methods);

    // The pattern metatable gets only __gc, so patterns have no methods and serve only as paints.
    luaL_newmetatable(L, kPatternMeta);
    lua_pushstring(L, "__gc");
    lua_pushcfunction(L, PatternGc);
    lua_rawset(L, -3);
    lua_pop(L, 1);

    lua_register(L, "rgb", LRgb);
    lua_register(L, "hex", LHex);
    lua_register(L, "shade", LShade);
    lua_register(L, "mix", LMix);
    lua_register(L, "fade", LFade);
}

void PushCanvas(lua_State* L, Canvas* canvas) {
    // The userdata holds only the pointer.
    auto** ud = static_cast<Canvas**>(lua_newuserdata(L, sizeof(Canvas*)));
    *ud = canvas;
    luaL_getmetatable(L, kCanvasMeta);
    lua_setmetatable(L, -2);
}

void DetachCanvas(lua_State* L, int idx) {
    auto** ud = static_cast<Canvas**>(lua_touserdata(L, idx));
    // After this, any method call on the userdata raises "canvas used after its drawing ended".
    if (ud) *ud = nullptr;
}

}  // namespace artgen
