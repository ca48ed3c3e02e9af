/*
 * Builds two review pictures from an asset folder with cairo. WriteContactSheet walks the folder,
 * turns each animation description into one cell per frame of its sheet image and every other PNG
 * except masks into one whole-image cell, then lays the cells out eight to a row, each with a
 * checkerboard, the scaled image and a two-line label. WriteMenuPreview draws fixed textures and
 * one frame of each animation at fixed positions onto an 800x600 picture. Both load PNGs through a
 * path-keyed cache that owns the surfaces until FreeCache, and both write through SavePng.
 */
#include "tools/artgen/Review.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/recipe/RecipeLua.h"

namespace artgen {

namespace fs = std::filesystem;

namespace {

// A frame's area in its sheet image plus its registration point, the spot that is placed at the
// drawing position.
struct FrameDesc {
    int x = 0, y = 0, w = 0, h = 0, regx = 0, regy = 0;
};

struct AnimDesc {
    std::string image;  // relative to the description's folder
    std::vector<FrameDesc> frames;
};

// The value of attribute `key` in one tag's text, or "".
std::string Attr(const std::string& tag, const std::string& key) {
    // The leading space keeps "x" from matching inside "regx"; the value runs to the next quote
    // with no unescaping.
    const std::string pat = " " + key + "=\"";
    const size_t p = tag.find(pat);
    if (p == std::string::npos) return "";
    const size_t s = p + pat.size();
    const size_t e = tag.find('"', s);
    return e == std::string::npos ? "" : tag.substr(s, e - s);
}

// Missing or non-numeric attributes read as 0 through atoi.
int AttrInt(const std::string& tag, const std::string& key) { return std::atoi(Attr(tag, key).c_str()); }

// Reads the descriptions this tool writes (one tag per line is not assumed).
bool ReadAnim(const std::string& path, AnimDesc& out) {
    std::string text;
    // Files lacking a "<sequence" marker are not descriptions and are rejected.
    if (!recipe::ReadFile(path, text) || text.find("<sequence") == std::string::npos) return false;
    size_t pos = 0;
    int lastRegx = 0, lastRegy = 0;
    while ((pos = text.find('<', pos)) != std::string::npos) {
        const size_t end = text.find('>', pos);
        if (end == std::string::npos) break;
        const std::string tag = text.substr(pos, end - pos + 1);
        pos = end;
        if (tag.rfind("<img ", 0) == 0) out.image = Attr(tag, "name");
        if (tag.rfind("<frame ", 0) != 0) continue;
        // A frame without regx inherits the previous frame's registration point, which is 0, 0 for
        // the first; regy is read only when regx is present.
        FrameDesc f{AttrInt(tag, "x"), AttrInt(tag, "y"), AttrInt(tag, "w"), AttrInt(tag, "h"), lastRegx, lastRegy};
        if (!Attr(tag, "regx").empty()) {
            f.regx = AttrInt(tag, "regx");
            f.regy = AttrInt(tag, "regy");
        }
        lastRegx = f.regx;
        lastRegy = f.regy;
        out.frames.push_back(f);
    }
    // Success needs an image name and at least one frame, which anim() relies on when it takes a
    // frame index modulo the count.
    return !out.image.empty() && !out.frames.empty();
}

struct Cell {
    std::string label;
    cairo_surface_t* image;  // not owned
    FrameDesc src;           // area of the image to show
};

void DrawChecker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    // Squares of 8 pixels alternate between greys 0.80 and 0.90; the clip trims the squares that
    // overhang the right and bottom edges.
    for (int j = 0; j * 8 < h; ++j) {
        for (int i = 0; i * 8 < w; ++i) {
            const double v = ((i + j) & 1) ? 0.80 : 0.90;
            cairo_set_source_rgb(cr, v, v, v);
            cairo_rectangle(cr, x + i * 8, y + j * 8, 8, 8);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

cairo_surface_t* LoadPng(const std::string& path, std::map<std::string, cairo_surface_t*>& cache) {
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "artgen: cannot read %s\n", path.c_str());
        cairo_surface_destroy(s);
        s = nullptr;
    }
    // Failures are cached as null too, so a missing file is reported once and not retried.
    cache[path] = s;
    return s;
}

void FreeCache(std::map<std::string, cairo_surface_t*>& cache) {
    for (auto& [k, s] : cache)
        if (s) cairo_surface_destroy(s);
}

bool SavePng(cairo_surface_t* s, const std::string& out) {
    recipe::MakeParentDirs(out);
    const cairo_status_t st = cairo_surface_write_to_png(s, out.c_str());
    if (st != CAIRO_STATUS_SUCCESS) std::fprintf(stderr, "artgen: cannot write %s\n", out.c_str());
    return st == CAIRO_STATUS_SUCCESS;
}

// Draws the part `src` of an image with its point (ox, oy) at (x, y).
void Blit(cairo_t* cr, cairo_surface_t* img, const FrameDesc& src, double x, double y, double ox, double oy) {
    cairo_save(cr);
    // Frame 32x32 at (64, 0) drawn at x = 100 with ox = 16 clips to 84..116 and places the image
    // origin at 84 - 64 = 20, so only that frame shows.
    cairo_rectangle(cr, x - ox, y - oy, src.w, src.h);
    cairo_clip(cr);
    cairo_set_source_surface(cr, img, x - ox - src.x, y - oy - src.y);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

bool WriteContactSheet(const std::string& assetDir, const std::string& outPng) {
    std::vector<fs::path> files;
    std::error_code ec;
    // A directory error ends the walk early; files found before it are still used.
    for (auto it = fs::recursive_directory_iterator(assetDir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file()) files.push_back(it->path());
    // Sorting makes cell order independent of the order the file system lists entries.
    std::sort(files.begin(), files.end());
    std::map<std::string, cairo_surface_t*> cache;
    std::vector<Cell> cells;
    std::vector<std::string> sheets;  // images shown through their descriptions
    for (const fs::path& p : files) {
        if (p.extension() != ".xml") continue;
        AnimDesc d;
        if (!ReadAnim(p.string(), d)) continue;
        const std::string img = (p.parent_path() / d.image).string();
        // Recorded even if loading fails, so the PNG loop below does not show the sheet again as a
        // whole image.
        sheets.push_back(img);
        cairo_surface_t* s = LoadPng(img, cache);
        if (!s) continue;
        const std::string rel = fs::relative(p, assetDir).replace_extension("").string();
        for (size_t i = 0; i < d.frames.size(); ++i)
            cells.push_back(Cell{rel + " #" + std::to_string(i + 1), s, d.frames[i]});
    }
    for (const fs::path& p : files) {
        const std::string name = p.string();
        if (p.extension() != ".png" || name.find(".mask.png") != std::string::npos) continue;
        // An exact string match against the paths built from the descriptions above.
        if (std::find(sheets.begin(), sheets.end(), name) != sheets.end()) continue;
        cairo_surface_t* s = LoadPng(name, cache);
        if (!s) continue;
        const FrameDesc all{0, 0, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s), 0, 0};
        cells.push_back(Cell{fs::relative(p, assetDir).string(), s, all});
    }
    if (cells.empty()) {
        std::fprintf(stderr, "artgen: no images under %s\n", assetDir.c_str());
        FreeCache(cache);
        return false;
    }
    const int cw = 240, ch = 190, cols = 8, pad = 6;
    // Rounds up: 17 cells need (17 + 7) / 8 = 3 rows.
    const int rows = int((cells.size() + cols - 1) / cols);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols * cw, rows * ch);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_rgb(cr, 0.97, 0.96, 0.93);
    cairo_paint(cr);
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        // Cell i sits in column i % 8 and row i / 8, so i = 9 starts at (246, 196); the box below
        // leaves 26 pixels for the label.
        const double x0 = double(i % cols) * cw + pad, y0 = double(i / cols) * ch + pad;
        const double bw = cw - 2 * pad, bh = ch - 2 * pad - 26;
        DrawChecker(cr, x0, y0, bw, bh);
        // Fits the frame in the box without enlarging it: a 456x100 frame in the 228x152 box gets
        // min(1, 0.5, 1.52) = 0.5; max(1, ...) avoids dividing by a zero size.
        const double s = std::min({1.0, bw / std::max(1, c.src.w), bh / std::max(1, c.src.h)});
        cairo_save(cr);
        // Centres the scaled frame inside the box before drawing it from its own origin.
        cairo_translate(cr, x0 + (bw - c.src.w * s) / 2, y0 + (bh - c.src.h * s) / 2);
        cairo_scale(cr, s, s);
        cairo_rectangle(cr, 0, 0, c.src.w, c.src.h);
        cairo_clip(cr);
        cairo_set_source_surface(cr, c.image, -c.src.x, -c.src.y);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 10);
        cairo_move_to(cr, x0, y0 + bh + 11);
        cairo_show_text(cr, c.label.c_str());
        const std::string size = std::to_string(c.src.w) + "x" + std::to_string(c.src.h);
        cairo_move_to(cr, x0, y0 + bh + 23);
        cairo_show_text(cr, size.c_str());
    }
    cairo_destroy(cr);
    const bool ok = SavePng(out, outPng);
    cairo_surface_destroy(out);
    FreeCache(cache);
    return ok;
}

bool WriteMenuPreview(const std::string& assetDir, const std::string& outPng, int frame) {
    std::map<std::string, cairo_surface_t*> cache;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    bool ok = true;
    auto texture = [&](const std::string& name, double x, double y) {
        cairo_surface_t* s = LoadPng(assetDir + "/" + name + ".png", cache);
        if (!s) {
            ok = false;
            return;
        }
        const FrameDesc all{0, 0, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s), 0, 0};
        // Textures are placed by their centre.
        Blit(cr, s, all, x, y, all.w * 0.5, all.h * 0.5);
    };
    auto anim = [&](const std::string& name, double x, double y) {
        AnimDesc d;
        if (!ReadAnim(assetDir + "/" + name + ".xml", d)) {
            std::fprintf(stderr, "artgen: cannot read the animation %s\n", name.c_str());
            ok = false;
            return;
        }
        const std::string dir = fs::path(assetDir + "/" + name).parent_path().string();
        cairo_surface_t* s = LoadPng(dir + "/" + d.image, cache);
        if (!s) {
            ok = false;
            return;
        }
        // The frame number wraps around the animation's frame count.
        const FrameDesc& f = d.frames[size_t(frame) % d.frames.size()];
        // Animations are placed by each frame's registration point.
        Blit(cr, s, f, x, y, f.regx, f.regy);
    };
    // The sky the menu's window shows behind its scene.
    texture("backgrounds/main_menu_sky_top", 400, 128);
    texture("backgrounds/main_menu_sky_low", 400, 284);
    // The menu's own drawing order and positions.
    texture("backgrounds/main_menu_cloud_01", 725.5 - 0.1 * frame * 8, 119.5);
    texture("backgrounds/main_menu_cloud_02", 374 - 0.05 * frame * 8, 208);
    texture("backgrounds/main_menu_cloud_03", 650.5 - 0.025 * frame * 8, 275.5);
    texture("backgrounds/main_menu_garden_02", 400, 412);
    texture("backgrounds/main_menu_garden_front", 400, 570);
    anim("anim/main_menu_tree", 488, 0);
    texture("anim/main_menu_tree_trunk", 772, 345.5);
    anim("anim/main_menu_daisy_left_back", 0, 495);
    anim("anim/main_menu_daisy_right_back", 718, 495);
    anim("anim/main_menu_flower_left", 0, 568);
    anim("anim/main_menu_flower_right", 694, 479);
    texture("backgrounds/main_menu_verdalune", 396.5, 139.5);
    anim("anim/main_menu_daisy", 433, 156);
    anim("anim/main_menu_blink", 539, 185);
    cairo_destroy(cr);
    // The picture is saved even when some sprite failed, but the result then reports false.
    ok = SavePng(out, outPng) && ok;
    cairo_surface_destroy(out);
    FreeCache(cache);
    return ok;
}

}  // namespace artgen
