#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/foundation/TXmlNode.h"
#include "tests/harness/TestHarness.h"
#include "tools/artgen/Artgen.h"

namespace {

struct Png {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;  // straight alpha
    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
};

Png ReadPng(const std::string& path) {
    Png out;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return out;
    img.format = PNG_FORMAT_RGBA;
    out.rgba.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) return Png{};
    out.w = int(img.width);
    out.h = int(img.height);
    return out;
}

std::string OutDir() { return testharness::TestDir() + "/assets"; }

// The "sequence" node of a written animation description (nullptr when
// missing), parsed into doc.
TXmlNode* ReadSequence(TXmlNode& doc, const std::string& path) {
    const std::string xml = testharness::ReadFile(path);
    doc.Parse(xml.data(), xml.size());
    return doc.FindChild("sequence");
}

// An integer attribute of a description's node.
int Attr(TXmlNode* n, const char* name) {
    TString s;
    n->GetAttribute(s, name);
    return std::atoi(s.CStr());
}

bool Generate(const std::string& recipe) {
    artgen::Artgen gen(testharness::DataDir() + "/../../art/lib", OutDir());
    return gen.RunRecipeText(recipe, "test.lua");
}

TEST(Artgen, FilledSquareCoversExactlyItsPixels) {
    ASSERT_TRUE(Generate(R"(image{name = "t/square", w = 8, h = 8, draw = function(c)
        c:rect(2, 2, 4, 4); c:fill(rgb(255, 0, 0)) end})"));
    const Png p = ReadPng(OutDir() + "/t/square.png");
    ASSERT_EQ(p.w, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(p.At(x, y)[3], inside ? 255 : 0);
            if (inside) {
                EXPECT_EQ(p.At(x, y)[0], 255);
            }
        }
    }
}

TEST(Artgen, EdgeThroughAPixelCoversHalfOfIt) {
    ASSERT_TRUE(Generate(R"(image{name = "t/edge", w = 6, h = 2, draw = function(c)
        c:rect(0, 0, 2.5, 2); c:fill(rgb(0, 0, 255)) end})"));
    const Png p = ReadPng(OutDir() + "/t/edge.png");
    EXPECT_EQ(p.At(1, 0)[3], 255);
    EXPECT_NEAR(p.At(2, 0)[3], 128, 2);
    EXPECT_EQ(p.At(3, 0)[3], 0);
    // Straight alpha: the half-covered pixel keeps the fill's colour.
    EXPECT_NEAR(p.At(2, 0)[2], 255, 2);
}

TEST(Artgen, LinearGradientRunsFromFirstToLastStop) {
    ASSERT_TRUE(Generate(R"(image{name = "t/grad", w = 101, h = 1, draw = function(c)
        c:rect(0, 0, 101, 1)
        c:fill(c:linear(0.5, 0, 100.5, 0, {{0, rgb(255, 0, 0)}, {1, rgb(0, 0, 255)}})) end})"));
    const Png p = ReadPng(OutDir() + "/t/grad.png");
    EXPECT_NEAR(p.At(0, 0)[0], 255, 2);
    EXPECT_NEAR(p.At(0, 0)[2], 0, 2);
    EXPECT_NEAR(p.At(100, 0)[0], 0, 2);
    EXPECT_NEAR(p.At(100, 0)[2], 255, 2);
    EXPECT_NEAR(p.At(50, 0)[0], 128, 3);
}

TEST(Artgen, ColourKeyedImageIsOpaqueOrKey) {
    // A soft edge and a fill that is the key colour itself.
    ASSERT_TRUE(Generate(R"(image{name = "t/cursor", w = 8, h = 1, colorkey = true, draw = function(c)
        c:rect(0, 0, 3.3, 1); c:fill(rgb(255, 0, 255))
        c:rect(5, 0, 1, 1); c:fill(rgb(10, 200, 30, 0.3)) end})"));
    const Png p = ReadPng(OutDir() + "/t/cursor.png");
    for (int x = 0; x < 8; ++x) {
        const uint8_t* px = p.At(x, 0);
        const bool key = px[0] >= 248 && px[1] == 0 && px[2] >= 248;
        SCOPED_TRACE(x);
        if (x < 3) {
            EXPECT_FALSE(key) << "an opaque pixel must not read as the key";
            EXPECT_EQ(px[3], 255);
        } else {
            EXPECT_TRUE(key);
            EXPECT_EQ(px[3], 0);
        }
    }
}

TEST(Artgen, MaskedImageSplitsColourAndAlpha) {
    ASSERT_TRUE(Generate(R"(image{name = "t/masked", w = 4, h = 1, mask = true, draw = function(c)
        c:rect(0, 0, 2, 1); c:fill(rgb(0, 255, 0, 0.5)) end})"));
    const Png colour = ReadPng(OutDir() + "/t/masked.png");
    const Png mask = ReadPng(OutDir() + "/t/masked.mask.png");
    ASSERT_EQ(mask.w, 4);
    EXPECT_EQ(colour.At(0, 0)[3], 255);
    EXPECT_NEAR(colour.At(0, 0)[1], 255, 2);
    EXPECT_NEAR(mask.At(0, 0)[0], 128, 2);
    EXPECT_EQ(mask.At(3, 0)[0], 0);
}

TEST(Artgen, SameRecipeGivesSameBytes) {
    const char* recipe = R"(
        local S = include("shapes")
        local P = include("palette")
        image{name = "t/same", w = 64, h = 64, draw = function(c)
          c:layer(function() S.cloud(c, 32, 36, 50, 4); S.outlined(c, P.cloud, 2) end,
                  {shadow = {2, 2, 3, fade(P.shadow, 0.4)}})
        end})";
    ASSERT_TRUE(Generate(recipe));
    const std::string first = testharness::ReadFile(OutDir() + "/t/same.png");
    ASSERT_TRUE(Generate(recipe));
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, testharness::ReadFile(OutDir() + "/t/same.png"));
}

TEST(Artgen, FailingRecipesWriteNothing) {
    struct Case {
        const char* what;
        const char* recipe;
    };
    const Case cases[] = {
        {"name leaving the folder", R"(image{name = "../x", w = 4, h = 4, draw = function(c) end})"},
        {"absolute name", R"(image{name = "/tmp/x", w = 4, h = 4, draw = function(c) end})"},
        {"no draw function", R"(image{name = "t/x", w = 4, h = 4})"},
        {"empty canvas", R"(image{name = "t/x", w = 0, h = 4, draw = function(c) end})"},
        {"error after a good image", R"(image{name = "t/x", w = 4, h = 4, draw = function(c) end}; error("boom"))"},
        {"canvas kept past its drawing", R"(local k; image{name = "t/x", w = 4, h = 4, draw = function(c) k = c end}
                                           k:rect(0, 0, 1, 1))"},
        {"crop past the canvas", R"(image{name = "t/x", w = 4, h = 4, crop = {2, 0, 3, 4}, draw = function(c) end})"},
        {"crop of three numbers", R"(image{name = "t/x", w = 4, h = 4, crop = {0, 0, 2}, draw = function(c) end})"},
        {"empty crop", R"(anim{name = "t/x", w = 4, h = 4, crop = {0, 0, 0, 4}, draw = function(c) end})"},
        {"unknown library", R"(include("../palette"))"},
        {"makes nothing", R"(local x = 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        artgen::Artgen gen(testharness::DataDir() + "/../../art/lib", OutDir());
        EXPECT_FALSE(gen.RunRecipeText(c.recipe, "bad.lua"));
        EXPECT_TRUE(gen.Written().empty());
    }
    EXPECT_TRUE(testharness::ReadFile(OutDir() + "/t/x.png").empty());
}

// A cropped image holds the pixels the whole canvas has in that rectangle,
// byte for byte, anti-aliased edges and gradients included; a cropped
// animation frame keeps only that rectangle, its registration point still
// where the canvas puts it.
TEST(Artgen, CropKeepsTheWholeCanvassPixels) {
    const char* draw = R"(draw = function(c)
          c:circle(21.3, 17.6, 13.7); c:fill(c:linear(0, 3, 0, 33, {{0, rgb(250, 40, 90)}, {1, rgb(20, 90, 240)}}))
          c:rect(3.5, 25.25, 30, 6.5); c:fill(fade(rgb(40, 200, 60), 0.6))
        end)";
    ASSERT_TRUE(Generate(std::string("image{name = \"t/whole\", w = 40, h = 36, ") + draw + "}\n" +
                         "image{name = \"t/part\", w = 40, h = 36, crop = {5, 11, 27, 19}, " + draw + "}\n" +
                         "anim{name = \"anim/part\", w = 40, h = 36, regx = 21, regy = 35, crop = {0, 0, 40, 20}, " +
                         draw + "}"));
    const Png whole = ReadPng(OutDir() + "/t/whole.png"), part = ReadPng(OutDir() + "/t/part.png");
    ASSERT_EQ(part.w, 27);
    ASSERT_EQ(part.h, 19);
    for (int y = 0; y < part.h; ++y)
        for (int x = 0; x < part.w; ++x)
            ASSERT_EQ(std::vector<uint8_t>(part.At(x, y), part.At(x, y) + 4),
                      std::vector<uint8_t>(whole.At(x + 5, y + 11), whole.At(x + 5, y + 11) + 4))
                << x << "," << y;

    // The frame ends at the crop's bottom row and holds the whole canvas's
    // pixels above it.
    TXmlNode doc;
    TXmlNode* seq = ReadSequence(doc, OutDir() + "/anim/part.xml");
    TXmlNode* list = seq ? seq->FindChild("framelist") : nullptr;
    TXmlNode* frame = list ? list->FindChild("frame") : nullptr;
    ASSERT_NE(frame, nullptr);
    const int left = 21 - Attr(frame, "regx"), top = 35 - Attr(frame, "regy");
    EXPECT_EQ(top + Attr(frame, "h"), 20);
    const Png sheet = ReadPng(OutDir() + "/anim/part.png");
    for (int y = 0; y < Attr(frame, "h"); ++y)
        for (int x = 0; x < Attr(frame, "w"); ++x) {
            const uint8_t* got = sheet.At(Attr(frame, "x") + x, Attr(frame, "y") + y);
            ASSERT_EQ(std::vector<uint8_t>(got, got + 4),
                      std::vector<uint8_t>(whole.At(left + x, top + y), whole.At(left + x, top + y) + 4))
                << x << "," << y;
        }
}

// Three frames of different sizes and colours (frame 3 repeats frame 1):
// the description names each frame's rectangle in the sheet and its
// registration point, as the engine reads them.
TEST(Artgen, AnimationDescriptionFindsEveryFrameInTheSheet) {
    ASSERT_TRUE(Generate(R"(anim{name = "anim/t", w = 40, h = 40, regx = 20, regy = 30, frames = 3,
        script = "function DoAnim()\n    delay(50);\n    frames{1,2,3};\nend\n",
        anchors = function(i) return {{name = "hand", x = 25, y = 10 + i}} end,
        draw = function(c, i, n)
          local s = (i == 2) and 12 or 6
          c:rect(20 - s, 30 - 2 * s, 2 * s, 2 * s)
          c:fill((i == 2) and rgb(0, 255, 0) or rgb(255, 0, 0))
        end})"));
    TXmlNode doc;
    TXmlNode* seq = ReadSequence(doc, OutDir() + "/anim/t.xml");
    ASSERT_NE(seq, nullptr);
    TXmlNode* img = seq->FindChild("img");
    TXmlNode* list = seq->FindChild("framelist");
    TXmlNode* script = seq->FindChild("script");
    ASSERT_TRUE(img && list && script);
    TString v;
    img->GetAttribute(v, "name");
    EXPECT_STREQ(v.CStr(), "t.png");
    script->GetAttribute(v, "luascript");
    EXPECT_STREQ(v.CStr(), "function DoAnim()\n    delay(50);\n    frames{1,2,3};\nend\n");

    const Png sheet = ReadPng(OutDir() + "/anim/t.png");
    ASSERT_GT(sheet.w, 0);
    img->GetAttribute(v, "w");
    EXPECT_EQ(std::atoi(v.CStr()), sheet.w);
    std::vector<TXmlNode*> frames;
    for (TXmlNode* f : list->Children())
        if (f->GetName() == TString("frame")) frames.push_back(f);
    ASSERT_EQ(frames.size(), 3u);
    const int sizes[] = {12, 24, 12};
    const uint8_t greens[] = {0, 255, 0};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TXmlNode* f = frames[size_t(i)];
        const int x = Attr(f, "x"), y = Attr(f, "y"), w = Attr(f, "w"), h = Attr(f, "h");
        EXPECT_EQ(w, sizes[i]);
        EXPECT_EQ(h, sizes[i]);
        ASSERT_LE(x + w, sheet.w);
        ASSERT_LE(y + h, sheet.h);
        // Every pixel of the rectangle is the frame's colour.
        for (int py = y; py < y + h; ++py)
            for (int px = x; px < x + w; ++px) ASSERT_EQ(sheet.At(px, py)[1], greens[i]) << px << "," << py;
        // The registration point stays where the recipe put it: the bottom
        // middle of each square.
        EXPECT_EQ(Attr(f, "regx"), w / 2);
        EXPECT_EQ(Attr(f, "regy"), h);
        TXmlNode* anchor = f->FindChild("anchor");
        ASSERT_NE(anchor, nullptr);
        EXPECT_EQ(Attr(anchor, "x"), 25 - (20 - sizes[i] / 2));
        EXPECT_EQ(Attr(anchor, "y"), 10 + i + 1 - (30 - sizes[i]));
    }
    // The repeated frame shares the first one's pixels.
    EXPECT_EQ(Attr(frames[0], "x"), Attr(frames[2], "x"));
    EXPECT_EQ(Attr(frames[0], "y"), Attr(frames[2], "y"));
}

// The garden's front wall, drawn from its recipe. The top street's walkers
// have their feet on y 60, behind the wall, which is drawn over them: wherever
// the wall stands it covers them from their feet up to their hips (the
// longest legs are 24 pixels), so that they show from the waist up beyond it
// and never seem to stand on its coping; above y 30 it leaves the street
// clear between its piers, where their heads and shoulders show. A wall whose
// coping lay at their feet or at their knees made them look as if they walked
// along its top.
TEST(Artgen, FrontWallHidesTheTopStreetWalkersLegs) {
    const std::string recipe = testharness::ReadFile(testharness::DataDir() + "/../../art/anim/world/walls.lua");
    ASSERT_FALSE(recipe.empty());
    ASSERT_TRUE(Generate(recipe));
    TXmlNode doc;
    TXmlNode* seq = ReadSequence(doc, OutDir() + "/anim/wall_front_0.xml");
    ASSERT_NE(seq, nullptr);
    TXmlNode* list = seq->FindChild("framelist");
    ASSERT_NE(list, nullptr);
    const Png sheet = ReadPng(OutDir() + "/anim/wall_front_0.png");
    ASSERT_GT(sheet.w, 0);
    // Where the game puts each piece (its registration point).
    const int pieceX[] = {34, 708, 1028}, pieceY = 73;
    constexpr int kFeet = 60, kHips = kFeet - 24, kShoulders = 30, kFoot = 79;
    int frame = 0, standing = 0, gaps = 0, covered = 0;
    for (TXmlNode* f : list->Children()) {
        if (f->GetName() != TString("frame")) continue;
        ASSERT_LT(frame, 3);
        const int x = Attr(f, "x"), y = Attr(f, "y"), w = Attr(f, "w"), h = Attr(f, "h");
        const int left = pieceX[frame] - Attr(f, "regx"), top = pieceY - Attr(f, "regy");
        ASSERT_GT(top + h, kFoot);
        // The wall's alpha at column px of the frame and world row wy (a frame
        // is cropped to what the piece draws: nothing outside it).
        auto alpha = [&](int px, int wy) { return wy < top || wy >= top + h ? 0 : sheet.At(x + px, y + wy - top)[3]; };
        for (int px = 0; px < w; ++px) {
            const int wx = left + px;
            const int fromPier = (wx % 80 + 80) % 80 - 40;
            if (fromPier < -12 || fromPier > 12)
                for (int wy = 0; wy < kShoulders; ++wy)
                    if (alpha(px, wy) != 0 && ++covered <= 3)
                        ADD_FAILURE() << "the wall covers the street at (" << wx << ", " << wy << ")";
            if (alpha(px, kFoot) != 255) continue;
            ++standing;
            for (int wy = kHips; wy <= kFeet; ++wy)
                if (alpha(px, wy) != 255) {
                    if (++gaps <= 3)
                        ADD_FAILURE() << "a walker's legs show through the wall at (" << wx << ", " << wy << ")";
                    break;
                }
        }
        ++frame;
    }
    EXPECT_EQ(frame, 3);
    // The wall runs along the street but for the entry's gap.
    EXPECT_GT(standing, 1100);
    EXPECT_EQ(gaps, 0);
    EXPECT_EQ(covered, 0);
}

// A generated animation read back: its sheet and, for each frame, where it
// lies in the sheet and its registration point.
struct Sheet {
    struct Frame {
        int x, y, w, h, regx, regy;
    };
    Png png;
    std::vector<Frame> frames;
    std::string script;
};

Sheet ReadSheet(const std::string& name) {
    Sheet out;
    TXmlNode doc;
    TXmlNode* seq = ReadSequence(doc, OutDir() + "/" + name + ".xml");
    if (!seq) return out;
    if (TXmlNode* list = seq->FindChild("framelist"))
        for (TXmlNode* f : list->Children())
            if (f->GetName() == TString("frame"))
                out.frames.push_back(
                    {Attr(f, "x"), Attr(f, "y"), Attr(f, "w"), Attr(f, "h"), Attr(f, "regx"), Attr(f, "regy")});
    if (TXmlNode* script = seq->FindChild("script")) {
        TString v;
        script->GetAttribute(v, "luascript");
        out.script = v.CStr();
    }
    out.png = ReadPng(OutDir() + "/" + name + ".png");
    return out;
}

// The frame numbers (from 1) the named function of an animation's script
// plays.
std::vector<int> FramesOf(const std::string& script, const std::string& function) {
    std::vector<int> out;
    size_t at = script.find("function " + function + "()");
    if (at == std::string::npos) return out;
    at = script.find("frames{", at);
    const size_t end = script.find('}', at);
    if (at == std::string::npos || end == std::string::npos) return out;
    for (size_t i = at + 7; i < end;) {
        char* next = nullptr;
        out.push_back(int(std::strtol(script.c_str() + i, &next, 10)));
        i = size_t(next - script.c_str()) + 1;
    }
    return out;
}

// The side streets' walkers (feet on x 15 on the left street, 1520 on the
// right one, walking up and down them) walk beside the park's walls, never
// in them: no pixel of any wall piece, side, front or back, corner posts
// included, lies in the columns a walker's picture covers, for any of the
// eight visitors in any frame of his walk. The side walls stand right beside
// those columns, so a wall that simply drew less does not pass. The walls
// were drawn centred on their pieces' places (x 31 and 1505), half over the
// street: the walkers seemed to walk into the wall's posts.
TEST(Artgen, SideStreetWalkersPassBesideTheWalls) {
    const std::string art = testharness::DataDir() + "/../../art/";
    int walkerLeft = 0, walkerRight = 0;  // the widest walker's extent from his feet
    for (const char* body :
         {"man_a", "man_tourist", "old_man_a", "old_man_vonu", "woman_a", "woman_b", "girl_a", "girl_b"}) {
        SCOPED_TRACE(body);
        ASSERT_TRUE(Generate(testharness::ReadFile(art + "anim/visitors/" + body + ".lua")));
        const Sheet sheet = ReadSheet(std::string("anim/") + body);
        for (const char* walk : {"WalkUp", "WalkDown"}) {
            const std::vector<int> frames = FramesOf(sheet.script, walk);
            ASSERT_FALSE(frames.empty()) << walk;
            for (int n : frames) {
                ASSERT_TRUE(n >= 1 && n <= int(sheet.frames.size())) << walk << " " << n;
                const Sheet::Frame& f = sheet.frames[size_t(n - 1)];
                walkerLeft = std::max(walkerLeft, f.regx);
                walkerRight = std::max(walkerRight, f.w - f.regx);
            }
        }
    }
    ASSERT_GT(walkerLeft, 10);
    // The world columns the walkers cover: [from, to).
    const struct {
        const char* side;
        int from, to, beside;  // beside: the wall's column next to the street
    } streets[] = {{"left", 15 - walkerLeft, 15 + walkerRight, 15 + walkerRight},
                   {"right", 1520 - walkerLeft, 1520 + walkerRight, 1520 - walkerLeft - 1}};

    // Every wall piece where the game puts it.
    struct Piece {
        const char* recipe;
        std::string name;
        std::vector<std::pair<int, int>> at;  // registration points, by frame
    };
    const Piece pieces[] = {
        {"anim/world/walls.lua", "anim/wall_front_0", {{34, 73}, {708, 73}, {1028, 73}}},
        {"anim/world/walls.lua", "anim/wall_left_0", {{31, 43}, {31, 517}, {31, 1029}}},
        {"anim/world/walls.lua", "anim/wall_right_0", {{1505, 41}, {1505, 517}, {1504, 1029}}},
        {"backgrounds/garden_wall_back.lua", "", {}},
    };
    int inStreet = 0;
    std::vector<int> besideRows[2];
    auto look = [&](const Png& png, int sx, int sy, int w, int h, int left, int top) {
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px) {
                const uint8_t a = png.At(sx + px, sy + py)[3];
                if (a == 0) continue;
                const int wx = left + px, wy = top + py;
                for (int k = 0; k < 2; ++k) {
                    if (wx >= streets[k].from && wx < streets[k].to && ++inStreet <= 5)
                        ADD_FAILURE() << "the wall stands in the " << streets[k].side << " street at (" << wx << ", "
                                      << wy << ")";
                    if (wx == streets[k].beside && a == 255) besideRows[k].push_back(wy);
                }
            }
    };
    for (const Piece& piece : pieces) {
        SCOPED_TRACE(piece.recipe);
        ASSERT_TRUE(Generate(testharness::ReadFile(art + piece.recipe)));
        if (piece.name.empty()) {
            // The back wall's three images, drawn from x -2, 512 and 1024 with
            // their tops on y 1474.
            const int lefts[] = {-2, 512, 1024};
            for (int k = 0; k < 3; ++k) {
                const Png png = ReadPng(OutDir() + "/backgrounds/wall_back_0" + std::to_string(k + 1) + ".png");
                ASSERT_GT(png.w, 0);
                look(png, 0, 0, png.w, png.h, lefts[k], 1474);
            }
            continue;
        }
        const Sheet sheet = ReadSheet(piece.name);
        ASSERT_EQ(sheet.frames.size(), piece.at.size()) << piece.name;
        for (size_t i = 0; i < piece.at.size(); ++i) {
            const Sheet::Frame& f = sheet.frames[i];
            look(sheet.png, f.x, f.y, f.w, f.h, piece.at[i].first - f.regx, piece.at[i].second - f.regy);
        }
    }
    EXPECT_EQ(inStreet, 0);
    // Beside each street, the side wall stands solid the whole way down the
    // view (its rows counted once each).
    for (int k = 0; k < 2; ++k) {
        std::sort(besideRows[k].begin(), besideRows[k].end());
        besideRows[k].erase(std::unique(besideRows[k].begin(), besideRows[k].end()), besideRows[k].end());
        EXPECT_GT(besideRows[k].size(), 1400u) << streets[k].side;
    }
}

}  // namespace
