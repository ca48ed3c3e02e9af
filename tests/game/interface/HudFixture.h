#pragma once
// A garden for the interface's tests: a platform with its window manager
// and script (no display), the garden's shared state, a scripted garden
// clock, and a garden window that a fake shell garden link hands out. The
// window tree can be filled from tests/data/interface/hud-widgets.txt (every
// HUD widget with its kind). The HUD controller the test builds is torn
// down at the end.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TStringTable.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TText.h"
#include "game/interface/hud/CGUIActionManager.h"
#include "game/shell/TGardenLink.h"
#include "game/world/items/ItemCatalogue.h"
#include "game/world/items/ItemCataloguePrices.h"
#include "game/world/screen/CGameWindowState.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/game/world/fakes/ScriptedGardenTime.h"

namespace interfacetest {

// The shell's view of a garden: only the window matters here.
class FakeGarden final : public TGardenLink {
public:
    TWindow* GetWindow() override { return window; }
    bool IsPaused() override { return false; }
    bool IsComicRunning() override { return false; }
    bool IsTutorialRunning() override { return false; }
    void SetAutosave(bool) override {}
    bool SaveGame() override { return true; }
    TString TakeNotice() override { return TString(); }
    void ClearAll() override {}
    void SetLastMousePosition(int32_t, int32_t) override {}
    TWindow* window = nullptr;
};

// One widget of the HUD list.
struct WidgetLine {
    std::string group, kind, name;
};

inline std::vector<WidgetLine> ReadWidgetList() {
    std::vector<WidgetLine> lines;
    std::ifstream in(testharness::DataDir() + "/interface/hud-widgets.txt");
    std::string text;
    while (std::getline(in, text)) {
        if (text.empty() || text[0] == '#') continue;
        std::istringstream fields(text);
        WidgetLine line;
        fields >> line.group >> line.kind >> line.name;
        lines.push_back(line);
    }
    return lines;
}

inline TWindow* MakeWidget(const std::string& kind, const std::string& name) {
    TWindow* window = nullptr;
    if (kind == "Button")
        window = new TButton;
    else if (kind == "Image")
        window = new TImage;
    else if (kind == "Text")
        window = new TText;
    else
        window = new TWindow;
    window->SetName(name.c_str());
    window->SetFlags(kWindowShown);
    return window;
}

class HudFixture : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        time.Install();
        garden = std::make_unique<CGameWindowState>();
        root = new TWindow;
        root->SetName("GameWindow");
        screen->AddChild(root, true);
        link.window = root;
        TGardenLink::Set(&link);
    }
    void TearDown() override {
        CGUIActionManager::Shutdown();
        CShopPrices::Get().Reset();
        TGardenLink::Set(nullptr);
        garden.reset();
        UiFixture::TearDown();
    }

    // Loads the shipped string table and lets the window manager find the
    // shipped scripts named (without folder or extension).
    void UseShippedScripts(std::initializer_list<const char*> names) {
        const std::string assets = testharness::DataDir() + "/../../assets/";
        GetFileAliasMap()["strings.xml"] = (assets + "strings.xml").c_str();
        ASSERT_TRUE(platform->GetStringTable()->Load("strings.xml"));
        for (const char* name : names) {
            const std::string file = std::string("scripts/") + name + ".lua";
            GetFileAliasMap()[("assets/" + file).c_str()] = (assets + file).c_str();
        }
    }

    // A group window of the garden window (made on first use).
    TWindow* Group(const std::string& name) {
        if (TWindow* found = root->FindChild(name.c_str(), 1); found && found != root) return found;
        TWindow* group = new TWindow;
        group->SetName(name.c_str());
        root->AddChild(group, true);
        return group;
    }
    TWindow* Add(const std::string& group, const std::string& kind, const std::string& name) {
        TWindow* widget = MakeWidget(kind, name);
        Group(group)->AddChild(widget, true);
        InitText(widget);
        return widget;
    }
    // A text widget gets its layout (as its creation table would give it),
    // keeping its name.
    void InitText(TWindow* widget) {
        if (widget->IsKindOf(TText::ClassId()))
            widget->Init(
                Style("{name = '" + std::string(widget->GetName().CStr()) + "', w = 200, h = 20, label = ''}"));
    }
    // Every HUD widget of the list, except those the filter refuses.
    template <class Filter>
    void BuildHud(Filter keep) {
        for (const WidgetLine& line : ReadWidgetList())
            if (keep(line)) Add(line.group, line.kind, line.name);
    }
    void BuildHud() {
        BuildHud([](const WidgetLine&) { return true; });
    }
    TWindow* Widget(const std::string& group, const std::string& name) {
        TWindow* g = root->FindChild(group.c_str(), -1);
        return g ? g->FindChild(name.c_str(), -1) : nullptr;
    }

    // Runs a window script in a modal layer of its own, as DoModal does
    // without waiting; a Lua error fails the test. The layer, or null.
    TWindow* OpenScript(const char* scriptName) {
        lua_State* L = script->GetState();
        const std::string text = std::string("PushModal('") + scriptName + "'); ReadFile('" + scriptName + "')";
        if (lua_dostring(L, text.c_str()) != 0) {
            ADD_FAILURE() << scriptName << ": " << testharness::ReadFile(GetLogPath().CStr());
            lua_settop(L, 0);
        }
        return manager->GetTopModal();
    }
    // The texts of the tree that show the missing-label mark, by their
    // parent's name.
    static void MissingLabels(TWindow* w, std::vector<std::string>* out) {
        if (w->IsKindOf(TText::ClassId()) && std::string(static_cast<TText*>(w)->GetText().CStr()) == "#####")
            out->push_back(w->GetParent() ? w->GetParent()->GetName().CStr() : "");
        for (TWindow* child : w->GetChildren()) MissingLabels(child, out);
    }

    worldtest::ScriptedGardenTime time;
    std::unique_ptr<CGameWindowState> garden;
    FakeGarden link;
    TWindow* root = nullptr;
};

}  // namespace interfacetest
