#pragma once
// A garden screen for the screen's tests: the shell's platform, window
// manager and root screen; the recording fakes of the four links (and a
// shared call log); the shop's prices, set back at the end; a gardener the fakes make; the
// children the garden's window script gives the screen (tutorial window
// with its text and buttons, tooltip, drag and trash buttons); Init run.
// The game clock is the test's: the frame timer's scale is 0, and Clock()
// sets the total the next tick starts from. DrawnPixel reads a drawn
// frame back; GiveFullCan puts a full watering can in the gardener's hand.
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/media/TPlatformData.h"
#include "engine/media/TRenderer.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TText.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CItemTool.h"
#include "game/world/items/ItemCataloguePrices.h"
#include "game/world/screen/CGameWindow.h"
#include "platform/directx/DxTest.h"
#include "tests/game/shell/ShellFixture.h"
#include "tests/game/world/fakes/FakeLinks.h"
#include "tests/game/world/fakes/GrownElm.h"
#include "tests/harness/TestHarness.h"

namespace worldtest {

// The gardener the fake gardener link makes; its deletion is logged.
class ScreenGardener : public CGardenerBase {
public:
    explicit ScreenGardener(CallLog* log) : mLog(log) {}
    ~ScreenGardener() override { mLog->Note("Gardener deleted"); }

private:
    CallLog* mLog;
};

// The visitor fake keeping the garden's total wish by the link's rule:
// placing adds the attractiveness, removing withdraws it, never below 0.
class WishVisitorLink : public FakeVisitorLink {
public:
    void UpdateTotalWish(CItem* item, bool placed) override {
        FakeVisitorLink::UpdateTotalWish(item, placed);
        totalWish += placed ? item->attractiveness : -item->attractiveness;
        if (totalWish < 0) totalWish = 0;
    }
    int32_t totalWish = 0;
};

class GameWindowFixture : public shelltest::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        for (CallLog* fake : std::initializer_list<CallLog*>{&gardenerLink, &visitors, &animals, &hud})
            fake->shared = &log;
        gardenerLink.Install();
        visitors.Install();
        animals.Install();
        hud.Install();
        animals.makeAnimals = true;
        gardenerLink.player = new ScreenGardener(&log);
        window = OpenScreen();
    }
    void TearDown() override {
        CloseScreen(window);
        window = nullptr;
        CShopPrices::Get().Reset();
        ShellFixture::TearDown();
    }

    // A new screen in the root screen, with its script's children, Init run;
    // with a save file name, Init loads the garden from that file.
    CGameWindow* OpenScreen(const char* saveFile = nullptr) {
        auto* w = static_cast<CGameWindow*>(CGameWindow::Create());
        if (saveFile) w->saveFileName = saveFile;
        screen->AddChild(w, true);
        w->SetSize(800, 600);
        TWindow* tutorial = Add(w, static_cast<TWindow*>(TWindow::Create()), "TutorialWindow");
        Add(tutorial, static_cast<TWindow*>(TText::Create()), "TutorialText");
        for (const char* name : {"yes", "no", "back"}) Add(tutorial, static_cast<TWindow*>(TButton::Create()), name);
        TWindow* tooltip = Add(w, static_cast<TWindow*>(TWindow::Create()), "ToolTip");
        Add(tooltip, static_cast<TWindow*>(TText::Create()), "ToolTipText");
        for (const char* name : {"DragButton", "TrashButton"}) {
            auto* button = static_cast<TButton*>(TButton::Create());
            button->SetType(TButton::kToggle);
            Add(w, button, name);
        }
        w->Init();
        w->GetFrameTimer().mScale = 0.0f;
        return w;
    }
    void CloseScreen(CGameWindow* w) {
        if (!w) return;
        screen->RemoveChild(w);
        delete w;
    }
    static TWindow* Add(TWindow* parent, TWindow* child, const char* name) {
        child->SetName(name);
        parent->AddChild(child, true);
        return child;
    }
    TButton* Button(const char* name) { return static_cast<TButton*>(window->FindChild(name, -1)); }

    // The build's pictures of the named animations ("anim/<name>") in the
    // test's assets, and an 800 x 600 display the renderer draws frames on;
    // false, with nothing done, when the build's art lacks one of them.
    bool UseBuiltArt(std::initializer_list<const char*> animations) {
        namespace fs = std::filesystem;
        const fs::path built = fs::path(testharness::BinDir()) / "assets" / "anim";
        for (const char* file : animations)
            if (!fs::exists(built / (std::string(file) + ".xml"))) return false;
        fs::create_directories(mAssets + "anim");
        for (const char* file : animations)
            for (const char* kind : {".xml", ".png"}) {
                const std::string name = std::string(file) + kind;
                fs::copy_file(built / name, mAssets + "anim/" + name, fs::copy_options::overwrite_existing);
                GetFileAliasMap()[("anim/" + name).c_str()] = (mAssets + "anim/" + name).c_str();
            }
        dx::test::SetDisplayModes({{1024, 768, 32}, {800, 600, 32}});
        platform->CreateMainWindow();
        TRenderer::Get();
        TPlatformData::Get()->SetDisplay(800, 600, false, false, false, false);
        return true;
    }

    // The colour (0xRRGGBB) the garden's next presented frame shows at a
    // point of the window, drawn under the window's clip as the window
    // manager draws it; false when no frame was presented there.
    bool DrawnPixel(const TPoint& at, uint32_t* rgb) {
        if (at.x < 0 || at.y < 0) return false;
        const worldtest::Rgb c = worldtest::DrawnPixel(*window, at);
        if (c.r < 0) return false;
        *rgb = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
        return true;
    }
    // The gardener holds a full watering can (the shipped can's 15
    // measures; the test deletes it), and the hover mark shows.
    CItemTool* GiveFullCan() {
        auto* can = new CItemTool(CItemTool::kWateringCan, 0);
        can->quantity = can->capacity = 15;
        can->state = CItemTool::kFull;
        gardenerLink.carried = can;
        hud.pointer.hoverMarkerVisible = true;
        return can;
    }

    // The game clock the next tick starts from.
    void Clock(int32_t ms) { window->GetFrameTimer().mTotal = uint32_t(ms); }
    void Tick() { window->Update(); }

    CallLog log;
    FakeGardenerLink gardenerLink;
    WishVisitorLink visitors;
    FakeAnimalLink animals;
    FakeHudLink hud;
    CGameWindow* window = nullptr;
};

}  // namespace worldtest
