// The movie host: the path every caller takes on this platform (no control
// host), and, with a fake control in the stand-in, the version rule, the
// translation of movie texts, the window flags, input gating and Stop.
#include <string>

#include "engine/foundation/TStringTable.h"
#include "engine/media/TFlashHost.h"
#include "platform/atl/AtlHost.h"
#include "platform/win32/Win32Messages.h"
#include "tests/engine/media/DisplayFixture.h"

namespace {

using mediatest::DisplayFixture;

// Each test starts with no cached control host and a three-byte movie file. UseFakeControl decides
// whether a control exists at all, and TearDown removes any fake before the platform goes.
class FlashHostTest : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        // Forgetting the cached host makes this test try the library again. InitCount is read
        // after that, so Inits() counts only this test's start-ups.
        TFlashHost::ForgetControlHostForTesting();
        mInitsBefore = atl::test::InitCount();
        mMovie = testharness::TestDir() + "/intro.swf";
        ASSERT_TRUE(testharness::WriteFile(mMovie, "FWS"));
    }
    void TearDown() override {
        atl::test::InstallFakeHost(nullptr);
        DisplayFixture::TearDown();
    }
    // A fake control of the given Flash major version; "Playing" answers
    // `playing`, "GetVariable" answers `textvarnames`.
    void UseFakeControl(int major) {
        // Members other than the three named leave result untouched, and every call answers S_OK.
        mControl.handler = [this, major](const std::string& member, win::WORD, const std::vector<atl::VARIANT>& args,
                                         atl::VARIANT* result) -> atl::HRESULT {
            if (member == "FlashVersion") {
                result->vt = atl::VT_I4;
                // The major version sits in the high 16 bits: major 9 is sent as 9 << 16 = 589824.
                result->intVal = major << 16;
            } else if (member == "Playing") {
                result->vt = atl::VT_BOOL;
                // mPlaying is read when the member is asked, not when the fake is installed, so a
                // test can flip it after Play.
                result->intVal = mPlaying ? 1 : 0;
            } else if (member == "GetVariable" && !args.empty()) {
                result->vt = atl::VT_BSTR;
                // Each char is widened on its own, so the names must be plain ASCII.
                result->bstrVal = std::u16string(mTextVarNames.begin(), mTextVarNames.end());
            }
            return atl::S_OK;
        };
        atl::test::InstallFakeHost(&mControl);
    }
    void LoadStrings(const std::string& rows) {
        const std::string file = testharness::TestDir() + "/flashstrings.xml";
        ASSERT_TRUE(testharness::WriteFile(file, "<?xml version=\"1.0\"?>\n<Workbook><Worksheet><Table>\n" + rows +
                                                     "</Table></Worksheet></Workbook>\n"));
        ASSERT_TRUE(platform->GetStringTable()->Reload(("::" + file).c_str()));
    }
    // One row holds the label in its first cell and the text in its second.
    static std::string Row(const std::string& label, const std::string& text) {
        return "<Row><Cell><Data>" + label + "</Data></Cell><Cell><Data>" + text + "</Data></Cell></Row>\n";
    }
    bool Has(const std::string& call) {
        for (const std::string& c : mControl.calls)
            if (c == call) return true;
        return false;
    }

    // Host start-ups by this test.
    int Inits() const { return atl::test::InitCount() - mInitsBefore; }

    std::string mMovie;
    int mInitsBefore = 0;
    atl::test::FakeControl mControl;
    bool mPlaying = true;
    std::string mTextVarNames;
};

TEST_F(FlashHostTest, WithoutAControlHostNothingPlaysAndNothingIsLeft) {
    impl->ShowCursor(true);
    TFlashHost host(mMovie.c_str());
    EXPECT_FALSE(host.Play(false, false, true));
    EXPECT_EQ(win::GetWindow(impl->GetWindow(), win::GW_CHILD), nullptr);
    EXPECT_TRUE(impl->IsCursorShown()) << "the cursor comes back";
    EXPECT_FALSE(windowManager.moviePlaying);
    EXPECT_FALSE(windowManager.movieInput);
    // The library is tried once per run: a later fake is not picked up.
    UseFakeControl(9);
    TFlashHost again(mMovie.c_str());
    EXPECT_FALSE(again.Play(false, false, false));
    // Zero start-ups: the fake installed after the failed first try was never used.
    EXPECT_EQ(Inits(), 0);
    EXPECT_FALSE(again.IsPlaying());
    again.Stop();
}

// The cases show the minimum is the larger of the setting and 4, or of the setting and 6 when
// translating. Setting 8 refuses major 7; setting 3 still refuses major 3; with no setting,
// translation refuses 5 and takes 6.
TEST_F(FlashHostTest, MinimumFlashVersion) {
    struct Case {
        const char* setting;
        bool translate;
        int major;
        bool plays;
    } cases[] = {
        {"", false, 4, true},   {"", false, 3, false}, {"", true, 5, false},  {"", true, 6, true},
        {"8", false, 7, false}, {"8", true, 8, true},  {"3", false, 4, true}, {"3", false, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " " + std::to_string(c.major));
        SetSetting(Setting("flashmajorversion"), c.setting);
        UseFakeControl(c.major);
        TFlashHost host(mMovie.c_str());
        EXPECT_EQ(host.Play(false, c.translate, false), c.plays);
        EXPECT_EQ(win::GetWindow(impl->GetWindow(), win::GW_CHILD) != nullptr, c.plays)
            << "a refused movie leaves no windows";
        host.Stop();
    }
    // Eight hosts but one start-up: the started host is kept from one case to the next.
    EXPECT_EQ(Inits(), 1);
}

// Labels named in GetVariable's answer are set under their own names, FLASH_ labels lose that
// prefix, and other rows are left out.
TEST_F(FlashHostTest, TranslationSetsTheNamedAndFlashLabels) {
    LoadStrings(Row("title", "Garden") + Row("start", "Begin") + Row("FLASH_credits", "Thanks") +
                Row("plain", "nothing"));
    UseFakeControl(9);
    mTextVarNames = "title;start";  // the name after the last ";" is not taken
    {
        TFlashHost host(mMovie.c_str());
        ASSERT_TRUE(host.Play(false, true, false));
        EXPECT_TRUE(Has("put Movie=" + mMovie));
        EXPECT_TRUE(Has("put Loop=false"));
        EXPECT_TRUE(Has("call Stop()"));
        EXPECT_TRUE(Has("call SetVariable(title,Garden)"));
        EXPECT_FALSE(Has("call SetVariable(start,Begin)"));
        EXPECT_TRUE(Has("call SetVariable(credits,Thanks)"));
        EXPECT_FALSE(Has("call SetVariable(plain,nothing)"));
        // Play comes after the Stop and every SetVariable, so the texts are in place before the
        // movie runs.
        EXPECT_EQ(mControl.calls.back(), "call Play()");
    }
    mControl.calls.clear();
    // With the trailing ";" the last name, start, is taken too, and Play(true, ...) turns looping
    // on.
    mTextVarNames = "title;start;";
    TFlashHost host(mMovie.c_str());
    ASSERT_TRUE(host.Play(true, true, false));
    EXPECT_TRUE(Has("put Loop=true"));
    EXPECT_TRUE(Has("call SetVariable(start,Begin)"));
}

TEST_F(FlashHostTest, MissingMovieOrBrokenDisplayPlaysNothing) {
    UseFakeControl(9);
    TFlashHost missing((testharness::TestDir() + "/none.swf").c_str());
    EXPECT_FALSE(missing.Play(false, false, false));
    EXPECT_EQ(win::GetWindow(impl->GetWindow(), win::GW_CHILD), nullptr);
    // Cleared so the next check sees only what the broken-display host did.
    mControl.calls.clear();
    SetSetting(Setting("dxbroken"), "1");
    TFlashHost broken(mMovie.c_str());
    EXPECT_FALSE(broken.Play(false, false, false));
    EXPECT_TRUE(mControl.calls.empty()) << "a broken display creates nothing";
}

TEST_F(FlashHostTest, InputGoesToTheMovieWithoutRightClicks) {
    UseFakeControl(9);
    impl->ShowCursor(true);
    TFlashHost host(mMovie.c_str());
    ASSERT_TRUE(host.Play(false, false, true));
    EXPECT_TRUE(windowManager.moviePlaying);
    EXPECT_TRUE(windowManager.movieInput);
    EXPECT_FALSE(impl->IsCursorShown()) << "the engine cursor hides while the movie plays";
    win::HWND control = win::GetWindow(impl->GetWindow(), win::GW_CHILD);
    ASSERT_NE(control, nullptr);
    // The filter sits on the control's own child window, so that window's procedure and right
    // clicks are the ones checked.
    win::HWND inner = win::GetWindow(control, win::GW_CHILD);
    ASSERT_NE(inner, nullptr);
    // The filter answers right clicks itself and hands the rest on.
    EXPECT_NE(win::GetWindowLongPtrA(inner, win::GWLP_WNDPROC), reinterpret_cast<win::LONG_PTR>(&win::DefWindowProcA));
    EXPECT_EQ(win::SendMessageA(inner, win::WM_RBUTTONDOWN, 0, 0), 0);
    EXPECT_TRUE(host.IsPlaying());
    // IsPlaying asks the control each time, so the fake's new answer shows at once.
    mPlaying = false;
    EXPECT_FALSE(host.IsPlaying());
    host.Stop();
    EXPECT_FALSE(windowManager.moviePlaying);
    EXPECT_FALSE(windowManager.movieInput);
    EXPECT_TRUE(impl->IsCursorShown());
    // Stop destroys the control window; the handle is kept only to check that.
    EXPECT_FALSE(win::IsWindow(control));
    EXPECT_FALSE(host.IsPlaying()) << "automation on a removed control fails quietly";
    host.Stop();  // a second Stop only redraws and restores the cursor
    EXPECT_TRUE(impl->IsCursorShown());
}

TEST_F(FlashHostTest, WithoutInputABlockerWindowCoversTheMovie) {
    UseFakeControl(9);
    windowManager.rootFill = true;
    windowManager.rootRect = TRect{0, 0, 640, 480};
    TFlashHost host(mMovie.c_str());
    ASSERT_TRUE(host.Play(false, false, false));
    EXPECT_TRUE(windowManager.moviePlaying);
    EXPECT_FALSE(windowManager.movieInput);
    // The blocker is made first, so it is the main window's first child.
    win::HWND blocker = win::GetWindow(impl->GetWindow(), win::GW_CHILD);
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(win::GetWindow(blocker, win::GW_CHILD), nullptr) << "the blocker holds no control";
    host.Stop();
    EXPECT_FALSE(win::IsWindow(blocker));
    EXPECT_FALSE(windowManager.moviePlaying);
}

}  // namespace
