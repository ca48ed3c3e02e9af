// The game window base: the gesture timeline of its input handler, the
// right button, the sprite list with its nesting stack and sprite scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/media/TSprite.h"
#include "game/shell/QuelSprite.h"
#include "game/shell/QuelWindow.h"
#include "tests/engine/ui/UiFixture.h"

using uitest::gNow;
using uitest::UiFixture;

namespace {

// A window that records its gesture callbacks as "name@x,y".
class GestureWindow : public Quel::Window {
public:
    // Each gesture callback records itself through Note, so a timeline can check the whole call
    // order and the point each callback got; a drag to (7, 8) is recorded as "drag@7,8".
    bool OnClick(const TPoint& p) override { return Note("click", p); }
    bool OnHold(const TPoint& p) override { return Note("hold", p); }
    bool OnDrag(const TPoint& p) override { return Note("drag", p); }
    bool OnPress(const TPoint& p) override { return Note("press", p); }
    bool OnRelease(const TPoint& p) override { return Note("release", p); }
    bool OnHover(const TPoint& p) override { return Note("hover", p); }
    bool OnCancelPress(const TPoint& p) override { return Note("cancel", p); }
    // The right-button callbacks record like the others but return mRightResult, so a test can
    // check that OnMouseButton passes their answer back.
    bool OnRightDown(const TPoint& p) override {
        Note("rdown", p);
        return mRightResult;
    }
    bool OnRightUp(const TPoint& p) override {
        Note("rup", p);
        return mRightResult;
    }
    // Counts each call before passing it to the base. In SpriteScriptsNestAddedSprites, five
    // AddSprite calls run before the error (sky, cloud, sun, the empty table, hill), and the
    // expected count of 5 shows that AddAnimatedSprite does not come through here.
    void AddSprite(TLuaTable* table) override {
        ++mAdds;
        Quel::Window::AddSprite(table);
    }

    // Returns the recorded calls and leaves the record empty, so each check sees only what
    // happened since the last Take.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(mCalls);
        return out;
    }
    bool mRightResult = false;
    int mAdds = 0;

private:
    bool Note(const char* what, const TPoint& p) {
        mCalls.push_back(std::string(what) + "@" + std::to_string(p.x) + "," + std::to_string(p.y));
        return true;  // ignored by the handler except for the right button
    }
    std::vector<std::string> mCalls;
};

// Each test gets a 200 x 100 GestureWindow made with new and given to the fixture's screen; the
// fixture keeps only a raw pointer and never deletes it.
class QuelWindowTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        window = new GestureWindow;
        screen->AddChild(window, true);
        window->SetSize(200, 100);
    }

    GestureWindow* window = nullptr;
};

// One input step: at time t, an event of the kind at (x, y).
struct Step {
    // The time in milliseconds, written to gNow before the event is sent.
    uint32_t t;
    char kind;  // d down, u up, m move, h hover, c cancel
    // Default point, so most steps leave out the coordinates.
    int x = 5, y = 6;
};

// One scenario: a name for the trace, the input steps, and the exact callbacks expected in order.
struct Timeline {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> calls;
};

// The edges being checked: a release 400 ms after the press clicks and one at 401 ms does not; a
// hover 399 ms after the press does nothing, one at 400 ms holds, and later hovers do not hold
// again.
TEST_F(QuelWindowTest, GestureTimelines) {
    const std::vector<Timeline> cases = {
        {"release at +400 clicks", {{5000, 'd'}, {5400, 'u'}}, {"press@5,6", "release@5,6", "click@5,6"}},
        {"release at +401 does not", {{5000, 'd'}, {5401, 'u'}}, {"press@5,6", "release@5,6"}},
        {"hover at +399 is nothing, +400 a hold, once",
         {{5000, 'd'}, {5399, 'h'}, {5400, 'h'}, {5401, 'h'}, {5420, 'u'}},
         {"press@5,6", "hold@5,6", "release@5,6"}},
        {"every move with the button down drags",
         {{5000, 'd'}, {5001, 'm', 7, 8}, {5002, 'm', 9, 9}, {5010, 'u'}},
         {"press@5,6", "drag@7,8", "drag@9,9", "release@5,6"}},
        {"a second press within 1 ms gives no click",
         {{5000, 'd'}, {5000, 'u'}, {5001, 'd'}, {5050, 'u'}},
         {"press@5,6", "release@5,6", "click@5,6", "press@5,6", "release@5,6"}},
        {"a second press within 1 ms at another point clicks (two clicks polled together)",
         {{5000, 'd'}, {5000, 'u'}, {5000, 'm', 9, 9}, {5000, 'd', 9, 9}, {5000, 'u', 9, 9}},
         {"press@5,6", "release@5,6", "click@5,6", "hover@9,9", "press@9,9", "release@9,9", "click@9,9"}},
        {"a press 2 ms later clicks again",
         {{5000, 'd'}, {5000, 'u'}, {5002, 'd'}, {5050, 'u'}},
         {"press@5,6", "release@5,6", "click@5,6", "press@5,6", "release@5,6", "click@5,6"}},
        {"a hover move drops an older press",
         {{5000, 'd'}, {5000, 'u'}, {5001, 'm'}, {5002, 'u'}},
         {"press@5,6", "release@5,6", "click@5,6", "hover@5,6", "release@5,6"}},
        {"a hover move in the press's millisecond keeps it",
         {{5000, 'd'}, {5000, 'u'}, {5000, 'm'}, {5002, 'u'}},
         {"press@5,6", "release@5,6", "click@5,6", "hover@5,6", "release@5,6", "click@5,6"}},
        {"a cancelled press gives no click",
         {{5000, 'd'}, {5100, 'c'}, {5200, 'u'}},
         {"press@5,6", "cancel@5,6", "release@5,6"}},
        {"a release lost elsewhere leaves the handler pressed",
         {{5000, 'd'}, {9000, 'm'}, {9001, 'h'}, {9010, 'u'}, {9020, 'm'}},
         {"press@5,6", "drag@5,6", "release@5,6", "hover@5,6"}},
        {"hover events without a press do nothing", {{5000, 'h'}, {6000, 'h'}}, {}},
    };
    for (const Timeline& c : cases) {
        SCOPED_TRACE(c.name);
        // Built on the stack and not attached to the screen, so no press or timing state carries
        // over between timelines, and the steps call its handlers directly.
        GestureWindow w;  // a fresh handler for every timeline
        for (const Step& s : c.steps) {
            gNow = s.t;
            const TPoint p{s.x, s.y};
            bool handled = false;
            switch (s.kind) {
                case 'd':
                    handled = w.OnMouseDown(p);
                    break;
                case 'u':
                    handled = w.OnMouseUp(p);
                    break;
                case 'm':
                    handled = w.OnMouseMove(p);
                    break;
                case 'h':
                    handled = w.OnMouseHover(p);
                    break;
                case 'c':
                    handled = w.CancelPress(p);
                    break;
            }
            // Every kind of event, even a hover with no press or a cancel, is expected to report
            // itself handled.
            EXPECT_TRUE(handled);
        }
        EXPECT_EQ(w.Take(), c.calls);
    }
}

// The window sits at (20, 10), so the screen point (25, 16) reaches the callbacks as (5, 6); press
// and release are 100 ms apart, which makes a click.
TEST_F(QuelWindowTest, EventsReachTheHandlerThroughTheWindowManager) {
    window->MoveTo(20, 10);
    gNow = 3000;
    Send(kEventMouseDown, 25, 16);
    gNow = 3100;
    Send(kEventMouseUp, 25, 16);
    EXPECT_EQ(window->Take(), (std::vector<std::string>{"press@5,6", "release@5,6", "click@5,6"}));
}

// A loaded machine reads a press, draws a slow frame, then reads the release:
// the click is judged by when the two happened (read time minus the event's
// age), not by when they were read.
TEST_F(QuelWindowTest, ClicksAreTimedByWhenTheirEventsHappened) {
    // Read times are when HandleEvent runs; ages are taken off them. First case: press at 3000 - 0
    // = 3000, release at 3600 - 550 = 3050, 50 ms apart. Third: 4500 - 500 = 4000 and 4510 - 120 =
    // 4390, 390 ms apart.
    struct Case {
        const char* name;
        uint32_t pressRead, pressAge, releaseRead, releaseAge;
        bool click;
    };
    const Case cases[] = {
        {"50 ms apart, read 600 ms apart: a click", 3000, 0, 3600, 550, true},
        {"450 ms apart, read 600 ms apart: none", 3000, 0, 3600, 150, false},
        {"a press read late, 390 ms before its release: a click", 4500, 500, 4510, 120, true},
    };
    window->MoveTo(20, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gNow = c.pressRead;
        // The event's last field is its age in milliseconds.
        TEvent press{kEventMouseDown, 0, 25, 16, 0, c.pressAge};
        manager->HandleEvent(&press);
        gNow = c.releaseRead;
        TEvent release{kEventMouseUp, 0, 25, 16, 0, c.releaseAge};
        manager->HandleEvent(&release);
        std::vector<std::string> calls{"press@5,6", "release@5,6"};
        if (c.click) calls.push_back("click@5,6");
        EXPECT_EQ(window->Take(), calls);
    }
}

// Code 1 reaches OnRightDown and code 0 reaches OnRightUp, each returning the callback's answer.
// Other codes, including negative and large ones, return false and call nothing.
TEST_F(QuelWindowTest, RightButtonAnswersItsCallbacksOtherButtonsBubble) {
    const TPoint p{1, 2};
    for (bool result : {false, true}) {
        window->mRightResult = result;
        EXPECT_EQ(window->OnMouseButton(p, 1), result);
        EXPECT_EQ(window->OnMouseButton(p, 0), result);
    }
    EXPECT_EQ(window->Take(), (std::vector<std::string>{"rdown@1,2", "rup@1,2", "rdown@1,2", "rup@1,2"}));
    for (int code : {2, 3, 4, -1, 120}) EXPECT_FALSE(window->OnMouseButton(p, code)) << code;
    EXPECT_TRUE(window->Take().empty());
}

// AddSprite nests each new sprite under the top of the nesting stack and pushes it there, and
// PopSprite pops it. The extra pops after "sun" are tolerated. The error stops the script, so
// "never" is not added.
TEST_F(QuelWindowTest, SpriteScriptsNestAddedSprites) {
    const std::string path = testharness::TestDir() + "/sprites.lua";
    ASSERT_TRUE(testharness::WriteFile(path, R"(
        AddSprite{name = "sky", texture = "none.png", x = 10, y = 20, layer = -2.7}
          AddSprite{name = "cloud", x = 3}
          PopSprite()
          AddSprite{name = "sun"}
        PopSprite()
        PopSprite()
        PopSprite()
        AddSprite{}
        PopSprite()
        AddAnimatedSprite{name = "sky", texture = "nothing"}
        PopSprite()
        AddSprite{name = "hill"}
        error("stops here")
        AddSprite{name = "never"}
    )"));
    window->RunSpriteScript(("::" + path).c_str());
    EXPECT_TRUE(LogHas("stops here"));
    EXPECT_EQ(window->mAdds, 5) << "the script calls the window's own operations";

    const std::vector<Quel::Sprite*>& sprites = window->GetSprites();
    // The top-level sprites are sky, the empty table, the animated sky and hill; cloud and sun sit
    // under sky.
    ASSERT_EQ(sprites.size(), 4u);
    Quel::Sprite* sky = sprites[0];
    EXPECT_EQ(sky->GetName(), TString("sky"));
    EXPECT_EQ(sky->GetPosition(), TVec2(10, 20));
    // A layer of -2.7 becomes -2.
    EXPECT_EQ(sky->GetEngineSprite()->GetLayer(), -2);
    ASSERT_EQ(sky->GetChildren().size(), 2u);
    EXPECT_EQ(sky->GetChildren()[0]->GetName(), TString("cloud"));
    EXPECT_EQ(sky->GetChildren()[1]->GetName(), TString("sun"));
    EXPECT_EQ(sky->GetEngineSprite()->GetChildren().size(), 2u);

    // The empty table: no name, at (0, 0), layer 0.
    EXPECT_EQ(sprites[1]->GetName(), TString(""));
    EXPECT_EQ(sprites[1]->GetPosition(), TVec2(0, 0));
    EXPECT_EQ(sprites[1]->GetEngineSprite()->GetLayer(), 0);
    // Even with a texture that does not load, AddAnimatedSprite adds an animated sprite.
    EXPECT_NE(dynamic_cast<Quel::AnimatedSprite*>(sprites[2]), nullptr);

    // The script left "hill" on the nesting stack: it parents the next sprite.
    EXPECT_EQ(window->GetNestingDepth(), 1u);
    // FindSprite searches only the top-level list and returns the first match by name.
    EXPECT_EQ(window->FindSprite("sky"), sky) << "the first of two with the same name";
    EXPECT_EQ(window->FindSprite("sun"), nullptr) << "children are not searched";
    EXPECT_EQ(window->FindSprite("never"), nullptr);
}

TEST_F(QuelWindowTest, DeletedSpritesParentNothing) {
    // A missing script adds nothing.
    window->RunSpriteScript("::/no/such/file.lua");
    EXPECT_TRUE(window->GetSprites().empty());
    const std::string path = testharness::TestDir() + "/one.lua";
    ASSERT_TRUE(testharness::WriteFile(path, "AddSprite{name = 'a'} AddSprite{name = 'b'}"));
    window->RunSpriteScript(("::" + path).c_str());
    // Nothing was popped, so "b" is nested under "a" and both stay on the stack.
    ASSERT_EQ(window->GetNestingDepth(), 2u);
    window->DeleteSprites();
    // DeleteSprites empties the nesting stack too, so the next run starts a fresh top level.
    EXPECT_EQ(window->GetNestingDepth(), 0u);
    window->RunSpriteScript(("::" + path).c_str());
    // A single top-level sprite means "b" went under the new "a", not under a deleted one.
    ASSERT_EQ(window->GetSprites().size(), 1u);
    EXPECT_EQ(window->GetSprites()[0]->GetName(), TString("a"));
    window->Draw();  // no renderer: nothing drawn, no harm
}

}  // namespace
