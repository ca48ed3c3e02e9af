/*
 * Window-tree behaviour is checked here: placement codes from creation tables, fit sizing, and hit
 * testing that favours the newest shown child. Other tests cover declined input bubbling to older
 * siblings and then the parent, and messages routed up to the modal window and then its focus
 * window. The rest cover depth-limited lookup, flag masking, timers that follow their modal layer,
 * and full-size tracking.
 */
#include "tests/engine/ui/UiFixture.h"

using namespace uitest;
using Strings = std::vector<std::string>;

namespace {

class WindowTree : public UiFixture {};

// 80000 centres the window: (640 - 100) / 2 = 270. 159990 is 10 short of the far edge, so left =
// 630, and with align=2 the right edge sits at 630 instead. -110 counts from the far edge, 640 -
// 110 = 530. As a width, 160000 stretches to 640 and 159990 to 630. w=-50 extends left from 200.
// align=1 centres on 320, giving 270. y=80000 gives (480 - 80) / 2 = 200. With no w, nothing is
// placed.
TEST_F(WindowTree, PlacementCodesInA640By480Parent) {
    struct Case {
        const char* table;
        TRect expected;
    } cases[] = {
        {"{x=80000, w=100, h=20}", {270, 0, 370, 20}},             // kCenter
        {"{x=159990, w=100, h=20}", {630, 0, 730, 20}},            // kMax - 10
        {"{x=159990, w=100, h=20, align=2}", {530, 0, 630, 20}},   // ... right-aligned
        {"{x=-110, w=100, h=20}", {530, 0, 630, 20}},              // from the far edge
        {"{x=-110, w=100, h=20, align=0}", {-110, 0, -10, 20}},    // "align" keeps it negative
        {"{x=10, w=160000, h=20}", {10, 0, 640, 20}},              // stretch to the edge
        {"{x=10, w=159990, h=20}", {10, 0, 630, 20}},              // stretch, 10 short
        {"{x=200, w=-50, h=20}", {150, 0, 200, 20}},               // extends towards the near edge
        {"{x=320, w=100, h=10, align=1}", {270, 0, 370, 10}},      // centred on x
        {"{x=5, y=80000, w=10, h=80}", {5, 200, 15, 280}},         // vertical centre
        {"{x=5, y=-30, w=10, h=20, align=8}", {5, -50, 15, -30}},  // bottom-aligned, stays negative
        {"{x=80000, h=10}", {0, 0, 0, 0}},                         // size unknown: nothing placed
    };
    Probe* parent = Add(screen, "parent", {0, 0, 640, 480});
    for (const Case& c : cases) {
        TWindow* child = new TWindow;
        ASSERT_TRUE(parent->AddChild(child, true));
        child->Init(Style(c.table));
        EXPECT_EQ(child->GetRect(), c.expected)
            << c.table << " gave " << child->GetRect().left << "," << child->GetRect().top << ","
            << child->GetRect().right << "," << child->GetRect().bottom;
    }
}

TEST_F(WindowTree, PostCreateCentresAWindowOnceFitSizedIt) {
    Probe* parent = Add(screen, "parent", {0, 0, 640, 480});
    TWindow* box = new TWindow;
    parent->AddChild(box, true);
    TWindowStyle* style = Style("{x=80000, fit=true, name='box'}");
    box->Init(style);
    // Init alone leaves a fit window empty, since its size is not yet known.
    EXPECT_EQ(box->GetRect(), TRect(0, 0, 0, 0));
    EXPECT_STREQ(box->GetName().CStr(), "box");
    Add(box, "inner", {0, 0, 100, 50});
    box->PostCreate(style);
    // PostCreate sizes the box to its 100 x 50 child and then centres it: (640 - 100) / 2 = 270.
    EXPECT_EQ(box->GetRect(), TRect(270, 0, 370, 50));
}

TEST_F(WindowTree, HitTestTakesTheNewestShownChild) {
    Probe* older = Add(screen, "older", {0, 0, 200, 200});
    Probe* newer = Add(screen, "newer", {0, 0, 100, 100});
    Probe* inner = Add(older, "inner", {100, 100, 150, 150});
    // Depth -1 is unlimited. Reaching inner takes three levels (screen, older, inner), so depth 2
    // finds nothing.
    EXPECT_EQ(screen->HitTest({50, 50}, -1), newer);
    EXPECT_EQ(screen->HitTest({120, 120}, -1), inner);
    // Depth runs out before the deepest window: no window.
    EXPECT_EQ(screen->HitTest({120, 120}, 2), nullptr);
    EXPECT_EQ(screen->HitTest({120, 120}, 3), inner);

    newer->SetFlags(0);
    EXPECT_EQ(screen->HitTest({50, 50}, -1), older);
    // A hidden ancestor hides the subtree although the child keeps 0x100.
    older->SetFlags(0);
    EXPECT_TRUE(inner->HasFlag(kWindowShown));
    // With every child hidden, the hit falls back to the screen itself.
    EXPECT_EQ(screen->HitTest({120, 120}, -1), screen);
    EXPECT_FALSE(inner->TestInheritedFlag());
}

TEST_F(WindowTree, SetWindowShownChangesOnlyTheShownBit) {
    Probe* box = Add(screen, "box", {0, 0, 100, 100});
    box->SetFlags(kWindowShown | kWindowFullSize);
    SetWindowShown(box, false);
    // Only the shown bit changes; kWindowFullSize stays set.
    EXPECT_EQ(box->GetFlags() & 0xFF00u, kWindowFullSize);
    EXPECT_EQ(screen->HitTest({50, 50}, -1), screen);
    SetWindowShown(box, true);
    EXPECT_EQ(box->GetFlags() & 0xFF00u, kWindowShown | kWindowFullSize);
    EXPECT_EQ(screen->HitTest({50, 50}, -1), box);
    SetWindowShown(screen->FindChild("missing", -1), false);  // no window: nothing happens
}

TEST_F(WindowTree, DeclinedClickReachesTheOlderSiblingBeforeTheParent) {
    Probe* parent = Add(screen, "parent", {10, 10, 310, 310});
    Probe* older = Add(parent, "older", {0, 0, 200, 200});
    Probe* newer = Add(parent, "newer", {50, 50, 150, 150});
    Send(kEventMouseDown, 70, 70);
    // Coordinates are local. Newer sits at 10 + 50 in screen space, so 70 - 60 = 10, while older
    // and the parent both see 70 - 10 = 60.
    EXPECT_EQ(Trace(), (Strings{"newer:down@10,10", "older:down@60,60", "parent:down@60,60"}));

    older->mTakesPointer = true;
    Send(kEventMouseUp, 70, 70);
    // Once older takes the release, the parent no longer sees it.
    EXPECT_EQ(Trace(), (Strings{"newer:up@10,10", "older:up@60,60"}));
    (void)newer;
}

TEST_F(WindowTree, UnhandledInputAtAModalWindowBecomesAPressAnyKeyMessage) {
    struct Case {
        int type;
        int code;
        uint32_t modifiers;
        const char* overlay;
        Strings queued;
    } cases[] = {
        {kEventMouseUp, 0, 0, "0", {"4:mouse:up"}},
        {kEventKeyDown, 'A', 0, "0", {"4:raw:A"}},
        {kEventKeyDown, 'A', kModRepeat, "0", {}},  // a held key is one press
        {kEventMouseDown, 0, 0, "0", {}},
        {kEventKeyUp, 'A', 0, "0", {}},
        {kEventMouseUp, 0, 0, "1", {}},
        {kEventKeyDown, 'A', 0, "1", {}},
    };
    for (const Case& c : cases) {
        SetSetting(Setting("overlaymouse"), c.overlay);
        TEvent e{c.type, c.code, 5, 5, c.modifiers};
        // An unhandled mouse release or key press at the modal screen queues a type 4 message.
        // Repeats, presses of the mouse, key releases and overlaymouse=1 queue nothing.
        EXPECT_FALSE(screen->HandleEvent(&e, false));
        EXPECT_EQ(Queued(), c.queued) << c.type << " overlaymouse=" << c.overlay;
        // Delivering the messages empties the queue before the next case.
        manager->DeliverMessages();
    }
}

TEST_F(WindowTree, SendMessageStopsAtTheModalWindowThenAsksItsFocusWindow) {
    auto* modal = new ModalProbe("modal");
    manager->PushModal(modal);
    Probe* group = Add(modal, "group", {0, 0, 100, 100});
    Probe* child = Add(group, "child", {0, 0, 10, 10});
    Probe* focus = Add(modal, "focus", {0, 0, 10, 10});
    modal->SetFocusWindow(focus);
    Trace();

    child->SendMessage(new TMessage(kGeneric, "hello", nullptr));
    // The message climbs child, group and modal. The modal window then hands it to its focus
    // window.
    EXPECT_EQ(Trace(), (Strings{"child:msg:0:hello", "group:msg:0:hello", "modal:msg:0:hello", "focus:msg:0:hello"}));

    group->mTakesMessages = true;
    child->SendMessage(new TMessage(kGeneric, "again", nullptr));
    // A window that takes the message stops the climb there.
    EXPECT_EQ(Trace(), (Strings{"child:msg:0:again", "group:msg:0:again"}));

    // Outside every modal tree the message is simply dropped.
    Probe loose("loose");
    loose.SendMessage(new TMessage(kGeneric, "lost", nullptr));
    EXPECT_EQ(Trace(), (Strings{"loose:msg:0:lost"}));
}

TEST_F(WindowTree, FindChildSearchesToTheGivenDepth) {
    Probe* a = Add(screen, "a", {0, 0, 10, 10});
    Probe* b = Add(a, "b", {0, 0, 10, 10});
    Probe* c = Add(b, "c", {0, 0, 10, 10});
    // Depth 0 matches only the window itself, 1 adds its children, and -1 searches every level.
    EXPECT_EQ(a->FindChild("a", 0), a);
    EXPECT_EQ(a->FindChild("b", 0), nullptr);
    EXPECT_EQ(a->FindChild("b", 1), b);
    EXPECT_EQ(a->FindChild("c", 1), nullptr);
    EXPECT_EQ(a->FindChild("c", -1), c);
    EXPECT_EQ(a->FindChild("none", -1), nullptr);
}

TEST_F(WindowTree, SetFlagsKeepsTheLowByteAndDropsHighBits) {
    Probe* w = Add(screen, "w", {0, 0, 10, 10});
    w->SetFlags(kWindowModal | 0x10000 | 0x200);
    // Only bits 8-15 of the argument are taken. The window's own low byte stays, which is 0 for w
    // and modal plus takes-focus for the screen, and bits above 15 are dropped.
    EXPECT_EQ(w->GetFlags(), 0x200u);
    EXPECT_EQ(screen->GetFlags() & 0xFF, kWindowModal | kWindowTakesFocus);
}

TEST_F(WindowTree, TimerNeedsAModalWindowAndFollowsItsClock) {
    Probe loose("loose");
    // Without a modal ancestor the timer is refused and logged.
    EXPECT_FALSE(loose.StartTimer(8, true, true, false));
    EXPECT_EQ(loose.GetTimer(), nullptr);
    EXPECT_TRUE(LogHas("has no modal window"));

    Probe* w = Add(screen, "w", {0, 0, 10, 10});
    ASSERT_TRUE(w->StartTimer(8, true, true, false));
    gNow += 8;
    Send(kEventIdle, 0, 0);
    EXPECT_EQ(w->mUpdates, 1);

    // A covered layer's timers stand still and resume without catching up.
    auto* modal = new ModalProbe("modal");
    manager->PushModal(modal);
    gNow += 500;
    Send(kEventIdle, 0, 0);
    // While a layer covers it, the timer does not fire even after 500 ms.
    EXPECT_EQ(w->mUpdates, 1);
    manager->DoPopModal("modal");
    gNow += 8;
    Send(kEventIdle, 0, 0);
    // After the pop, one more 8 ms period gives exactly one update, with no catching up on the
    // covered time.
    EXPECT_EQ(w->mUpdates, 2);

    w->StopTimer();
    EXPECT_EQ(w->GetTimer(), nullptr);
    gNow += 8;
    Send(kEventIdle, 0, 0);
    EXPECT_EQ(w->mUpdates, 2);
}

TEST_F(WindowTree, RemovingAGroupForgetsTheFullSizeWindowsInsideIt) {
    auto* modal = new ModalProbe("modal");
    manager->PushModal(modal);
    ASSERT_EQ(modal->GetWidth(), 640);
    Probe* group = Add(modal, "group", {0, 0, 640, 480});
    Probe* cover = Add(group, "cover", {0, 0, 0, 0});
    // A full-size child matching the modal's 640 x 480 marks the modal as full-size.
    cover->SetFlags(kWindowShown | kWindowFullSize);
    cover->SetSize(640, 480);
    EXPECT_TRUE(modal->HasFlag(kWindowFullSize));

    bool deleted = false;
    cover->mDeleted = &deleted;
    modal->RemoveChild(group);
    // Removing the group clears the modal's flag and forgets the cover. The cover itself is
    // deleted only at the next event.
    EXPECT_FALSE(modal->HasFlag(kWindowFullSize));
    EXPECT_FALSE(modal->IsFullSizeChild(cover));
    manager->DestroyWindow(group);
    Send(kEventActivate, 0, 0);
    EXPECT_TRUE(deleted);
}

}  // namespace
