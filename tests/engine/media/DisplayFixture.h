/*
 * Gives each media test a headless platform with a shown main window, data folders inside the
 * test's own folder and a TPlatformData back end. BackEndHandler forwards the platform's display
 * questions to TPlatformData::Get(). WindowManagerProbe keeps what the display tells the window
 * manager in plain fields, so tests can set or read them. SetUp installs the probe before the
 * platform is built and the handler only once the back end exists. TearDown removes them in
 * reverse order.
 */
#pragma once
// A platform with its main window and the display back end on it, headless.
// The log goes to the test's folder so that tests can look for its lines.
#include <gtest/gtest.h>

#include "engine/foundation/TDisplayHandler.h"
#include "engine/foundation/TEngineLinks.h"
#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TSettings.h"
#include "engine/media/TDXContext.h"
#include "engine/media/TPlatformData.h"
#include "engine/media/TTexture.h"
#include "platform/directx/DxTest.h"
#include "platform/win32/Win32Messages.h"
#include "tests/harness/TestHarness.h"

namespace mediatest {

// What the platform asks of the display; answers from the back end.
class BackEndHandler : public TDisplayHandler {
public:
    bool IsDeviceReady() override { return TPlatformData::Get()->IsDeviceReady(); }
    void Restore() override { TPlatformData::Get()->Restore(); }
    void ResetWorkingCount() override { TPlatformData::Get()->ResetWorkingCount(); }
    // Success is read afterwards from the back end's mCreated flag. Fullscreen and hosted pass
    // through, and the two extra arguments are always false here.
    bool SetDisplay(int w, int h, bool full, bool hosted) override {
        TPlatformData::Get()->SetDisplay(w, h, full, false, false, hosted);
        return TPlatformData::Get()->GetState()->mCreated;
    }
    bool IsFullScreen() override { return TPlatformData::Get()->IsFullScreen(); }
    bool SetFullScreen(bool full) override { return TPlatformData::Get()->SetFullScreen(full); }
    int GetWidth() override { return 0; }
    int GetHeight() override { return 0; }
    void GetViewportSize(int* w, int* h) override {
        const TRect v = TPlatformData::Get()->GetViewport();
        *w = v.right - v.left;
        *h = v.bottom - v.top;
    }
    void CalibrateTexelOffset() override {}
    void OnFirstDisplay() override {}
    void ReadDesktopMode() override { TPlatformData::Get()->UpdateDesktopMode(); }
    void OnOutOfVideoMemory() override { TPlatformData::Get()->OutOfVideoMemory(); }
    void ToggleStatistics() override {}
    void MapMousePoint(int*, int*) override {}
    void GetMousePosition(int*, int*) override {}
    void EraseMouseImage() override {}
    bool RefreshCursor() override { return false; }
    void SetMouseTexture(std::shared_ptr<TAsset>, int, int, int) override {}
    void SetHardwareCursor(bool) override {}
    std::shared_ptr<TAsset> LoadTexture(TString) override { return nullptr; }
};

// The window manager as the display sees it: counts the repaints asked for.
class WindowManagerProbe : public TWindowManagerHooks {
public:
    // This only sets redrawNeeded, and nothing here clears it, so a test that expects a later
    // repaint must reset the flag first.
    void Invalidate() override { redrawNeeded = true; }
    bool IsMoviePlaying() override { return moviePlaying; }
    bool IsMovieInput() override { return movieInput; }
    bool IsInDrawPass() override { return inDrawPass; }
    void SetMoviePlaying(bool playing) override { moviePlaying = playing; }
    void SetMovieInput(bool input) override { movieInput = input; }
    // Reports nothing until a test sets rootFill. Then it copies rootRect and all four colour
    // floats into the caller's storage.
    bool GetRootFill(TRect* rect, float colour[4]) override {
        if (!rootFill) return false;
        *rect = rootRect;
        for (int i = 0; i < 4; ++i) colour[i] = rootColour[i];
        return true;
    }
    void OnCloseRequested() override {}
    bool redrawNeeded = false;
    bool movieInput = false;
    bool rootFill = false;
    TRect rootRect{};
    float rootColour[4] = {0, 0, 0, 1};
    bool moviePlaying = false;
    bool inDrawPass = false;
};

class DisplayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        InitLog(testharness::TestDir().c_str());
        dx::test::SetDisplayModes({{640, 480, 16}, {640, 480, 32}, {320, 240, 16}, {320, 240, 32}});
        // The probe is installed before the platform exists and removed only after it is deleted,
        // so every window-manager call during the platform's life reaches it.
        TWindowManagerHooks::Set(&windowManager);
        impl = new TPlatformImpl(nullptr, "--multiple", 1, true);
        platform = new TPlatform(impl);
        impl->CreateMainWindow();
        // A fatal failure in SetUp skips the test body, but TearDown still runs with data still
        // null, and deleting a null pointer there does nothing.
        ASSERT_TRUE(win::IsWindow(impl->GetWindow()));
        // Data files of the test stay in its own folder.
        const std::string dir = testharness::TestDir();
        for (const char* sub : {"/user/.keep", "/common/.keep", "/desktop/.keep"})
            ASSERT_TRUE(testharness::WriteFile(dir + sub, ""));
        SetDataFolders((dir + "/user").c_str(), (dir + "/common").c_str(), (dir + "/desktop").c_str());
        win::ShowWindow(impl->GetWindow(), win::SW_SHOW);
        win::SetForegroundWindow(impl->GetWindow());
        data = new TPlatformData();
        TDisplayHandler::Set(&handler);
    }

    void TearDown() override {
        // Handler first, then back end, then platform: the reverse of SetUp, so no forwarded call
        // can reach a deleted back end.
        TDisplayHandler::Set(nullptr);
        delete data;
        delete platform;
        TWindowManagerHooks::Set(nullptr);
        // Registering a window class whose name is still registered fails, so the class is removed
        // for the next test's main window.
        win::UnregisterClassA(GetWindowClassName().CStr(), nullptr);
        win::MSG m;
        // At most 100 leftover messages are removed, so none reach the next test and a message
        // that keeps reposting cannot loop forever.
        for (int i = 0; i < 100 && win::PeekMessageW(&m, nullptr, 0, 0, win::PM_REMOVE); ++i) {
        }
        dx::test::Reset();
        ClearSettings();
    }

    TDXContext* Context() { return data->GetContext(); }
    TDisplayState* State() { return data->GetState(); }

    bool LogHas(const char* text) { return testharness::ReadFile(GetLogPath().CStr()).find(text) != std::string::npos; }
    size_t LogCount(const char* text) {
        const std::string log = testharness::ReadFile(GetLogPath().CStr());
        size_t n = 0;
        // The next search starts one character past the last match, so overlapping matches count:
        // "aa" in "aaa" counts 2.
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    }

    TPlatformImpl* impl = nullptr;
    TPlatform* platform = nullptr;
    TPlatformData* data = nullptr;
    BackEndHandler handler;
    WindowManagerProbe windowManager;
};

}  // namespace mediatest
