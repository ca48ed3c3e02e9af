// Image windows over real textures on the headless display.
#include "engine/foundation/TClock.h"
#include "engine/script/TLuaObject.h"
#include "engine/script/lua/lauxlib.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TModalWindow.h"
#include "engine/ui/TWindowManager.h"
#include "engine/ui/TWindowScript.h"
#include "engine/ui/TWindowStyle.h"
#include "tests/engine/media/ImageFixture.h"

namespace {

using mediatest::Near;
using mediatest::Rgba;

// Fake engine clock that SetUp installs as the engine time source; DrawPass moves it on by 100
// each pass.
uint32_t gImageTime = 0;
uint32_t ImageTime() { return gImageTime; }

class ImageWindow : public mediatest::ImageFixture {
protected:
    void SetUp() override {
        ImageFixture::SetUp();
        gImageTime = 1000;
        // The clock is installed before the manager exists, and TearDown removes it only after the
        // manager is deleted.
        SetEngineTimeSource(&ImageTime);
        manager = new TWindowManager;
        manager->SetScript(new TWindowScript());
        // The clip rectangle covers the whole display so that every drawn pixel can reach the
        // presented frame.
        renderer->PushClipRect(TRect(0, 0, kWidth, kHeight));
        screen = new TScreen;
        screen->SetColor(0.0f, 0.0f, 0.0f, 1.0f);  // every frame starts black
        manager->SetRootWindow(screen);
    }
    void TearDown() override {
        // The creation tables are freed before the manager, whose script supplied the Lua state
        // they were made in.
        tables.clear();
        delete manager;
        SetEngineTimeSource(nullptr);
        ImageFixture::TearDown();
    }

    // A new image window in the screen, made from the creation table.
    TImage* Make(const std::string& constructor) {
        lua_State* L = manager->GetScript()->GetState();
        // Prefixing "return" leaves the created table on the Lua stack for the TLuaTable made
        // next.
        EXPECT_EQ(lua_dostring(L, ("return " + constructor).c_str()), 0) << constructor;
        // The table is kept in the fixture, so it outlives Make for as long as the window may read
        // it.
        tables.emplace_back(new TLuaTable(L));
        TWindowStyle style(tables.back().get());
        auto* image = new TImage;
        screen->AddChild(image, true);
        image->Init(&style);
        return image;
    }

    void DrawPass() {
        // Each pass advances the fake clock by 100, so anything driven by time moves between
        // frames.
        gImageTime += 100;
        manager->Invalidate();
        manager->Draw();
    }

    TWindowManager* manager = nullptr;
    TScreen* screen = nullptr;
    std::vector<std::unique_ptr<TLuaTable>> tables;
};

// Judging by the cases, rect300 is 300 by 100. For example, scale 1.5 gives 450x150 and rotate
// swaps this to 150x450, while 0.505 gives 151.5 and 50.5, which round up to 152 and 51.
TEST_F(ImageWindow, TakesTheScaledSizeOfItsTexture) {
    const struct {
        const char* table;
        int width, height;
    } cases[] = {
        {"{image='images/rect300.png', scale=1.5}", 450, 150},
        {"{image='images/rect300.png', scale=1.5, rotate=true}", 150, 450},
        {"{image='images/rect300.png', scale=0.505}", 152, 51},  // halves round up
        {"{image='', w=30, h=20}", 30, 20},                      // no image: "w" and "h" hold
        {"{image='images/missing.png', w=30, h=20}", 30, 20},
    };
    for (const auto& c : cases) {
        TImage* image = Make(c.table);
        EXPECT_EQ(image->GetWidth(), c.width) << c.table;
        EXPECT_EQ(image->GetHeight(), c.height) << c.table;
    }
}

TEST_F(ImageWindow, AutoScaleFitsTheDisplay) {
    const struct {
        int w, h;
        float scale;
    } cases[] = {{640, 480, 1.25f}, {1024, 768, 0.78125f}, {800, 600, 1.0f}, {0, 0, 1.0f}, {1600, 300, 2.0f}};
    // 640x480 and 1024x768 give the same ratio on both axes (1.25 and 0.78125). For 1600x300 the
    // expected 2.0 equals 600/300, not 800/1600, and a zero size falls back to 1.0.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(TImage::AutoScale(800, 600, c.w, c.h), c.scale) << c.w << "x" << c.h;
}

TEST_F(ImageWindow, OnlyAnOpaqueImageCoversItsLayer) {
    TImage* opaque = Make("{image='images/rect300.png', w=320, h=240}");
    // Setting the texture again with alpha 1.0 marks the window opaque, so at full display size it
    // covers the screen's layer.
    opaque->SetImage(opaque->GetTexture(), 1.0f);
    opaque->SetSize(kWidth, kHeight);
    EXPECT_TRUE(screen->IsFullSizeChild(opaque));
    // An alpha image stays out of full-size handling even when sized to the whole display.
    TImage* clear = Make("{image='images/rect300.png', alpha=true}");
    clear->SetSize(kWidth, kHeight);
    EXPECT_FALSE(clear->HasFlag(kWindowFullSize));
    EXPECT_FALSE(screen->IsFullSizeChild(clear));
}

// The 2 x 2 texture (red, blue / green, white) at 20 times its size.
TEST_F(ImageWindow, DrawsFromItsTopLeftCornerMirroredOrTurned) {
    const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255}, white{255, 255, 255, 255};
    const struct {
        const char* options;
        Rgba topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {"", red, blue, green, white},
        {"hflip=true", blue, red, white, green},
        {"vflip=true", green, white, red, blue},
        {"rotate=true", green, red, white, blue},  // a quarter turn clockwise
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        TImage* image = Make(std::string("{image='images/quad.png', scale=20, x=100, y=100, ") + c.options + "}");
        // The 2x2 texture at scale 20 is 40x40 at (100,100), so each texel covers one 20-pixel
        // quadrant.
        ASSERT_EQ(image->GetRect(), TRect(100, 100, 140, 140));
        DrawPass();
        // Samples lie 5 pixels inside each quadrant, away from the edges where neighbouring
        // colours could blend.
        EXPECT_TRUE(Near(Presented(105, 105), c.topLeft));
        EXPECT_TRUE(Near(Presented(135, 105), c.topRight));
        EXPECT_TRUE(Near(Presented(105, 135), c.bottomLeft));
        EXPECT_TRUE(Near(Presented(135, 135), c.bottomRight));
        // The window is removed and destroyed so that the next case draws alone.
        screen->RemoveChild(image);
        manager->DestroyWindow(image);
    }
}

}  // namespace
