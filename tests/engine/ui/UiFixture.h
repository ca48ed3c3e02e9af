#pragma once
// A platform (window manager and main window script, no display) with a
// 640 x 480 root screen installed, engine time driven by hand, and probe
// windows that record what reaches them in one shared trace.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/TClock.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TSettings.h"
#include "engine/media/TRenderer.h"
#include "engine/script/TLuaObject.h"
#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lua.h"
#include "engine/ui/TMessage.h"
#include "engine/ui/TModalWindow.h"
#include "engine/ui/TWindow.h"
#include "engine/ui/TWindowManager.h"
#include "engine/ui/TWindowScript.h"
#include "engine/ui/TWindowStyle.h"
#include "tests/harness/TestHarness.h"

namespace uitest {

inline uint32_t gNow = 0;
inline uint32_t FakeNow() { return gNow; }

inline std::vector<std::string> gTrace;

// A window that records its calls as "tag:what" and answers as told.
class Probe : public TWindow {
public:
    explicit Probe(std::string tag) : mTag(std::move(tag)) { SetName(mTag.c_str()); }

    bool OnMouseDown(TPoint p) override { return Note("down", p, mTakesPointer); }
    bool OnMouseUp(TPoint p) override { return Note("up", p, mTakesPointer); }
    bool OnMouseMove(TPoint p) override { return Note("move", p, mTakesPointer); }
    bool OnMouseLeave() override {
        gTrace.push_back(mTag + ":leave");
        if (mLeaveUnhovers) TWindowManager::Get()->RemoveHoverWindow(this);
        return false;
    }
    bool OnKeyDown(uint8_t key, uint32_t) override {
        gTrace.push_back(mTag + ":key:" + std::string(1, char(key)));
        return mTakesKeys;
    }
    bool OnChar(uint8_t c) override {
        gTrace.push_back(mTag + ":char:" + std::to_string(c));
        return mTakesKeys;
    }
    bool OnMessage(TMessage* m) override {
        gTrace.push_back(mTag + ":msg:" + std::to_string(m->mType) + ":" + m->mName.CStr());
        return mTakesMessages;
    }
    void OnSetFocus(TWindow*) override { gTrace.push_back(mTag + ":focus"); }
    void OnModalPopped() override { gTrace.push_back(mTag + ":popped"); }
    void Draw() override { gTrace.push_back(mTag + ":draw"); }
    bool Update() override {
        ++mUpdates;
        return true;
    }
    ~Probe() override {
        if (mDeleted) *mDeleted = true;
    }

    std::string mTag;
    bool mTakesPointer = false;
    bool mTakesKeys = false;
    bool mTakesMessages = false;
    bool mLeaveUnhovers = false;
    int mUpdates = 0;
    bool* mDeleted = nullptr;

private:
    bool Note(const char* what, TPoint p, bool result) {
        gTrace.push_back(mTag + ":" + what + "@" + std::to_string(p.x) + "," + std::to_string(p.y));
        return result;
    }
};

// A modal layer that records like a probe.
class ModalProbe : public TModalWindow {
public:
    explicit ModalProbe(std::string tag) : mTag(std::move(tag)) { SetName(mTag.c_str()); }
    bool OnMessage(TMessage* m) override {
        gTrace.push_back(mTag + ":msg:" + std::to_string(m->mType) + ":" + m->mName.CStr());
        return TModalWindow::OnMessage(m);
    }
    void Draw() override { gTrace.push_back(mTag + ":draw"); }
    std::string mTag;
};

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        InitLog(testharness::TestDir().c_str());
        gTrace.clear();
        gNow = 1000;
        // A hot key pressed without the character that follows it leaves
        // the process-wide swallow flag set for whatever types next.
        TWindow::sSwallowNextChar = false;
        SetEngineTimeSource(&FakeNow);
        platform = new TPlatform(CreatePlatformImpl(nullptr, nullptr, "", 1, true));
        manager = new TWindowManager;
        script = new TWindowScript();
        manager->SetScript(script);
        screen = new TScreen;
        manager->SetRootWindow(screen);
        screen->SetSize(640, 480);
    }

    void TearDown() override {
        styles.clear();
        tables.clear();
        delete manager;
        // The window manager asks for the renderer (and so makes it, with a
        // display back end of its own) when the root window is set.
        TRenderer::Destroy();
        delete platform;
        SetEngineTimeSource(nullptr);
        ClearSettings();
        TWindow::sSwallowNextChar = false;
    }

    // A probe added to the parent at the rectangle.
    template <class T = Probe>
    T* Add(TWindow* parent, const char* tag, TRect r) {
        T* w = new T(tag);
        parent->AddChild(w, true);
        w->MoveTo(r.left, r.top);
        w->SetSize(r.right - r.left, r.bottom - r.top);
        return w;
    }

    // A creation table made from Lua text (a table constructor); the
    // fixture keeps the handle alive until the test ends.
    TWindowStyle* Style(const std::string& constructor) {
        lua_State* L = script->GetState();
        const int top = lua_gettop(L);
        EXPECT_EQ(lua_dostring(L, ("return " + constructor).c_str()), 0) << constructor;
        EXPECT_EQ(lua_gettop(L), top + 1);
        tables.emplace_back(new TLuaTable(L));
        styles.emplace_back(new TWindowStyle(tables.back().get()));
        return styles.back().get();
    }

    void Lua(const std::string& text) { ASSERT_EQ(lua_dostring(script->GetState(), text.c_str()), 0) << text; }

    void Send(int type, int x, int y, int code = 0, uint32_t modifiers = 0) {
        TEvent e{type, code, x, y, modifiers};
        manager->HandleEvent(&e);
    }

    // Names of the queued messages as "type:name", in order.
    std::vector<std::string> Queued() const {
        std::vector<std::string> out;
        for (TMessage* m : manager->GetMessageQueue()) out.push_back(std::to_string(m->mType) + ":" + m->mName.CStr());
        return out;
    }

    bool LogHas(const char* text) const {
        return testharness::ReadFile(GetLogPath().CStr()).find(text) != std::string::npos;
    }

    // The trace so far, emptied.
    std::vector<std::string> Trace() {
        std::vector<std::string> out;
        out.swap(gTrace);
        return out;
    }

    TPlatform* platform = nullptr;
    TWindowManager* manager = nullptr;
    TWindowScript* script = nullptr;
    TScreen* screen = nullptr;
    std::vector<std::unique_ptr<TWindowStyle>> styles;
    std::vector<std::unique_ptr<TLuaTable>> tables;
};

}  // namespace uitest
