#pragma once
// The drawing surface a recipe paints on, and its Lua face.
//
// A canvas is a cairo image surface of a fixed size. Recipes get it as the
// userdata `c` with these methods (angles in radians, colours as tables
// {r, g, b, a} of numbers 0..1, made by rgb(), hex(), shade(), mix(), fade()):
//   c:save() c:restore() c:translate(x, y) c:rotate(a) c:scale(sx [, sy])
//   c:newpath() c:move(x, y) c:line(x, y) c:curve(x1, y1, x2, y2, x3, y3)
//   c:close() c:circle(x, y, r) c:ellipse(x, y, rx, ry) c:rect(x, y, w, h)
//   c:roundrect(x, y, w, h, r) c:arc(x, y, r, a1, a2) (clockwise on screen)
//   c:arcn(x, y, r, a1, a2) (counter-clockwise)
//   c:fill(paint [, keep]) c:stroke(paint, width [, keep]) c:clip()
//   c:paint(paint [, alpha]) c:erase() (clears the current path to transparent)
//   c:linear(x0, y0, x1, y1, stops) c:radial(x0, y0, r0, x1, y1, r1, stops)
//       gradients usable as paints; stops = {{offset, colour}, ...}
//   c:layer(fn, opts) runs fn() on a fresh transparent layer with the same
//       transform, then composites it: opts.blur (radius), opts.opacity,
//       opts.shadow = {dx, dy, radius, colour} (a soft shadow under the layer),
//       opts.glow = {radius, colour} (a soft halo around it)
//   c:width() c:height()
// A paint is a colour table or a gradient.
#include <cairo.h>

#include <vector>

#include "tools/artgen/Raster.h"

struct lua_State;

namespace artgen {

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    // The drawing context in use (a layer's while one is open).
    cairo_t* Cr() { return mStack.back().cr; }

    void BeginLayer();
    // Ends the innermost layer and composites it onto the one below.
    void EndLayer(double opacity, double blur, bool shadow, double sdx, double sdy, double sradius,
                  const double scolour[4], bool glow, double gradius, const double gcolour[4]);
    int LayerDepth() const { return int(mStack.size()); }

    // The finished picture (all layers must be closed).
    Raster Snapshot();

private:
    struct Level {
        cairo_surface_t* surface;
        cairo_t* cr;
    };
    int mWidth;
    int mHeight;
    std::vector<Level> mStack;
};

// Registers the canvas methods and the colour helpers (rgb, hex, shade, mix,
// fade) in the state.
void RegisterCanvasApi(lua_State* L);

// Pushes a canvas userdata that refers to `canvas` (which outlives its use).
void PushCanvas(lua_State* L, Canvas* canvas);
// Makes the userdata refer to nothing, so a recipe that keeps it gets an
// error instead of a stale canvas.
void DetachCanvas(lua_State* L, int idx);

}  // namespace artgen
