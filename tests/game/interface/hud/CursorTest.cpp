// The cursor's choice (buttons, modes, hand, pause, the gardener's queue)
// and the dig-or-drop choice's panel and buttons.
#include "game/interface/hud/CGuiPointerLink.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/screen/CCamera.h"
#include "tests/game/interface/HudFixture.h"
#include "tests/game/world/fakes/FakeLinks.h"
#include "tests/game/world/fakes/TestItem.h"

namespace {

using interfacetest::HudFixture;

class Cursor : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        gardenerLink.Install();
        garden->tutorial.on = false;
        CCamera::Create();
        hud = CGUIActionManager::Instance();
        ASSERT_NE(hud, nullptr);
        for (const char* name : {"DragButton", "TrashButton", "ShopButton", "MenuButton", "OverviewButton"})
            Add("ToolBar", "Button", name);
    }
    void TearDown() override {
        CPlayerActionManager::Release();
        HudFixture::TearDown();
        CCamera::Destroy();
        CGardenerLink::Set(nullptr);
    }
    // The panel's opening played out, in its place: a sprite without a clip
    // is finished.
    void FinishPanel() {
        const TVec2 at = hud->m_choiceSprite->GetPosition();
        delete hud->m_choiceSprite;
        hud->m_choiceSprite = Quel::AnimatedSprite::Create("anim/no_such_panel", 0);
        hud->m_choiceSprite->SetPositionXY(at.x, at.y);
    }
    TButton* Button(const char* name) { return static_cast<TButton*>(Widget("ToolBar", name)); }
    CActionRecord* Queue(int32_t code, CItemDesc target, CItemDesc carried) {
        auto* record = new CActionRecord;
        record->code = code;
        record->targetDesc = target;
        record->carriedDesc = carried;
        CPlayerActionManager* queue = CPlayerActionManager::Instance();
        queue->records.push_back(record);
        queue->currentRecord = queue->records.front();
        return record;
    }
    worldtest::FakeGardenerLink gardenerLink;
    CGardenerBase* gardener = reinterpret_cast<CGardenerBase*>(&gardenerLink);
    CGUIActionManager* hud = nullptr;
};

TEST_F(Cursor, ButtonsModesAndPauseComeBeforeTheTool) {
    worldtest::TestItem shovel(1, 11, 0);
    gardenerLink.carried = &shovel;
    EXPECT_EQ(hud->ChooseCursorCode(gardener), 5);
    Button("ShopButton")->SetState(TButton::kPressed);
    EXPECT_EQ(hud->ChooseCursorCode(gardener), 1);
    Button("ShopButton")->SetState(TButton::kRollover);
    EXPECT_EQ(hud->ChooseCursorCode(gardener), 0);
    Button("ShopButton")->SetState(TButton::kNormal);
    garden->pointer.dragMode = 1;
    EXPECT_EQ(hud->ChooseCursorCode(gardener), 2);
    hud->mHand.m_hand.sprite = Quel::AnimatedSprite::Create("anim/shovel", 0);
    EXPECT_EQ(hud->ChooseCursorCode(gardener), 3);
    hud->mHand.ReleaseHeldItem();
    garden->pointer.dragMode = 0;
    garden->pointer.deleteMode = 1;
    EXPECT_EQ(hud->ChooseCursorCode(gardener), 4);
    garden->pointer.deleteMode = 0;
    garden->clock.paused = true;
    EXPECT_EQ(hud->ChooseCursorCode(gardener), 0);
}

TEST_F(Cursor, CategoriesAndKiosksHaveTheirCursors) {
    struct Case {
        int32_t category, code;
    } cases[] = {{11, 5},  {19, 6},  {14, 7},  {12, 8},  {13, 9},  {15, 10}, {16, 11}, {23, 12}, {60, 12},
                 {24, 13}, {61, 13}, {22, 14}, {63, 14}, {21, 15}, {62, 15}, {17, 0},  {18, 0},  {20, 0}};
    for (const Case& c : cases) EXPECT_EQ(CGUIActionManager::CursorForCategory(c.category), c.code) << c.category;
}

TEST_F(Cursor, AQueuedToolShowsWhileItHasSupply) {
    // A used-up seed packet falls back; an empty can or bag keeps its cursor.
    Queue(kActionSow, CItemDesc(), CItemDesc{1, 12, 0, 0, 5});
    Queue(kActionWalk, CItemDesc(), CItemDesc());
    EXPECT_EQ(hud->ChooseCursorCode(gardener), 0);
    CPlayerActionManager::Instance()->currentRecord->carriedDesc = CItemDesc{1, 19, 0, 0, 8};
    EXPECT_EQ(hud->ChooseCursorCode(gardener), 6);
    CPlayerActionManager::Instance()->currentRecord->code = kActionDrop;
    EXPECT_EQ(hud->ChooseCursorCode(gardener), 0);
    CPlayerActionManager::Instance()->currentRecord->code = kActionTakeGoods;
    CPlayerActionManager::Instance()->currentRecord->targetDesc = CItemDesc{3, 33, 61, -1, -1};
    EXPECT_EQ(hud->ChooseCursorCode(gardener), 13);
}

TEST_F(Cursor, ThePlatformCursorChangesOnlyWithTheCodeAndPauseResetsIt) {
    garden->pointer.deleteMode = 1;
    hud->ChooseCursor(gardener);
    EXPECT_EQ(hud->m_appliedCursorKind, 4);
    garden->pointer.deleteMode = 0;
    garden->pointer.dragMode = 1;
    hud->ChooseCursor(gardener);
    EXPECT_EQ(hud->m_appliedCursorKind, 2);
    hud->ResetCursor();
    EXPECT_EQ(hud->m_cursorKind, 0);
    EXPECT_EQ(hud->m_appliedCursorKind, 0);
}

// The overview opens over a garden that stops updating: the plain pointer
// shows at once, not the bin or the tool the gardener carries, and the
// garden's next update brings its cursor back.
TEST_F(Cursor, TheOverviewShowsThePlainPointerAndTheGardenGetsItsOwnBack) {
    garden->pointer.deleteMode = 1;
    hud->ChooseCursor(gardener);
    ASSERT_EQ(hud->m_appliedCursorKind, 4);
    hud->mOverview.CPP_InitMainOverview();
    EXPECT_EQ(hud->m_appliedCursorKind, 0);
    garden->pointer.deleteMode = 1;  // as if the garden were back in delete mode
    hud->ChooseCursor(gardener);
    EXPECT_EQ(hud->m_appliedCursorKind, 4);
}

TEST_F(Cursor, TheChoiceShowsItsButtonsOnlyAfterThePanelOpened) {
    CHudButtons buttons;
    buttons.dig = static_cast<TButton*>(Add("Choice", "Button", "DigButton"));
    buttons.drop = static_cast<TButton*>(Add("Choice", "Button", "DropButton"));
    buttons.destroy = static_cast<TButton*>(Add("Choice", "Button", "DestroyButton"));
    buttons.cancel = static_cast<TButton*>(Add("Choice", "Button", "CancelButton"));
    for (TButton* b : {buttons.dig, buttons.drop, buttons.destroy, buttons.cancel}) b->SetFlags(0);
    hud->SetButtons(buttons);
    gardenerLink.position = TVec2(400, 300);
    Queue(kActionDig, CItemDesc(), CItemDesc());
    CPlayerActionManager::Instance()->currentRecord->cell = garden->grid.GetCell(10, 10);
    EXPECT_FALSE(hud->ShowDigDropChoice(gardener));
    ASSERT_NE(hud->m_choiceSprite, nullptr);
    EXPECT_FALSE(hud->ShowDigDropChoice(gardener));  // still opening
    EXPECT_FALSE(buttons.dig->HasFlag(kWindowShown));
    FinishPanel();
    EXPECT_TRUE(hud->ShowDigDropChoice(gardener));
    EXPECT_TRUE(buttons.dig->HasFlag(kWindowShown));
    EXPECT_TRUE(buttons.drop->HasFlag(kWindowShown));
    EXPECT_FALSE(buttons.destroy->HasFlag(kWindowShown));
    // Beside the gardener's shoulders: the cell he stands on (its top at
    // 290) and the cells beside it stay in sight.
    EXPECT_EQ(buttons.dig->GetRect().left, 342);
    EXPECT_EQ(buttons.drop->GetRect().left, 415);
    EXPECT_EQ(buttons.dig->GetRect().top, 219);
    EXPECT_LT(buttons.dig->GetRect().bottom, 290);
    hud->CloseDigDropChoice();
    EXPECT_FALSE(buttons.dig->HasFlag(kWindowShown));
    EXPECT_EQ(hud->m_choiceSprite, nullptr);
}

// Every question is said in words above its buttons, each time it is asked
// and for as long as it waits: dig or drop over the ground, dig up or leave
// over a plant (a dead one too). A refusal being read when it is asked is
// read first; the question's words follow it.
TEST_F(Cursor, EveryQuestionIsSaidInWordsWhileItWaits) {
    CHudButtons buttons;
    for (auto [slot, name] : {std::pair{&buttons.dig, "DigButton"},
                              {&buttons.drop, "DropButton"},
                              {&buttons.destroy, "DestroyButton"},
                              {&buttons.cancel, "CancelButton"}})
        *slot = static_cast<TButton*>(Add("Choice", "Button", name));
    hud->SetButtons(buttons);
    gardenerLink.position = TVec2(400, 300);
    worldtest::TestItem deadFlower(2, 20, 80);
    garden->grid.GetCell(12, 12)->SetItem(&deadFlower, 0);
    const struct {
        int32_t column;
        const char* refusal;  // a warning up when the question is asked
        const char* words;
    } asked[] = {{12, nullptr, "DigUpOrLeave"},        {10, nullptr, "DigOrDrop"},
                 {12, nullptr, "DigUpOrLeave"},        {10, nullptr, "DigOrDrop"},
                 {10, "OrdersCalledOff", "DigOrDrop"}, {12, "PlantDied", "DigUpOrLeave"}};
    for (const auto& q : asked) {
        const std::string what = std::to_string(q.column) + (q.refusal ? std::string(" after ") + q.refusal : "");
        time.clock = 1000;
        hud->mWarnings.m_warningShown = 0;
        hud->mWarnings.SetWarningKey("");
        if (q.refusal) {
            hud->mWarnings.Warn(q.refusal);
            hud->mWarnings.UpdateWarnings(gardener);
        }
        Queue(kActionDig, CItemDesc(), CItemDesc())->cell = garden->grid.GetCell(q.column, 12);
        EXPECT_FALSE(hud->ShowDigDropChoice(gardener));
        FinishPanel();
        ASSERT_TRUE(hud->ShowDigDropChoice(gardener));
        EXPECT_STREQ(hud->mWarnings.m_warningKey.CStr(), q.refusal ? q.refusal : q.words) << what;
        // The question waits well past a warning's time: its words stay.
        for (int i = 0; i < 40; ++i) {
            time.clock += 500;
            hud->mWarnings.UpdateWarnings(gardener);
        }
        EXPECT_STREQ(hud->mWarnings.m_warningKey.CStr(), q.words) << what;
        EXPECT_EQ(hud->mWarnings.m_warningShown, 1) << what;
        hud->CloseDigDropChoice();
        CPlayerActionManager::Release();
    }
    garden->grid.GetCell(12, 12)->SetItem(nullptr, 0);
}

// A click answers the question only when it comes once its buttons had stood
// in their place for a moment (as they show, and again after a card pushed
// them aside) and is no part of a quick run of clicks: a quick hand's click
// meant for the lawn beneath, 0.3 s after its last, is no answer.
TEST_F(Cursor, AClickAnswersOnlyButtonsThatStoodInPlace) {
    CHudButtons buttons;
    buttons.dig = static_cast<TButton*>(Add("Choice", "Button", "DigButton"));
    buttons.drop = static_cast<TButton*>(Add("Choice", "Button", "DropButton"));
    hud->SetButtons(buttons);
    gardenerLink.position = TVec2(400, 300);
    Queue(kActionDig, CItemDesc(), CItemDesc())->cell = garden->grid.GetCell(20, 15);
    EXPECT_FALSE(hud->ChoiceAnswerAimed(100000, 0)) << "no buttons shown";
    EXPECT_FALSE(hud->ShowDigDropChoice(gardener));
    FinishPanel();
    ASSERT_TRUE(hud->ShowDigDropChoice(gardener));
    const uint32_t shown = hud->m_choicePlacedAt;
    const int32_t settle = int32_t(CGUIActionManager::kChoiceSettleMs);
    const struct {
        int32_t clickAfter;     // after the buttons showed
        int32_t previousAfter;  // the hand's click before it
        bool answer;
    } clicks[] = {
        {-300, -2000, false},
        {0, -2000, false},
        {300, -2000, false},
        {settle - 1, -2000, false},
        {settle, -2000, true},
        {4000, -2000, true},
        {1500, 1200, false},                                           // the next of a run of lawn clicks 0.3 s apart
        {1500, 1050, false},                                           // or 0.45 s apart
        {1500, 1500 - int32_t(CGUIActionManager::kQuickRunMs), true},  // a hand that turned to the buttons
    };
    for (const auto& c : clicks)
        EXPECT_EQ(hud->ChoiceAnswerAimed(shown + uint32_t(c.clickAfter), shown + uint32_t(c.previousAfter)), c.answer)
            << c.clickAfter << " " << c.previousAfter;
    // Placed again where they stand: nothing moved under the hand.
    hud->m_choicePlacedAt = shown - 2000;
    hud->PlaceChoiceButtons(hud->m_choiceSprite->GetPosition());
    EXPECT_EQ(hud->m_choicePlacedAt, shown - 2000);
    // Moved to a new place (a card came down over them): the time starts again.
    hud->PlaceChoiceButtons(hud->m_choiceSprite->GetPosition() + TVec2(0, 60));
    const uint32_t moved = hud->m_choicePlacedAt;
    EXPECT_NE(moved, shown - 2000);
    EXPECT_FALSE(hud->ChoiceAnswerAimed(moved + 100, moved - 5000));
    EXPECT_TRUE(hud->ChoiceAnswerAimed(moved + uint32_t(settle), moved - 5000));
    hud->CloseDigDropChoice();
    EXPECT_FALSE(hud->ChoiceAnswerAimed(moved + uint32_t(settle), moved - 5000));
}

TEST_F(Cursor, NearTheScreensEdgeTheChoiceStaysWhole) {
    CHudButtons buttons;
    buttons.dig = static_cast<TButton*>(Add("Choice", "Button", "DigButton"));
    buttons.drop = static_cast<TButton*>(Add("Choice", "Button", "DropButton"));
    for (TButton* b : {buttons.dig, buttons.drop}) b->SetSize(42, 42);
    hud->SetButtons(buttons);
    Queue(kActionDig, CItemDesc(), CItemDesc());
    // The gardener (world = screen at the camera's start) in the corners.
    const TVec2 places[] = {{10, 20}, {795, 20}, {10, 598}, {795, 598}};
    for (const TVec2& at : places) {
        gardenerLink.position = at;
        EXPECT_FALSE(hud->ShowDigDropChoice(gardener));
        const TVec2 panel = hud->m_choiceSprite->GetPosition();
        // Every frame of the panel's picture (its pads and their leaves
        // reach past the buttons) is whole on the screen too.
        Quel::AnimatedSprite* picture = hud->m_choiceSprite;
        ASSERT_GT(picture->GetFrameCount(), 1);
        for (int32_t frame = 0; frame < picture->GetFrameCount(); ++frame) {
            picture->SetCurrentFrame(frame);
            const TRect r = picture->GetBounds(nullptr);
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 800 && r.bottom <= 600)
                << at.x << "," << at.y << " frame " << frame << ": " << r.left << "," << r.top << " - " << r.right
                << "," << r.bottom;
        }
        FinishPanel();
        ASSERT_TRUE(hud->ShowDigDropChoice(gardener));
        for (TButton* b : {buttons.dig, buttons.drop}) {
            const TRect r = b->GetRect();
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 800 && r.bottom <= 600)
                << at.x << "," << at.y << ": " << r.left << "," << r.top << " - " << r.right << "," << r.bottom;
        }
        // The panel stands under its buttons.
        EXPECT_NEAR(panel.x - 57.7f, float(buttons.dig->GetRect().left), 1.0f);
        EXPECT_NEAR(panel.y - 40.2f, float(buttons.dig->GetRect().top), 1.0f);
        hud->CloseDigDropChoice();
    }
}

TEST_F(Cursor, WhileTheCameraScrollsTheButtonsStayOverTheirPanel) {
    CHudButtons buttons;
    buttons.dig = static_cast<TButton*>(Add("Choice", "Button", "DigButton"));
    buttons.drop = static_cast<TButton*>(Add("Choice", "Button", "DropButton"));
    hud->SetButtons(buttons);
    Queue(kActionDig, CItemDesc(), CItemDesc());
    // Beside the left wall, where the panel stands moved in from the edge.
    gardenerLink.position = TVec2(10, 300);
    EXPECT_FALSE(hud->ShowDigDropChoice(gardener));
    FinishPanel();
    ASSERT_TRUE(hud->ShowDigDropChoice(gardener));
    CCamera::Instance()->x -= 30;
    CCamera::Instance()->y += 20;
    // The gardener's own points, as the choice's state sends them.
    CGuiPointerLink().MoveChoiceButtons(CCamera::WorldToScreen(TVec2(10 - 57.7f, 300 - 40.2f)),
                                        CCamera::WorldToScreen(TVec2(10 + 15.2f, 300 - 40.2f)));
    const TVec2 panel = CCamera::WorldToScreen(hud->m_choiceSprite->GetPosition());
    EXPECT_EQ(buttons.dig->GetRect().left, int32_t(panel.x - 57.7f));
    EXPECT_EQ(buttons.drop->GetRect().left, int32_t(panel.x + 15.2f));
    EXPECT_EQ(buttons.dig->GetRect().top, int32_t(panel.y - 40.2f));
    hud->CloseDigDropChoice();
}

TEST_F(Cursor, AChoiceWithoutButtonsStillOpens) {
    Queue(kActionDig, CItemDesc(), CItemDesc());
    EXPECT_FALSE(hud->ShowDigDropChoice(gardener));
    FinishPanel();
    EXPECT_TRUE(hud->ShowDigDropChoice(gardener));
    hud->CloseDigDropChoice();
}

}  // namespace
