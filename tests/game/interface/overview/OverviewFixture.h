#pragma once
// An open overview screen for the tests: the garden fixture, plus a window
// of the class under test pushed as the top modal window and filled from a
// widget list of tests/data/interface ("group kind name"; group "-" is the
// window itself). Group windows are made on first use.
#include <fstream>
#include <sstream>
#include <string>

#include "engine/ui/TWindowManager.h"
#include "game/world/stats/CStatistics.h"
#include "tests/game/interface/HudFixture.h"

namespace overviewtest {

class OverviewFixture : public interfacetest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        CStatistics::Instance().Reset();
    }
    void TearDown() override {
        if (mPushed) TWindowManager::Get()->PopModal();
        CStatistics::Instance().Reset();
        HudFixture::TearDown();
    }

    // Takes the window, adds it to the screen and makes it the top modal.
    template <class W>
    W* Open(W* window) {
        window->SetName("Overview");
        window->SetFlags(kWindowShown);
        window->SetSize(800, 600);
        // The modal below (the screen's) takes the window as its child.
        if (!TWindowManager::Get()->GetTopModal()) screen->AddChild(window, true);
        TWindowManager::Get()->PushModal(window);
        mPushed = window;
        return window;
    }
    TWindow* GroupIn(TWindow* window, const std::string& name) {
        if (name == "-") return window;
        if (TWindow* found = window->FindChild(name.c_str(), -1); found && found != window) return found;
        TWindow* group = new TWindow;
        group->SetName(name.c_str());
        group->SetFlags(kWindowShown);
        window->AddChild(group, true);
        group->SetSize(800, 600);
        return group;
    }
    // Every widget of the list whose name the filter keeps; a name the
    // `kinds` override lists gets that kind instead.
    template <class Keep>
    void Fill(TWindow* window, const std::string& list, Keep keep) {
        std::ifstream in(testharness::DataDir() + "/interface/" + list);
        std::string text;
        while (std::getline(in, text)) {
            if (text.empty() || text[0] == '#') continue;
            std::istringstream fields(text);
            std::string group, kind, name;
            fields >> group >> kind >> name;
            if (!keep(name, kind)) continue;
            TWindow* widget = interfacetest::MakeWidget(kind, name);
            GroupIn(window, group)->AddChild(widget, true);
            Place(widget, name);
        }
    }
    void Fill(TWindow* window, const std::string& list) {
        Fill(window, list, [](const std::string&, std::string&) { return true; });
    }
    // A text gets its layout, which names the window anew: the name is put back.
    void Place(TWindow* widget, const std::string& name) {
        InitText(widget);
        widget->SetName(name.c_str());
    }
    static bool Shown(TWindow* w) { return w && w->HasFlag(kWindowShown); }
    static std::string TextOf(TWindow* w);

    TWindow* mPushed = nullptr;
};

inline std::string OverviewFixture::TextOf(TWindow* w) {
    return w && w->IsKindOf(TText::ClassId()) ? static_cast<TText*>(w)->GetText().CStr() : "";
}

}  // namespace overviewtest
