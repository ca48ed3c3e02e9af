#include "engine/foundation/TTask.h"
#include "tests/engine/ui/UiFixture.h"

using namespace uitest;
using Strings = std::vector<std::string>;

namespace {

class WindowManager : public UiFixture {};

// Counts the draw passes that got past the throttle (the platform task list
// is asked with pass 1 then).
class DrawPassCounter : public TTask {
public:
    explicit DrawPassCounter(int* count) : mCount(count) {}
    bool IsDue(int pass) override {
        if (pass == 1) ++*mCount;
        return false;
    }
    bool Run() override { return true; }
    int* mCount;
};

TEST_F(WindowManager, DestroyedWindowsGoAtTheStartOfTheNextEvent) {
    Probe* w = Add(screen, "w", {0, 0, 10, 10});
    bool deleted = false;
    w->mDeleted = &deleted;
    screen->RemoveChild(w);
    manager->DestroyWindow(w);
    EXPECT_FALSE(deleted);
    Send(kEventActivate, 0, 0);
    EXPECT_TRUE(deleted);
}

TEST_F(WindowManager, DrawPassIsThrottled) {
    int passes = 0;
    platform->AddTask(new DrawPassCounter(&passes));
    TPlatformImpl* impl = platform->GetImpl();
    // Another window in front puts the game in the background.
    win::WNDCLASSA wc{};
    wc.lpfnWndProc = win::DefWindowProcA;
    wc.lpszClassName = "UiTestOther";
    win::RegisterClassA(&wc);
    win::HWND other = nullptr;

    struct Step {
        uint32_t now;
        bool foreground;
        bool hosted;
        int passes;
    } steps[] = {
        {1000, true, false, 1},                                 // first pass
        {1011, true, false, 1},                                 // 11 ms later: too soon
        {1012, true, false, 2},                                 // 12 ms
        {0xFFFFFFF8u, true, false, 3},                          // the 32-bit clock about to wrap
        {0x00000003u, true, false, 3},                          // 11 ms later, across the wrap
        {0x00000004u, true, false, 4}, {100, false, false, 4},  // background: 200 ms
        {204, false, false, 5},        {216, false, true, 6},   // hosted: 12 ms again
    };
    for (const Step& s : steps) {
        if (!s.foreground && other == nullptr) {
            other = win::CreateWindowExA(0, "UiTestOther", "other", win::WS_CAPTION, 0, 0, 10, 10, nullptr, nullptr,
                                         nullptr, nullptr);
            ASSERT_NE(other, nullptr);
            win::SetForegroundWindow(other);
            ASSERT_FALSE(platform->IsForeground());
        }
        gNow = s.now;
        impl->SetHosted(s.hosted);
        manager->Invalidate();
        manager->Draw();
        EXPECT_EQ(passes, s.passes) << "at " << s.now;
    }
    impl->SetHosted(false);
    win::DestroyWindow(other);
    win::UnregisterClassA("UiTestOther", nullptr);

    // A movie playing: no pass at all.
    gNow += 1000;
    manager->SetMoviePlaying(true);
    manager->Draw();
    EXPECT_EQ(passes, 6);
    manager->SetMoviePlaying(false);
}

TEST_F(WindowManager, HoverWindowsTakePointerEventsAheadOfHitTesting) {
    Probe* leaver = Add(screen, "leaver", {0, 0, 10, 10});
    Probe* stayer = Add(screen, "stayer", {20, 0, 30, 10});
    Add(screen, "other", {100, 100, 200, 200});
    leaver->mLeaveUnhovers = true;
    manager->AddHoverWindow(leaver);
    manager->AddHoverWindow(stayer);

    // Outside both: each leaves; the one still on the list gets the event anyway.
    Send(kEventMouseDown, 150, 150);
    EXPECT_EQ(Trace(), (Strings{"leaver:leave", "stayer:leave", "stayer:down@130,150"}));
    EXPECT_FALSE(manager->IsHoverWindow(leaver));

    // Inside the hover window: no leave.
    Send(kEventMouseMove, 25, 5);
    EXPECT_EQ(Trace(), (Strings{"stayer:move@5,5"}));

    // Capture lost: every hover window leaves.
    Send(kEventMouseLeave, 0, 0);
    EXPECT_EQ(Trace(), (Strings{"stayer:leave"}));

    manager->RemoveHoverWindow(stayer);
    Send(kEventMouseDown, 150, 150);
    EXPECT_EQ(Trace(), (Strings{"other:down@50,50"}));
}

// A hover window hidden with the window it lies in covers nothing and takes
// no event, even one that stays on the list when it leaves.
TEST_F(WindowManager, AHiddenHoverWindowLeavesWithoutTheEvent) {
    Add(screen, "below", {0, 0, 50, 50})->mTakesPointer = true;
    Probe* panel = Add(screen, "panel", {0, 0, 50, 50});
    Probe* hover = Add(panel, "hover", {0, 0, 10, 10});
    manager->AddHoverWindow(hover);
    SetWindowShown(panel, false);
    EXPECT_FALSE(manager->IsHoverWindowAt(5, 5, nullptr));

    Send(kEventMouseDown, 5, 5);
    EXPECT_EQ(Trace(), (Strings{"hover:leave", "below:down@5,5"}));
    EXPECT_FALSE(manager->IsHoverWindow(hover));
}

TEST_F(WindowManager, KeysGoToTheFocusWindowAndBubble) {
    Probe* group = Add(screen, "group", {0, 0, 100, 100});
    Probe* field = Add(group, "field", {0, 0, 10, 10});
    manager->SetFocus(field);
    Trace();
    Send(kEventKeyDown, 0, 0, 'Q');
    // Declined up to the screen, the key comes back as "raw:Q" to the focus window.
    EXPECT_EQ(Trace(), (Strings{"field:key:Q", "group:key:Q", "field:msg:4:raw:Q", "group:msg:4:raw:Q"}));
}

TEST_F(WindowManager, AClosingLayerGivesTheFocusBackToTheWindowThatHadItBelow) {
    auto* dialog = new ModalProbe("dialog");
    manager->PushModal(dialog);
    Probe* field = Add(dialog, "field", {0, 0, 10, 10});
    manager->SetFocus(field);
    auto* message = new ModalProbe("message");
    manager->PushModal(message);
    EXPECT_EQ(manager->GetFocus(), message);
    manager->PopModal();
    EXPECT_EQ(manager->GetFocus(), field);

    // A field that went while the layer above was open: the layer takes it.
    manager->PushModal(new ModalProbe("message"));
    dialog->RemoveChild(field);
    delete field;
    manager->PopModal();
    EXPECT_EQ(manager->GetFocus(), dialog);
}

TEST_F(WindowManager, ClosingTheSecondLayerPopsBothAndEachReportsItsClosing) {
    auto* first = new ModalProbe("first");
    manager->PushModal(first);
    auto* second = new ModalProbe("second");
    manager->PushModal(second);
    Add(second, "inside", {0, 0, 10, 10});
    ASSERT_EQ(second->GetParent(), first);
    const std::string firstId = first->GetIdString().CStr();
    const std::string secondId = second->GetIdString().CStr();
    Trace();

    manager->PostMessage(new TMessage(kCloseWindow, first->GetIdString(), nullptr));
    Send(kEventIdle, 0, 0);
    EXPECT_EQ(manager->GetTopModal(), screen);
    EXPECT_EQ(Trace(), (Strings{"second:msg:1:" + firstId, "inside:popped"}));

    // Deleted at the next event, each posting its kModalClosed.
    Send(kEventActivate, 0, 0);
    EXPECT_EQ(Queued(), (Strings{"6:" + secondId, "6:" + firstId}));

    // A key that names no layer pops nothing.
    manager->DoPopModal("nothing");
    EXPECT_EQ(manager->GetTopModal(), screen);
}

TEST_F(WindowManager, MessageForADestroyedWindowGoesToTheFocusWindow) {
    Probe* group = Add(screen, "group", {0, 0, 10, 10});
    Probe* target = Add(group, "target", {0, 0, 10, 10});
    Probe* focus = Add(screen, "focus", {0, 0, 10, 10});
    manager->SetFocus(focus);
    manager->PostMessage(new TMessage(kGeneric, "late", target));
    manager->PostMessage(new TMessage(kQuitNow, "bye", focus));
    screen->RemoveChild(group);
    manager->DestroyWindow(group);
    Trace();
    Send(kEventIdle, 0, 0);
    // The quit message is not delivered, whatever its target.
    EXPECT_EQ(Trace(), (Strings{"focus:msg:0:late"}));
}

}  // namespace
