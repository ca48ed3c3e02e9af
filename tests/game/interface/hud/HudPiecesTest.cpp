// The HUD's timed pieces: the warning over the gardener, the tutorial's
// pointers and dialog functions, the money counter, the fill bar, the
// congratulations; and the shop panel: its list, layout, paging, slide and
// auto-close.
#include <map>

#include "engine/script/lua/lua.h"
#include "game/inhabitants/visitors/CNpc.h"
#include "game/interface/certificates/CGuiMessageLink.h"
#include "game/interface/hud/CGuiHudLink.h"
#include "game/interface/hud/HudWidgets.h"
#include "game/shell/QuelSprite.h"
#include "game/world/screen/CCamera.h"
#include "game/world/values/CToolValues.h"
#include "tests/game/interface/HudFixture.h"
#include "tests/game/world/fakes/FakeLinks.h"

namespace {

using interfacetest::HudFixture;

class HudPieces : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        gardenerLink.Install();
        garden->tutorial.on = false;
        CCamera::Create();
    }
    void TearDown() override {
        HudFixture::TearDown();
        CCamera::Destroy();
        CGardenerLink::Set(nullptr);
    }
    // A text widget in a sized group (a text takes its size from its parent).
    TText* AddText(const std::string& group, const std::string& name) {
        root->SetSize(800, 600);
        Group(group)->SetSize(800, 600);
        return static_cast<TText*>(Add(group, "Text", name));
    }
    CGUIActionManager* Hud() {
        CGUIActionManager* hud = CGUIActionManager::Instance();
        EXPECT_NE(hud, nullptr);
        return hud;
    }
    void Tick(int32_t times = 1) {
        for (int32_t i = 0; i < times; ++i) CGUIActionManager::Current()->Update(false, TVec2(), gardener);
    }
    worldtest::FakeGardenerLink gardenerLink;
    CGardenerBase* gardener = reinterpret_cast<CGardenerBase*>(&gardenerLink);
};

// Warnings.

class Warnings : public HudPieces {
protected:
    void SetUp() override {
        HudPieces::SetUp();
        bubble = Group("WarningMsg");
        text = AddText("WarningMsg", "WarningMsgText");
        bubble->SetSize(320, 72);  // the note's size once its text is laid out
        bubble->SetFlags(0);
        hud = Hud();
        gardenerLink.position = TVec2(400, 300);  // screen (400, 300) at the camera's start
    }
    void Raise(const char* key, int32_t duration) {
        hud->m_values.InitWarMsgTime = duration;
        hud->mWarnings.m_warningShown = 1;
        hud->mWarnings.SetWarningKey(key);
    }
    TWindow* bubble = nullptr;
    TText* text = nullptr;
    CGUIActionManager* hud = nullptr;
};

TEST_F(Warnings, AWarningIsSetUpThenFollowsTheGardenerUntilItsTimeIsUp) {
    time.clock = 1000;
    Raise("NoActionYet", 500);
    Tick();  // set-up only
    EXPECT_EQ(text->GetText(), garden->GetLocalizedText("WarningMsg_NoActionYet"));
    EXPECT_FALSE(bubble->HasFlag(kWindowShown));
    time.clock = 1500;  // the deadline itself still shows
    Tick();
    EXPECT_TRUE(bubble->HasFlag(kWindowShown));
    EXPECT_EQ(bubble->GetRect().left, 410);
    EXPECT_EQ(bubble->GetRect().top, 170);
    gardenerLink.position = TVec2(450, 300);
    Tick();
    EXPECT_EQ(bubble->GetRect().left, 460);
    time.clock = 1501;
    Tick();
    EXPECT_FALSE(bubble->HasFlag(kWindowShown));
    EXPECT_EQ(hud->mWarnings.m_warningShown, 0);
    EXPECT_EQ(bubble->GetRect().left, 2000);
}

// A warning that names something shows the words in its text; the next
// plain warning does not keep them.
TEST_F(Warnings, AWarningNamingSomethingShowsTheWords) {
    Raise("NoAction", 500);
    hud->mWarnings.SetWarningKey("PlantDied", "A daisy");
    Tick();
    EXPECT_EQ(std::string(text->GetText().CStr()), "A daisy has died of thirst.");
    hud->mWarnings.m_warningNeedsSetup = 1;
    hud->mWarnings.SetWarningKey("NoAction");
    Tick();
    EXPECT_EQ(text->GetText(), garden->GetLocalizedText("WarningMsg_NoAction"));
}

// A refusal while a warning is up: another warning takes the bubble (its
// text, and its time from now); the same one again keeps the bubble's text,
// not set up again, and gives it its full time from now: a click refused
// again just before the bubble closed shows its answer.
TEST_F(Warnings, ARefusalTakesTheBubbleUnlessItSaysTheSame) {
    const struct {
        const char* name;
        const char *key, *words;  // the refusal, over "A daisy has died of thirst."
        const char* text;
        int32_t deadline;
    } rows[] = {
        {"another warning", "PlaceNoRoom", "", "Too close to something else. Leave a little room around it.", 5500},
        {"another refusal", "PlantDead", "", nullptr, 5500},
        {"the same notice", "PlantDied", "A daisy", "A daisy has died of thirst.", 5500},
        {"the same words about another plant", "PlantDied", "A rose", "A rose has died of thirst.", 5500},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        hud->m_values.InitWarMsgTime = 3000;
        time.clock = 1000;
        hud->mWarnings.Warn("PlantDied", "A daisy");
        Tick(2);
        ASSERT_TRUE(bubble->HasFlag(kWindowShown));
        time.clock = 2500;
        hud->mWarnings.Warn(row.key, row.words);
        Tick();
        const TString expected = row.text ? TString(row.text) : garden->GetLocalizedText("WarningMsg_PlantDead");
        EXPECT_EQ(text->GetText(), expected);
        EXPECT_EQ(hud->mWarnings.m_warningDeadline, row.deadline);
        Tick();
        EXPECT_TRUE(bubble->HasFlag(kWindowShown)) << "no frame without it";
        time.clock = row.deadline + 1;
        Tick();
        EXPECT_EQ(hud->mWarnings.m_warningShown, 0);
    }
}

// One click may be refused by several checks, the first naming the true
// reason and the later ones falling back on general words: the first
// warning of a moment (between two updates) is the one shown, even when it
// was the warning already up.
TEST_F(Warnings, OneMomentIsAnsweredByItsFirstWarning) {
    for (const bool alreadyUp : {false, true}) {
        SCOPED_TRACE(alreadyUp);
        hud->m_values.InitWarMsgTime = 3000;
        if (alreadyUp) {
            hud->mWarnings.Warn("WateringCanEmpty");
            Tick();
        }
        hud->mWarnings.Warn("WateringCanEmpty");
        hud->mWarnings.Warn("NoAction");
        Tick();
        EXPECT_EQ(text->GetText(), garden->GetLocalizedText("WarningMsg_WateringCanEmpty"));
        hud->mWarnings.Warn("NoAction");  // the next moment's
        Tick();
        EXPECT_EQ(text->GetText(), garden->GetLocalizedText("WarningMsg_NoAction"));
    }
    // The log names each answer the player was shown, and only those.
    const std::string log = testharness::ReadFile(GetLogPath().CStr());
    size_t shown = 0;
    for (size_t at = log.find("Warning: \"NoAction\""); at != std::string::npos;
         at = log.find("Warning: \"NoAction\"", at + 1))
        ++shown;
    EXPECT_EQ(shown, 2u) << log;
    EXPECT_NE(log.find("Warning: \"WateringCanEmpty\""), std::string::npos) << log;
}

// An order the gardener reached and could not carry out says why in the
// moment a tap is refused too (a quick hand tapping on while he arrives):
// the order's word shows, whichever came first; the moment's later checks
// do not take it back.
TEST_F(Warnings, AnOrdersWordOutranksATapsRefusalOfTheSameMoment) {
    CGuiMessageLink link;
    for (const bool tapFirst : {true, false}) {
        SCOPED_TRACE(tapFirst);
        hud->m_values.InitWarMsgTime = 3000;
        hud->mWarnings.Warn("OrdersStopping");  // a warning up from before
        Tick();
        if (tapFirst) link.SetWarningKey("WateringCanEmpty");
        link.SetOrderWarning("PlantDead", TString());
        link.SetWarningKey("WateringCanEmpty");
        link.SetWarningKey("NoAction");
        Tick();
        EXPECT_EQ(text->GetText(), garden->GetLocalizedText("WarningMsg_PlantDead"));
        link.SetWarningKey("NoAction");  // the next moment's tap
        Tick();
        EXPECT_EQ(text->GetText(), garden->GetLocalizedText("WarningMsg_NoAction"));
    }
}

// The first dig-or-drop question is explained in the bubble, which stays
// while the question waits. A refusal meanwhile (a drop the cell does not
// take) is shown for its time, and the explanation then comes back; once
// the question is answered, the refusal's end hides the bubble.
TEST_F(Warnings, AnOpenQuestionsExplanationComesBackAfterARefusal) {
    hud->m_values.InitWarMsgTime = 3000;
    time.clock = 1000;
    hud->m_choiceShown = 1;
    hud->mWarnings.ExplainChoice("DigOrDrop");
    Tick(2);
    time.clock = 9000;  // long read: the question keeps it
    Tick();
    const TString explanation = garden->GetLocalizedText("WarningMsg_DigOrDrop");
    EXPECT_EQ(text->GetText(), explanation);
    hud->mWarnings.Warn("PlaceGround");
    Tick();
    EXPECT_EQ(text->GetText(), garden->GetLocalizedText("WarningMsg_PlaceGround"));
    time.clock = 12001;
    Tick();
    EXPECT_EQ(text->GetText(), explanation);
    time.clock = 20000;
    Tick();
    EXPECT_TRUE(bubble->HasFlag(kWindowShown));
    EXPECT_EQ(hud->mWarnings.m_warningKey, TString("DigOrDrop"));

    hud->mWarnings.Warn("PlaceGround");
    Tick();
    hud->m_choiceShown = 0;  // answered
    time.clock = 23001;
    Tick();
    EXPECT_EQ(hud->mWarnings.m_warningShown, 0);
    EXPECT_FALSE(bubble->HasFlag(kWindowShown));
}

TEST_F(Warnings, NearTheScreensEdgeTheBubbleStaysWhole) {
    Raise("NoAction", 1000);
    Tick();
    const struct {
        TVec2 gardener;
        int32_t left, top;
    } cases[] = {
        {TVec2(700, 300), 800 - 320, 170},  // right edge
        {TVec2(400, 100), 410, 0},          // top edge
        {TVec2(-50, 300), 0, 170},          // left edge
    };
    for (const auto& c : cases) {
        gardenerLink.position = c.gardener;
        Tick();
        EXPECT_EQ(bubble->GetRect().left, c.left) << c.gardener.x;
        EXPECT_EQ(bubble->GetRect().top, c.top) << c.gardener.x;
    }
}

// In a corner of the view the bubble pushed whole onto the screen would lie
// over the gardener it speaks for (before, it did: his figure hidden under
// a death notice at the top right): it stands beside him instead, still
// whole on the screen.
TEST_F(Warnings, PushedIntoACornerTheBubbleLeavesTheGardenerInSight) {
    Raise("PlantDied", 100000);
    gardenerLink.position = TVec2(737, 83);
    Tick(2);
    const TRect& at = bubble->GetRect();
    EXPECT_GE(at.left, 0);
    EXPECT_GE(at.top, 0);
    EXPECT_LE(at.right, 800);
    EXPECT_LE(at.bottom, 600);
    const TRect figure(737 - 19, 83 - 55, 737 + 14, 83);
    const bool overlaps =
        at.left < figure.right && figure.left < at.right && at.top < figure.bottom && figure.top < at.bottom;
    EXPECT_FALSE(overlaps) << at.left << "," << at.top;
}

// A card over the garden (the message card, the tutorial's panel) is drawn
// over the bubble: where one would hide it, the bubble stands at the
// nearest place clear of every card, and goes back over the gardener once
// they are gone.
TEST_F(Warnings, TheBubbleStandsClearOfTheCardsOverTheGarden) {
    TWindow* message = Group("MessageWindow");
    message->MoveTo(20, 20);
    message->SetSize(720, 180);
    TWindow* tutorial = Group("TutorialWindow");
    tutorial->MoveTo(20, 20);
    tutorial->SetSize(360, 255);
    Raise("GoodsBack", 100000);
    Tick();
    const struct {
        bool message, tutorial;
        TVec2 gardener;  // the bubble wants (x + 10, y - 130)
        int32_t left, top;
    } cases[] = {
        {true, false, TVec2(400, 300), 410, 204},  // under the message card
        {false, true, TVec2(290, 230), 384, 100},  // beside the panel is nearer
        {true, true, TVec2(290, 230), 384, 204},   // beside one, under the other
        {true, true, TVec2(400, 500), 410, 370},   // clear of both already
        {false, false, TVec2(290, 230), 300, 100},
    };
    for (const auto& c : cases) {
        message->SetFlags(c.message ? kWindowShown : 0);
        tutorial->SetFlags(c.tutorial ? kWindowShown : 0);
        gardenerLink.position = c.gardener;
        Tick();
        EXPECT_EQ(bubble->GetRect().left, c.left) << c.message << c.tutorial << " " << c.gardener.x;
        EXPECT_EQ(bubble->GetRect().top, c.top) << c.message << c.tutorial << " " << c.gardener.x;
    }
}

TEST_F(Warnings, AZeroDurationHidesAtTheNextAdvanceWithoutShowing) {
    time.clock = 10;
    Raise("NoAction", 0);
    Tick();
    Tick();  // the clock has not advanced: shown at the deadline
    time.clock = 11;
    Tick();
    EXPECT_EQ(hud->mWarnings.m_warningShown, 0);
    EXPECT_FALSE(bubble->HasFlag(kWindowShown));
}

TEST_F(Warnings, AnUnknownKeyKeepsTheOldTextAndStillRunsOnTime) {
    text->SetText("old");
    Raise("Nonsense", 0);
    Tick();
    EXPECT_EQ(text->GetText(), TString("old"));
    time.clock = 1;
    Tick();
    EXPECT_EQ(hud->mWarnings.m_warningShown, 0);
}

TEST_F(Warnings, ATeardownDuringAWarningLeavesTheNextGardenSetUpFirst) {
    Raise("NoAction", 1000);
    Tick();  // set up: the next step would show
    CGUIActionManager::Shutdown();
    EXPECT_FALSE(bubble->HasFlag(kWindowShown));
    hud = Hud();
    Raise("NoActionYet", 1000);
    Tick();
    EXPECT_EQ(text->GetText(), garden->GetLocalizedText("WarningMsg_NoActionYet"));
    EXPECT_FALSE(bubble->HasFlag(kWindowShown));
}

// Tutorial pointers and the dialog box.

TEST_F(HudPieces, AWarningWithoutItsWidgetsStillRunsOnTime) {
    CGUIActionManager* hud = Hud();
    hud->m_values.InitWarMsgTime = 0;
    hud->mWarnings.m_warningShown = 1;
    hud->mWarnings.SetWarningKey("NoAction");
    Tick(3);
    time.clock = 5;
    Tick();
    EXPECT_EQ(hud->mWarnings.m_warningShown, 0);
}

TEST_F(HudPieces, APointerShownTwiceReplacesTheFirst) {
    CGUIActionManager* hud = Hud();
    hud->mMarkers.ShowTutorialArrow();
    hud->mMarkers.ShowTutorialArrow();  // ASan: the first goes
    hud->mMarkers.ShowPointEffect();
    hud->mMarkers.ShowPointEffect();
    EXPECT_NE(hud->mMarkers.m_tutorialArrow, nullptr);
    EXPECT_NE(hud->mMarkers.m_pointEffect, nullptr);
    hud->mMarkers.HideTutorialArrow();
    hud->mMarkers.HideTutorialArrow();
    EXPECT_EQ(hud->mMarkers.m_tutorialArrow, nullptr);
}

TEST_F(HudPieces, ClosingTheDialogEndsTheTutorialOnlyAtItsLastStep) {
    CGUIActionManager* hud = Hud();
    hud->mMarkers.ShowTutorialArrow();
    hud->mMarkers.ShowPointEffect();
    garden->tutorial.on = true;
    garden->tutorial.step = "WaterTree";
    hud->CPP_CloseDialogBox();
    EXPECT_EQ(hud->mMessages.m_closeMessageRequest, 1);
    EXPECT_TRUE(garden->tutorial.on);
    EXPECT_NE(hud->mMarkers.m_tutorialArrow, nullptr);
    garden->tutorial.step = "HowToPlay";
    hud->CPP_CloseDialogBox();
    EXPECT_FALSE(garden->tutorial.on);
    EXPECT_EQ(hud->mMarkers.m_tutorialArrow, nullptr);
    EXPECT_NE(hud->mMarkers.m_pointEffect, nullptr);
}

TEST_F(HudPieces, TheNextUpdateAfterTheDialogClosesEndsTheTutorialAtAnyStep) {
    CGUIActionManager* hud = Hud();
    hud->mMarkers.ShowTutorialArrow();
    hud->mMarkers.ShowPointEffect();
    garden->tutorial.on = true;
    garden->tutorial.step = "WaterTree";
    hud->CPP_CloseDialogBox();
    Tick();
    EXPECT_FALSE(garden->tutorial.on);
    EXPECT_EQ(hud->mMarkers.m_tutorialArrow, nullptr);
    EXPECT_EQ(hud->mMarkers.m_pointEffect, nullptr);
    EXPECT_EQ(hud->mMessages.m_closeMessageRequest, 0);
}

TEST_F(HudPieces, TheSkipQuestionTogglesTheTutorialButtons) {
    CGUIActionManager* hud = Hud();
    TWindow* back = Add("TutorialWindow", "Button", "back");
    TWindow* yes = Add("TutorialWindow", "Button", "yes");
    TWindow* no = Add("TutorialWindow", "Button", "no");
    garden->tutorial.step = "Welcome";
    hud->CPP_SetupSkipWindow();
    EXPECT_FALSE(back->HasFlag(kWindowShown));
    EXPECT_TRUE(yes->HasFlag(kWindowShown) && no->HasFlag(kWindowShown));
    EXPECT_TRUE(garden->tutorial.skipPromptMode);
    hud->CPP_SetupSkipWindow();
    EXPECT_TRUE(back->HasFlag(kWindowShown));
    EXPECT_FALSE(yes->HasFlag(kWindowShown) || no->HasFlag(kWindowShown));
    EXPECT_FALSE(garden->tutorial.skipPromptMode);
}

TEST_F(HudPieces, AtTheLastStepOnlyTheClosingButtonShows) {
    Hud();
    TWindow* skip = Add("TutorialWindow", "Button", "skip");
    TWindow* back = Add("TutorialWindow", "Button", "back");
    TWindow* close = Add("TutorialWindow", "Button", "close");
    garden->tutorial.on = true;
    garden->tutorial.step = "EnterOverview";
    Tick();
    EXPECT_TRUE(skip->HasFlag(kWindowShown));
    EXPECT_FALSE(close->HasFlag(kWindowShown));
    garden->tutorial.step = "HowToPlay";
    Tick();
    EXPECT_FALSE(skip->HasFlag(kWindowShown));
    EXPECT_FALSE(back->HasFlag(kWindowShown));
    EXPECT_TRUE(close->HasFlag(kWindowShown));
}

TEST_F(HudPieces, TheItemTooltipGoesWhileTheHudHasThePointer) {
    CGUIActionManager* hud = Hud();
    TWindow* tooltip = Add("Garden", "Window", "ToolTip");
    auto* shop = static_cast<TButton*>(Add("ToolBar", "Button", "ShopButton"));
    hud->Draw();
    EXPECT_TRUE(tooltip->HasFlag(kWindowShown));  // the pointer is on the garden
    shop->SetState(TButton::kRollover);
    hud->Draw();
    EXPECT_FALSE(tooltip->HasFlag(kWindowShown));
}

// Money.

TEST_F(HudPieces, AGainCountsUpOneUnitPerUpdateAndALossShowsAtOnce) {
    TText* money = AddText("Hud", "Money");
    CGUIActionManager* hud = Hud();
    hud->m_shownMoney = 100;
    CPurse::Get().Start(100);
    CPurse::Get().Set(105);
    time.clock = 50;
    for (int32_t step = 1; step <= 5; ++step) {
        Tick();
        EXPECT_EQ(hud->m_shownMoney, 100 + step);
        EXPECT_EQ(hud->m_coinSoundPlaying, step < 5 ? 1 : 0) << step;
        EXPECT_EQ(hud->m_moneyEffectUntil, 800);  // not restarted
    }
    EXPECT_FALSE(CPurse::Get().IsCounting());
    EXPECT_EQ(money->GetText(), TString("105"));
    CPurse::Get().Set(20);
    Tick();
    EXPECT_EQ(hud->m_shownMoney, 20);
    EXPECT_EQ(money->GetText(), TString("20"));
    // A negative amount stores 0 without starting the counter.
    CPurse::Get().Set(-4);
    EXPECT_EQ(CPurse::Get().Money(), 0);
    EXPECT_FALSE(CPurse::Get().IsCounting());
}

// A garden loaded with its money at the ceiling and its counter far behind:
// within seconds of updates the counter shows all of it, every digit.
TEST_F(HudPieces, TheCounterReachesAnyAmountAndShowsItWhole) {
    TText* money = AddText("Hud", "Money");
    CGUIActionManager* hud = Hud();
    hud->m_shownMoney = 0;
    CPurse::Get().Start(0);
    CPurse::Get().Set(INT32_MAX);
    time.clock = 50;
    int32_t updates = 0;
    for (; updates < 2000 && CPurse::Get().IsCounting(); ++updates) Tick();
    EXPECT_LT(updates, 2000) << "about 8 ms an update";
    EXPECT_EQ(hud->m_shownMoney, INT32_MAX);
    EXPECT_EQ(money->GetText(), TString("2147483647"));
}

// A paying visitor through the real link: the coin over the visitor, the
// good's price counted up on the HUD one unit per update; a tired buyer adds
// nothing.
TEST_F(HudPieces, APayingVisitorShowsTheDollarAndTheMoneyCountsUp) {
    TText* money = AddText("Hud", "Money");
    CGuiHudLink link;
    CHudLink::Set(&link);
    CGUIActionManager* hud = Hud();
    hud->SetSalePrice("lemonade", 4);
    hud->SetSalePrice("ticket", 3);
    hud->m_shownMoney = 50;
    CPurse::Get().Start(50);
    CPurse::Get().SetCounting(false);
    CNpcValues values;
    time.Push({0, 0, 0});
    CNpc visitor(CNpc::kWoman, 0, 2.0f, 1.0f, 0, 1, values);
    visitor.CreateBody();
    visitor.SetBodyPosition(TVec2(300, 400));

    const struct {
        int32_t action, need, gain;
    } sales[] = {
        {CNpc::kBuy, CNpc::kThirsty, 4},   // a lemonade
        {CNpc::kWalk, CNpc::kThirsty, 3},  // the ticket at the gate
        {CNpc::kBuy, CNpc::kTired, 0},     // nothing to sell for tiredness
    };
    for (const auto& sale : sales) {
        const int32_t before = CPurse::Get().Money();
        visitor.look.action = CNpc::Action(sale.action);
        visitor.wishes.need = sale.need;
        if (visitor.look.moneySprite) visitor.look.moneySprite->SetAnimation("DoAnim");
        visitor.ShowSaleDollar();
        EXPECT_EQ(visitor.look.moneySprite->GetAnimation(), TString("Dollar"));
        EXPECT_EQ(visitor.look.moneySprite->GetPosition(), TVec2(300, 330));
        EXPECT_EQ(CPurse::Get().Money(), before + sale.gain);
        EXPECT_TRUE(CPurse::Get().IsCounting());
        for (int32_t step = 1; step <= sale.gain; ++step) {
            Tick();
            EXPECT_EQ(hud->m_shownMoney, before + step);
        }
        Tick();
        EXPECT_FALSE(CPurse::Get().IsCounting());
        EXPECT_EQ(hud->m_coinSoundPlaying, 0);
        EXPECT_EQ(money->GetText(), TString(std::to_string(before + sale.gain).c_str()));
    }
    CHudLink::Set(nullptr);
}

// The fill bar.

TEST(ProgressStage, EighthsOpenBelowClosedAbove) {
    struct Case {
        float quantity, maximum;
        const char* stage;
    } cases[] = {
        {8, 8, "Bar_Item_FirstStage"},    {7, 8, "Bar_Item_SecondStage"},   {6, 8, "Bar_Item_ThirdStage"},
        {5, 8, "Bar_Item_ForthStage"},    {1, 8, "Bar_Item_EighthStage"},   {0, 8, "Bar_Item_NinthStage"},
        {9, 8, "Bar_Item_NinthStage"},    {1, 0, "Bar_Item_NinthStage"},    {-1, 8, "Bar_Item_NinthStage"},
        {51, 100, "Bar_Item_ForthStage"}, {50, 100, "Bar_Item_FifthStage"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(CGUIActionManager::ProgressStage(c.quantity, c.maximum), c.stage)
            << c.quantity << "/" << c.maximum;
}

// Congratulations.

TEST_F(HudPieces, CongratulationsAreAskedOnceAtExactlyTwelveBronzes) {
    CGUIActionManager* hud = Hud();
    for (int32_t count : {11, 13}) {
        hud->mCertificates.m_bronzeAwards = count;
        hud->CPP_VerifyCongratulationsWindow();
        EXPECT_EQ(hud->mCertificates.m_congratulationsPending, 0) << count;
    }
    // The dialog's script is not run here: DoModal records its name.
    script->DoLuaString("function DoModal(name) gOpenedModal = name end");
    hud->mCertificates.m_bronzeAwards = 12;
    hud->CPP_VerifyCongratulationsWindow();
    EXPECT_EQ(hud->mCertificates.m_congratulationsPending, 1);
    EXPECT_EQ(hud->mCertificates.m_congratulationsShown, 1);
    Tick();
    EXPECT_EQ(hud->mCertificates.m_congratulationsPending, 0);
    EXPECT_TRUE(garden->clock.paused);
    lua_pushstring(script->GetState(), "gOpenedModal");
    lua_gettable(script->GetState(), LUA_GLOBALSINDEX);
    EXPECT_STREQ(lua_tostring(script->GetState(), -1), "scripts/congratulations.lua");
    lua_pop(script->GetState(), 1);
    hud->CPP_VerifyCongratulationsWindow();
    EXPECT_EQ(hud->mCertificates.m_congratulationsPending, 0);
}

// The shop.

class Shop : public HudPieces {
protected:
    void SetUp() override {
        HudPieces::SetUp();
        BuildHud();
        for (const char* name : {"Shop", "BarLeft", "BarRight"}) Add("ShopFrame", "Image", name)->MoveTo(2000, 2000);
        hud = Hud();
        hud->BindWidgets();
        CHudButtons buttons;
        for (auto [name, slot] : {std::pair{"ScrollLeftButton", &buttons.scrollLeft},
                                  {"ScrollRightButton", &buttons.scrollRight},
                                  {"ScrollFFLeftButton", &buttons.scrollFastLeft},
                                  {"ScrollFFRightButton", &buttons.scrollFastRight}})
            *slot = static_cast<TButton*>(Add("Scroll", "Button", name));
        hud->SetButtons(buttons);
        CPurse::Get().Start(100000);
    }
    std::vector<std::string> List() {
        std::vector<std::string> names;
        for (int32_t i = 0; i < hud->mShop.m_shopCount - 1; ++i)
            names.push_back(hud->mShop.m_visibleShop[i]->m_name.CStr());
        return names;
    }
    void Unlock(std::initializer_list<const char*> names) {
        for (const char* name : names) hud->mShop.FindCatalogueSlot(name)->m_unlocked = 1;
    }
    CGUIActionManager* hud = nullptr;
};

TEST_F(Shop, ANewGardenListsTheSevenStartItems) {
    hud->mShop.LayoutShopSlots();
    EXPECT_EQ(List(), (std::vector<std::string>{"shovel", "wateringcan", "brick", "seeddaisy", "seedgrass", "tree_elm",
                                                "well"}));
    EXPECT_EQ(hud->mShop.m_shopCount, 8);
    hud->mShop.CPP_IncreaseShopIndex();
    EXPECT_EQ(hud->mShop.m_shopIndex, 0);
    // All seven show, left to right 65 apart.
    EXPECT_TRUE(hud->mShop.FindCatalogueSlot("shovel")->m_button->HasFlag(kWindowShown));
    EXPECT_EQ(hud->mShop.FindCatalogueSlot("well")->m_button->GetRect().left, 420);
}

TEST_F(Shop, PagingStopsAtTheLastSevenAndJumpsByCategory) {
    Unlock({"irrigation", "squeege", "seedlupin"});
    hud->mShop.LayoutShopSlots();
    ASSERT_EQ(hud->mShop.m_shopCount, 11);
    for (int i = 0; i < 5; ++i) hud->mShop.CPP_IncreaseShopIndex();
    EXPECT_EQ(hud->mShop.m_shopIndex, 3);
    hud->mShop.CPP_DecreaseShopIndex();
    EXPECT_EQ(hud->mShop.m_shopIndex, 2);
    hud->mShop.m_shopIndex = 0;
    // Towards the first flower seed (index 5), but no further than the last
    // full page: entries 3..9, the flower seeds among them, no empty place.
    hud->mShop.CPP_IncreaseShopIndexFF();
    EXPECT_EQ(hud->mShop.m_categoryFirst[1], 5);
    EXPECT_EQ(hud->mShop.m_shopIndex, 3);
    hud->mShop.CPP_DecreaseShopIndexFF();  // 3 - 8 <= 0
    EXPECT_EQ(hud->mShop.m_shopIndex, 0);
    // A longer list: the jump lands on the category's first entry.
    Unlock({"garbagebag", "trashcan", "recyclingcan", "seednarcissus", "seedrose", "seedtulip"});
    hud->mShop.LayoutShopSlots();
    ASSERT_EQ(hud->mShop.m_shopCount, 17);
    hud->mShop.CPP_IncreaseShopIndexFF();
    EXPECT_EQ(hud->mShop.m_shopIndex, hud->mShop.m_categoryFirst[1]);
    EXPECT_EQ(hud->mShop.m_shopIndex, 8);
}

TEST_F(Shop, WithToolsAndDecorationsTheJumpGoesToTheDecorations) {
    hud->mShop.HideShopSlots(false);
    Unlock({"shovel", "wateringcan", "irrigation", "squeege", "garbagebag", "trashcan", "brick", "recyclingcan",
            "bench", "well", "bearstatue"});
    hud->mShop.LayoutShopSlots();
    // The decorations start at 8; the last full page (4..10) shows them all.
    hud->mShop.CPP_IncreaseShopIndexFF();
    EXPECT_EQ(hud->mShop.m_categoryFirst[5], 8);
    EXPECT_EQ(hud->mShop.m_shopIndex, 4);
}

TEST_F(Shop, AnEntryTooDearShowsItsSecondButtonInPlace) {
    CPurse::Get().Start(0);
    for (const catalogue::Item& item : catalogue::ShopItems())
        CShopPrices::Get().Set(item.name, TString(item.name) == "brick" ? 5 : 0);
    hud->mShop.LayoutShopSlots();
    CShopSlot* brick = hud->mShop.FindCatalogueSlot("brick");
    EXPECT_FALSE(brick->m_button->HasFlag(kWindowShown));
    EXPECT_TRUE(brick->m_button2->HasFlag(kWindowShown));
    EXPECT_EQ(brick->m_button2->GetRect().left, 160);
    CPurse::Get().Start(5);
    hud->mShop.LayoutShopSlots();
    EXPECT_TRUE(brick->m_button->HasFlag(kWindowShown));
    EXPECT_FALSE(brick->m_button2->HasFlag(kWindowShown));
}

TEST_F(Shop, BadgesGoLeftToRightOntoTheUnboughtEntries) {
    // The start items come bought; the shovel and brick are made new again.
    hud->mShop.FindCatalogueSlot("shovel")->m_seen = 0;
    hud->mShop.FindCatalogueSlot("brick")->m_seen = 0;
    Unlock({"seedrose"});
    // The shipped sizes: entries 56 square, badges 30.
    const char* marked[] = {"shovel", "brick", "seedrose"};
    for (const char* name : marked) hud->mShop.FindCatalogueSlot(name)->m_button->SetSize(56, 56);
    for (CShopSlot* badge : hud->mShop.m_newItemSlots) badge->m_button->SetSize(30, 30);
    hud->mShop.LayoutShopSlots();
    // shovel 30, can 95, brick 160, daisy 225, rose 290, grass 355, elm 420
    for (int32_t b = 0; b < 3; ++b) {
        TButton* badge = hud->mShop.m_newItemSlots[b]->m_button;
        ASSERT_NE(badge, nullptr);
        EXPECT_TRUE(badge->HasFlag(kWindowShown)) << b;
        // On its entry, within the entry's height: the tray's groups show
        // nothing below their band.
        const TRect entry = hud->mShop.FindCatalogueSlot(marked[b])->m_button->GetRect();
        const TRect r = badge->GetRect();
        EXPECT_GE(r.left, entry.left) << b;
        EXPECT_LT(r.left, entry.right) << b;
        EXPECT_GE(r.top, 0) << b;
        EXPECT_LE(r.bottom, entry.bottom) << b;
    }
    EXPECT_FALSE(hud->mShop.m_newItemSlots[3]->m_button->HasFlag(kWindowShown));
}

// A new item's banner, then the tray opened: the page holds the item, also
// when the list has grown past it; an item in view keeps the page; the
// announcement lasts until the open tray has shown the item.
TEST_F(Shop, OpeningAfterABannerShowsTheAnnouncedItem) {
    Unlock({"irrigation", "squeege", "garbagebag", "trashcan", "recyclingcan", "seedlupin", "seedrose"});
    CShopSlot* tulip = hud->mShop.FindCatalogueSlot("seedtulip");
    tulip->m_unlocked = 1;
    hud->mShop.NoteAnnounced(tulip);
    hud->mShop.CPP_ShowShop();
    hud->mShop.LayoutShopSlots();
    // tools 0..7, daisy 8, lupin 9, rose 10, tulip 11, grass 12, elm 13, well 14
    EXPECT_EQ(hud->mShop.m_shopIndex, 8);
    EXPECT_TRUE(tulip->m_button->HasFlag(kWindowShown));
    EXPECT_TRUE(hud->mShop.m_newItemSlots[0]->m_button->HasFlag(kWindowShown));
    struct Case {
        const char* item;
        int32_t index, expected;
    } cases[] = {
        {"well", 0, 8},       // the last full page, no empty place
        {"seedlupin", 5, 5},  // already in view: the page stays
        {"squeege", 12, 3},   // to the left of the page
    };
    for (const Case& c : cases) {
        hud->mShop.m_shopOpen = hud->mShop.m_shopOpening = 0;
        hud->mShop.m_shopIndex = c.index;
        CShopSlot* slot = hud->mShop.FindCatalogueSlot(c.item);
        slot->m_seen = 0;
        hud->mShop.m_announced.clear();  // this case's banner alone
        hud->mShop.NoteAnnounced(slot);
        hud->mShop.CPP_ShowShop();
        EXPECT_EQ(hud->mShop.m_shopIndex, c.expected) << c.item;
    }
    // Used up once the open tray has shown it; an item placed since is no
    // longer sought.
    hud->mShop.m_shopOpening = 0;
    hud->mShop.m_shopOpen = 1;
    hud->mShop.LayoutShopSlots();
    hud->mShop.m_shopOpen = 0;
    hud->mShop.m_shopIndex = 12;
    hud->mShop.CPP_ShowShop();
    EXPECT_EQ(hud->mShop.m_shopIndex, 12);
    hud->mShop.m_shopOpen = hud->mShop.m_shopOpening = 0;
    hud->mShop.m_shopIndex = 0;
    tulip->m_seen = 1;
    hud->mShop.NoteAnnounced(tulip);
    hud->mShop.CPP_ShowShop();
    EXPECT_EQ(hud->mShop.m_shopIndex, 0);
}

// The garbage bag unlocked while the player has the tray up at the kiosks'
// page: as it slides in; open, with the pointer on an entry, on the shop
// button, or off the tray on the bag's banner; going by itself and brought
// back at the shop button. No entry moves and the page stays, whatever the
// pointer does (it rests, goes to the banner and comes back to an entry),
// until the tray has slid out: a click on a place the player has seen buys
// what he saw there. The next opening takes the bag into its own place and
// shows its page, the bag first and marked new.
TEST_F(Shop, AnItemUnlockedWhileTheTrayShowsMovesNoEntryUntilItHasClosed) {
    TWindow* shopButton = Add("ToolBar", "Button", "ShopButton");
    shopButton->MoveTo(72, 534);
    shopButton->SetSize(50, 50);
    garden->clock.initShopTimeToClose = 100000;
    CShopSlot* bag = hud->mShop.FindCatalogueSlot("garbagebag");
    auto pointAt = [&](TPoint at) {
        garden->pointer.event[0] = at.x;
        garden->pointer.event[1] = at.y;
    };
    auto frame = [&] {
        Tick();
        hud->mShop.LayoutShopSlots();  // as the HUD draw lays the tray out
    };
    auto settle = [&] {
        for (int32_t n = 0; n < 100 && (hud->mShop.m_shopOpening || hud->mShop.m_shopClosing); ++n) frame();
    };
    // The item each shown entry offers, by its place on the tray.
    auto places = [&] {
        std::map<int32_t, std::string> shown;
        for (int32_t i = 0; i < kCatalogueSize; ++i) {
            const CShopSlot* slot = hud->mShop.CatalogueSlot(i);
            for (const TButton* button : {slot->m_button, slot->m_button2})
                if (button && button->HasFlag(kWindowShown)) shown[button->GetRect().left] = slot->m_name.CStr();
        }
        return shown;
    };
    const TPoint lawn{400, 300}, entry{400, 560}, shopButtonCentre{97, 558}, banner{120, 60};
    struct Case {
        const char* when;
        int32_t framesAfterOpening;  // -1: open, then going by itself
        TPoint pointer;
    } cases[] = {
        {"sliding in", 3, lawn},
        {"open, the pointer on an entry", 100, entry},
        {"open, the pointer on the shop button", 100, shopButtonCentre},
        {"open, the pointer on the banner", 100, banner},
        {"going by itself, brought back", -1, lawn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        bag->m_unlocked = bag->m_seen = 0;
        Unlock({"seedlupin", "seednarcissus", "seedsunflower", "tree_palm", "lemonade", "bench", "bearstatue"});
        time.clock = garden->clock.gameClock = 1000;
        pointAt(c.pointer);
        hud->mShop.m_shopIndex = 7;  // the last page: palm, lemonade, bench, bear, well
        hud->mShop.CPP_ShowShop();
        if (c.framesAfterOpening < 0) {
            settle();
            garden->clock.shopCloseTime = 0;
            frame();
            ASSERT_EQ(hud->mShop.m_shopClosing, 1);
        } else {
            for (int32_t n = 0; n < c.framesAfterOpening && hud->mShop.m_shopOpening; ++n) frame();
        }
        frame();
        const auto before = places();
        ASSERT_EQ(before.size(), 7u);
        bag->m_unlocked = 1;
        hud->mShop.NoteAnnounced(bag);
        if (c.framesAfterOpening < 0) {
            garden->clock.shopCloseTime = 100000;
            pointAt(shopButtonCentre);
            hud->mShop.CPP_ShowShop();
        }
        bool moved = false;  // the first move is told, not every frame after it
        for (TPoint at : {c.pointer, banner, entry}) {
            pointAt(at);
            for (int32_t n = 0; n < 20; ++n) {
                frame();
                if (const auto now = places(); now != before && !moved) {
                    moved = true;
                    EXPECT_EQ(now, before) << "pointer at " << at.x << ", " << at.y << ", frame " << n;
                }
            }
            EXPECT_EQ(hud->mShop.m_shopIndex, 7);
        }
        ASSERT_EQ(hud->mShop.m_shopOpen, 1);
        // Shut at the shop button and opened again.
        hud->mShop.CPP_ShowShop();
        settle();
        ASSERT_EQ(hud->mShop.m_shopOpen, 0);
        hud->mShop.CPP_ShowShop();
        settle();
        frame();
        // shovel, can, bag 2, brick, daisy, lupin, narcissus, sunflower, ...
        EXPECT_EQ(hud->mShop.m_shopIndex, 2);
        EXPECT_EQ(places()[30], "garbagebag");
        EXPECT_TRUE(hud->mShop.m_newItemSlots[0]->m_button->HasFlag(kWindowShown));
        hud->mShop.CPP_ShowShop();
        settle();
    }
}

// The garbage bag unlocked while the tray is open at its last page: the bag
// its banner announces is on the open tray all the same, at the list's end,
// one scroll to the right away, and the entries seen before stay in place.
TEST_F(Shop, AnItemUnlockedWhileTheTrayIsOpenJoinsTheEndOfItsList) {
    garden->clock.initShopTimeToClose = 100000;
    CShopSlot* bag = hud->mShop.FindCatalogueSlot("garbagebag");
    auto frame = [&] {
        Tick();
        hud->mShop.LayoutShopSlots();
    };
    auto shows = [&](const CShopSlot* slot) {
        return (slot->m_button && slot->m_button->HasFlag(kWindowShown)) ||
               (slot->m_button2 && slot->m_button2->HasFlag(kWindowShown));
    };
    Unlock({"seedlupin", "seednarcissus", "seedsunflower", "tree_palm", "lemonade", "bench", "bearstatue"});
    time.clock = garden->clock.gameClock = 1000;
    hud->mShop.m_shopIndex = 7;  // the last page: palm, lemonade, bench, bear, well
    hud->mShop.CPP_ShowShop();
    for (int32_t n = 0; n < 100 && hud->mShop.m_shopOpening; ++n) frame();
    ASSERT_EQ(hud->mShop.m_shopOpen, 1);
    const CShopSlot* well = hud->mShop.m_visibleShop[hud->mShop.m_shopCount - 2];
    const int32_t wellAt = well->m_button->GetRect().left;
    bag->m_unlocked = 1;
    hud->mShop.NoteAnnounced(bag);
    frame();
    EXPECT_FALSE(shows(bag));
    EXPECT_EQ(well->m_button->GetRect().left, wellAt);
    hud->mShop.CPP_IncreaseShopIndex();
    frame();
    EXPECT_EQ(hud->mShop.m_shopIndex, 8);
    EXPECT_TRUE(shows(bag));
}

// The garbage bag and then the trash can announced while the tray was shut,
// then the statue far from both: each opening shows the oldest item not yet
// shown, until every one has been in view of the open tray (the bag's page
// shows the can too).
TEST_F(Shop, EveryAnnouncedItemIsShownInTurn) {
    Unlock({"seedlupin", "seednarcissus", "seedsunflower", "tree_palm", "lemonade", "bench"});
    hud->mShop.m_shopIndex = 7;
    for (const char* item : {"garbagebag", "trashcan", "lionstatue"}) {
        CShopSlot* slot = hud->mShop.FindCatalogueSlot(item);
        slot->m_unlocked = 1;
        slot->m_seen = 0;
        hud->mShop.NoteAnnounced(slot);
    }
    // shovel, can, bag 2, trash can 3, brick, daisy, lupin, narcissus,
    // sunflower, grass, elm, palm, lemonade, bench, lion 14, well 15
    auto openAndShut = [&] {
        hud->mShop.CPP_ShowShop();
        const int32_t page = hud->mShop.m_shopIndex;
        hud->mShop.m_shopOpening = 0;
        hud->mShop.m_shopOpen = 1;
        hud->mShop.LayoutShopSlots();
        hud->mShop.m_shopOpen = 0;
        return page;
    };
    EXPECT_EQ(openAndShut(), 2);
    EXPECT_EQ(openAndShut(), 9);  // the lion, on the last full page
    hud->mShop.m_shopIndex = 4;
    EXPECT_EQ(openAndShut(), 4);  // nothing left to show
}

// Quit and continue: the saved garden keeps the announced item, in the
// flags of the badges (never offered), and the first opening after the
// reload shows its page. A saved announcement of an item since placed, or
// not on offer, is dropped; a file without one has those flags at 0.
TEST_F(Shop, TheAnnouncedItemComesBackWithTheSavedGarden) {
    Unlock({"seedlupin", "seednarcissus", "seedsunflower", "tree_palm", "lemonade", "bench", "bearstatue"});
    hud->mShop.m_newItemSlots[6]->m_seen = 1;  // a badge's second flag goes on as it was
    CHudSaveValues none = hud->GetSaveValues();
    for (int32_t k = 0; k < kNewItemSlotCount; ++k) EXPECT_FALSE(none.shopSlots[kCatalogueSize + k][0]) << k;
    CShopSlot* bag = hud->mShop.FindCatalogueSlot("garbagebag");
    bag->m_unlocked = 1;
    hud->mShop.NoteAnnounced(bag);
    const CHudSaveValues saved = hud->GetSaveValues();
    EXPECT_TRUE(saved.shopSlots[kCatalogueSize + 6][1]);
    struct Case {
        const char* what;
        CHudSaveValues values;
        int32_t page;
    } cases[] = {{"kept", saved, 2}, {"none saved", none, 7}, {"placed since", saved, 7}, {"locked", saved, 7}};
    cases[2].values.shopSlots[4][1] = true;
    cases[3].values.shopSlots[4][0] = false;
    for (const Case& c : cases) {
        // A new garden window binds the slots afresh, then the file loads.
        hud->BindWidgets();
        hud->SetSaveValues(c.values);
        hud->mShop.m_shopOpen = hud->mShop.m_shopOpening = 0;
        hud->mShop.m_shopIndex = 7;
        hud->mShop.CPP_ShowShop();
        EXPECT_EQ(hud->mShop.m_shopIndex, c.page) << c.what;
        EXPECT_FALSE(hud->mShop.m_newItemSlots[0]->m_unlocked) << c.what;
    }
}

// Several items announced and not yet shown survive quit and continue when
// each is among the first six items on offer and never placed (their set
// goes into the badges' flags); otherwise the oldest one does. The file
// read back gives the same items, whichever form it holds.
TEST_F(Shop, SeveralAnnouncedItemsComeBackWithTheSavedGarden) {
    // On offer and never placed, in catalogue order: bag, trash can, lupin,
    // narcissus, sunflower, palm, lemonade, lion.
    Unlock({"garbagebag", "trashcan", "seedlupin", "seednarcissus", "seedsunflower", "tree_palm", "lemonade",
            "lionstatue"});
    struct Case {
        std::vector<const char*> announced;  // oldest first
        std::vector<const char*> kept;       // in the order they come back
        int32_t flags;
    } cases[] = {
        {{"trashcan", "garbagebag"}, {"garbagebag", "trashcan"}, 64 | 1 | 2},
        {{"tree_palm", "seedlupin", "trashcan"}, {"trashcan", "seedlupin", "tree_palm"}, 64 | 2 | 4 | 32},
        {{"lemonade", "garbagebag"}, {"lemonade"}, 25 + 1},  // the lemonade is the seventh new one
        {{"seednarcissus"}, {"seednarcissus"}, 10 + 1},
    };
    for (const Case& c : cases) {
        hud->mShop.m_announced.clear();
        for (const char* item : c.announced) hud->mShop.NoteAnnounced(hud->mShop.FindCatalogueSlot(item));
        const CHudSaveValues saved = hud->GetSaveValues();
        int32_t flags = 0;
        for (int32_t k = 0; k < kNewItemSlotCount; ++k) flags |= int32_t(saved.shopSlots[kCatalogueSize + k][0]) << k;
        EXPECT_EQ(flags, c.flags) << c.announced[0];
        hud->BindWidgets();
        hud->SetSaveValues(saved);
        std::vector<std::string> kept;
        for (CShopSlot* slot : hud->mShop.Announced()) kept.push_back(slot->m_name.CStr());
        EXPECT_EQ(kept, std::vector<std::string>(c.kept.begin(), c.kept.end())) << c.announced[0];
    }
}

// Each scroll button shows its greyed twin while a press would not move the
// list, and itself while it would.
TEST_F(Shop, ScrollButtonsShowGreyedAtTheEnds) {
    const char* names[] = {"ScrollLeftButton", "ScrollRightButton", "ScrollFFLeftButton", "ScrollFFRightButton"};
    std::vector<TButton*> live, greyed;
    for (const char* name : names) {
        live.push_back(hudwidgets::GardenButton(name));
        greyed.push_back(static_cast<TButton*>(Add("Scroll", "Button", (std::string(name) + "2").c_str())));
    }
    auto shown = [&](std::initializer_list<bool> moves) {
        hud->mShop.LayoutShopSlots();
        int32_t k = 0;
        for (bool m : moves) {
            EXPECT_EQ(live[k]->HasFlag(kWindowShown), m) << names[k] << " at " << hud->mShop.m_shopIndex;
            EXPECT_EQ(greyed[k]->HasFlag(kWindowShown), !m) << names[k] << " at " << hud->mShop.m_shopIndex;
            ++k;
        }
    };
    // Seven items: nothing to scroll.
    shown({false, false, false, false});
    Unlock({"garbagebag", "trashcan", "recyclingcan", "seednarcissus", "seedrose", "seedtulip"});
    shown({false, true, false, true});  // 16 items at the first page
    hud->mShop.CPP_IncreaseShopIndex();
    shown({true, true, true, true});  // "<<" goes back to 0
    hud->mShop.m_shopIndex = 9;       // the last full page
    shown({true, false, true, false});
    EXPECT_EQ(greyed[1]->GetRect().left, live[1]->GetRect().left);
}

TEST_F(Shop, SeedAndBrickTooltipsSayWhatAPacketHolds) {
    const CToolValues& values = CToolValues::Get();
    struct Case {
        const char* item;
        std::string line;
    } cases[] = {
        {"seeddaisy", "A packet holds " + std::to_string(values.seedFlower[0]) + " seeds."},
        {"seedlily", "A packet holds " + std::to_string(values.seedFlower[7]) + " seeds."},
        {"seedgrass", "A packet holds " + std::to_string(values.seedGrass) + " seeds."},
        {"seed_bush_hosta_gold", "A packet holds " + std::to_string(values.seedBushHosta) + " seeds."},
        {"brick", "A pile holds " + std::to_string(values.brick) + " bricks."},
    };
    for (const Case& c : cases) {
        const std::string text = hud->mShop.FindCatalogueSlot(c.item)->GetDescription().CStr();
        EXPECT_NE(text.find(c.line), std::string::npos) << c.item << ": " << text;
    }
    for (const char* item : {"shovel", "wateringcan", "tree_elm", "well"})
        EXPECT_EQ(std::string(hud->mShop.FindCatalogueSlot(item)->GetDescription().CStr()).find("holds"),
                  std::string::npos)
            << item;
}

TEST_F(Shop, ThePanelSlidesInClosesByTimeAndSlidesOut) {
    garden->clock.initShopTimeToClose = 3000;
    // The pictures' sizes.
    for (auto [name, width] : {std::pair{"Shop", 560}, {"BarLeft", 36}, {"BarRight", 36}})
        Group("ShopFrame")->FindChild(name, -1)->SetSize(width, 76);
    hud->mShop.CPP_ShowShop();
    int32_t updates = 0;
    while (!hud->mShop.m_shopOpen && updates < 100) {
        Tick();
        ++updates;
    }
    ASSERT_EQ(hud->mShop.m_shopOpen, 1);
    EXPECT_EQ(hud->mShop.m_shopOpening, 0);
    EXPECT_EQ(hud->mShop.m_shopRect->top, 530);
    EXPECT_EQ(hud->mShop.m_barLeftRect->top, 502);
    EXPECT_EQ(hud->mShop.m_scrollLeftButton->GetRect().top, 505);
    // The time runs out.
    time.clock = 2999;
    Tick();
    EXPECT_EQ(hud->mShop.m_shopClosing, 0);
    time.clock = 3000;
    Tick();
    EXPECT_EQ(hud->mShop.m_shopClosing, 1);
    updates = 0;
    while (hud->mShop.m_shopOpen && updates < 100) {
        Tick();
        ++updates;
    }
    EXPECT_EQ(hud->mShop.m_shopOpen, 0);
    EXPECT_EQ(hud->mShop.m_shopClosing, 0);
    EXPECT_EQ(CHand::Get().buyMode, 0);  // nothing in hand
    EXPECT_EQ(hud->mShop.m_barLeftRect->top, 502);
    // Gone by itself: a click on the tray's place a moment later (its blank
    // band, its posts) is no click on the garden; beside it, it is.
    EXPECT_TRUE(garden->pointer.IsClickForClosedWindow(400, 595));
    EXPECT_TRUE(garden->pointer.IsClickForClosedWindow(140, 510));
    EXPECT_FALSE(garden->pointer.IsClickForClosedWindow(400, 495));
    // Closed by the player's click on the shop button: his next click on the
    // lawn there is the garden's.
    garden->pointer.closedWindows.clear();
    garden->clock.initShopTimeToClose = 100000;
    hud->mShop.CPP_ShowShop();
    for (updates = 0; !hud->mShop.m_shopOpen && updates < 100; ++updates) Tick();
    hud->mShop.CPP_ShowShop();
    ASSERT_EQ(hud->mShop.m_shopClosing, 1);
    for (updates = 0; hud->mShop.m_shopOpen && updates < 100; ++updates) Tick();
    EXPECT_EQ(hud->mShop.m_shopOpen, 0);
    EXPECT_FALSE(garden->pointer.IsClickForClosedWindow(400, 595));
}

// The player reaches for the tray as it slides out: a tray going by time
// comes back at a click on the shop button, or as the pointer comes onto it
// (its arrow on the post slides away under a tap), and stays for its whole
// delay; in the tutorial's planting step the click is refused with the
// warning and the tray goes; a tray going at the player's own click comes
// back at his next click on the button (he asks for the shop again, e.g. a
// second item right after placing one), not as the pointer comes onto it.
TEST_F(Shop, ReachingForTheTrayAsItSlidesOutBringsItBack) {
    for (auto [name, width] : {std::pair{"Shop", 560}, {"BarLeft", 36}, {"BarRight", 36}})
        Group("ShopFrame")->FindChild(name, -1)->SetSize(width, 76);
    enum Reach { kShopButton, kPointerOnArrow };
    struct Case {
        const char* what;
        bool byItself;
        const char* tutorialStep;  // null: no tutorial
        Reach reach;
        bool comesBack;
    } cases[] = {
        {"gone by time, the shop button", true, nullptr, kShopButton, true},
        {"gone by time, the pointer onto its arrow", true, nullptr, kPointerOnArrow, true},
        {"gone at the planting step, the shop button", true, "PlantTree", kShopButton, false},
        {"gone at the planting step, the pointer onto it", true, "PlantTree", kPointerOnArrow, false},
        {"gone at the player's click, the shop button", false, nullptr, kShopButton, true},
        {"gone at the player's click, the pointer onto it", false, nullptr, kPointerOnArrow, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        garden->tutorial.on = false;
        hud->mWarnings.m_warningShown = 0;
        garden->pointer.event[0] = 400;  // the lawn
        garden->pointer.event[1] = 300;
        garden->clock.initShopTimeToClose = 3000;
        time.clock = garden->clock.gameClock = 0;
        hud->mShop.CPP_ShowShop();
        for (int32_t n = 0; n < 100 && !hud->mShop.m_shopOpen; ++n) Tick();
        ASSERT_EQ(hud->mShop.m_shopOpen, 1);
        if (c.tutorialStep) {
            garden->tutorial.on = true;
            garden->tutorial.step = c.tutorialStep;
        }
        if (c.byItself)
            time.clock = garden->clock.gameClock = 3000;
        else
            hud->mShop.CPP_ShowShop();
        Tick(4);
        ASSERT_EQ(hud->mShop.m_shopClosing, 1);
        CHand::Get().buyMode = false;
        const int32_t reached = time.clock;
        if (c.reach == kShopButton) {
            hud->mShop.CPP_ShowShop();
        } else {
            garden->pointer.event[0] = 150;  // the left post's arrow
            garden->pointer.event[1] = 515;
            Tick();
        }
        EXPECT_EQ(hud->mWarnings.m_warningShown, c.tutorialStep && c.reach == kShopButton ? 1 : 0);
        EXPECT_EQ(hud->mShop.m_shopClosing, c.comesBack ? 0 : 1);
        for (int32_t n = 0; n < 100 && (hud->mShop.m_shopOpening || hud->mShop.m_shopClosing); ++n) Tick();
        EXPECT_EQ(hud->mShop.m_shopOpen, c.comesBack ? 1 : 0);
        if (!c.comesBack) continue;
        EXPECT_TRUE(CHand::Get().buyMode);
        EXPECT_EQ(Widget("ShopFrame", "Shop")->GetRect().top, 530);
        EXPECT_EQ(Widget("ShopFrame", "BarLeft")->GetRect().top, 502);
        // Back for the whole delay from its return, the pointer gone.
        garden->pointer.event[0] = 400;
        garden->pointer.event[1] = 300;
        time.clock = garden->clock.gameClock = reached + 2999;
        Tick();
        EXPECT_EQ(hud->mShop.m_shopClosing, 0);
        // Shut for the next case.
        hud->mShop.CPP_ShowShop();
        for (int32_t n = 0; n < 100 && hud->mShop.m_shopOpen; ++n) Tick();
    }
}

// A tray gone by its time while the player looked at what he had just put
// down comes back as the pointer comes onto its place within its time from
// then, and a click there meanwhile is not the garden's (it walked the
// gardener). Later, or gone at the player's own click, it stays gone.
TEST_F(Shop, ATrayGoneByItsTimeComesBackAsThePointerReturnsToItsPlace) {
    for (auto [name, width] : {std::pair{"Shop", 560}, {"BarLeft", 36}, {"BarRight", 36}})
        Group("ShopFrame")->FindChild(name, -1)->SetSize(width, 76);
    const TPoint lawn{400, 300}, benchSlot{477, 537};
    // More items than one page holds, one of them announced: a fresh opening
    // would turn to its page.
    Unlock({"irrigation", "squeege", "garbagebag", "trashcan", "recyclingcan", "seedlupin", "seedrose"});
    CShopSlot* tulip = hud->mShop.FindCatalogueSlot("seedtulip");
    tulip->m_unlocked = 1;
    struct Case {
        const char* what;
        bool byItself;
        int32_t backAfterMs;  // the pointer comes onto the tray's place this long after it went
        bool comesBack;
    } cases[] = {
        {"gone by time, the pointer back 2.5 s later", true, 2500, true},
        {"gone by time, the pointer back within its time", true, 2900, true},
        {"gone by time, the pointer back after its time", true, 3200, false},
        {"gone at the player's click, the pointer back", false, 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        garden->tutorial.on = false;
        garden->pointer.closedWindows.clear();
        garden->pointer.event[0] = lawn.x;
        garden->pointer.event[1] = lawn.y;
        garden->clock.initShopTimeToClose = 3000;
        time.clock = garden->clock.gameClock = 0;
        hud->mShop.CPP_ShowShop();
        for (int32_t n = 0; n < 100 && !hud->mShop.m_shopOpen; ++n) Tick();
        ASSERT_EQ(hud->mShop.m_shopOpen, 1);
        // The player has turned to the first page and left the new tulip
        // unseen.
        hud->mShop.m_shopIndex = 0;
        tulip->m_seen = 0;
        hud->mShop.NoteAnnounced(tulip);
        if (c.byItself) {
            time.clock = garden->clock.gameClock = 3000;
            Tick();
            ASSERT_EQ(hud->mShop.m_shopClosing, 1);
        } else {
            hud->mShop.CPP_ShowShop();
        }
        for (int32_t n = 0; n < 100 && hud->mShop.m_shopClosing; ++n) Tick();
        ASSERT_EQ(hud->mShop.m_shopOpen, 0);
        const int32_t went = time.clock;
        if (c.byItself) {
            EXPECT_TRUE(garden->pointer.IsClickForClosedWindow(benchSlot.x, benchSlot.y))
                << "a click on the place it went from is not the garden's";
        }
        // The player looks at the garden, then reaches for the next item.
        time.clock = garden->clock.gameClock = went + c.backAfterMs;
        Tick();
        time.clock = garden->clock.gameClock = went + c.backAfterMs;
        garden->pointer.event[0] = benchSlot.x;
        garden->pointer.event[1] = benchSlot.y;
        Tick();
        EXPECT_EQ(hud->mShop.m_shopOpening, c.comesBack ? 1 : 0);
        for (int32_t n = 0; n < 100 && hud->mShop.m_shopOpening; ++n) Tick();
        EXPECT_EQ(hud->mShop.m_shopOpen, c.comesBack ? 1 : 0);
        if (!hud->mShop.m_shopOpen) continue;
        EXPECT_EQ(Widget("ShopFrame", "Shop")->GetRect().top, 530);
        EXPECT_EQ(hud->mShop.m_shopIndex, 0) << "it comes back with the page it went with";
        // Shut for the next case.
        hud->mShop.CPP_ShowShop();
        for (int32_t n = 0; n < 100 && hud->mShop.m_shopOpen; ++n) Tick();
    }
    garden->pointer.closedWindows.clear();
}

TEST_F(Shop, AScrollStepKeepsThePanelOpenForTheWholeDelay) {
    Unlock({"irrigation", "squeege", "seedlupin"});
    hud->mShop.LayoutShopSlots();
    garden->clock.initShopTimeToClose = 3000;
    garden->clock.shopCloseTime = 3000;
    hud->mShop.m_shopOpen = 1;
    // Each step, even one that cannot move further, keeps the shop open.
    using Step = void (CHudShop::*)();
    const Step steps[] = {&CHudShop::CPP_IncreaseShopIndex, &CHudShop::CPP_DecreaseShopIndex,
                          &CHudShop::CPP_IncreaseShopIndexFF, &CHudShop::CPP_DecreaseShopIndexFF,
                          &CHudShop::CPP_DecreaseShopIndex};
    int32_t now = 2900;
    for (Step step : steps) {
        time.clock = garden->clock.gameClock = now;
        (hud->mShop.*step)();
        EXPECT_EQ(garden->clock.shopCloseTime, now + 3000);
        time.clock = garden->clock.gameClock = now + 2999;
        hud->mShop.UpdateShopPanel();
        EXPECT_EQ(hud->mShop.m_shopClosing, 0) << now;
        now += 2999;
    }
}

TEST_F(Shop, InTheTutorialThePanelClosesAtThePlantingStep) {
    hud->mShop.m_shopOpen = 1;
    Widget("ShopFrame", "Shop")->MoveTo(159, 530);
    Widget("ShopFrame", "BarLeft")->MoveTo(136, 502);
    garden->tutorial.on = true;
    garden->tutorial.step = "BuySprout";
    time.clock = 100000;
    Tick();
    EXPECT_EQ(hud->mShop.m_shopClosing, 0);
    garden->tutorial.step = "PlantTree";
    Tick();
    EXPECT_EQ(hud->mShop.m_shopClosing, 1);
}

TEST_F(Shop, HoveringAnItemKeepsThePanelOpenAndBlankEntriesAreSafe) {
    // A new garden: the list's records past the seven have no widgets.
    hud->mShop.LayoutShopSlots();
    garden->clock.initShopTimeToClose = 3000;
    hud->mShop.m_shopOpen = 1;
    // The garden window last saw the pointer at the shop button; the move
    // onto the item went to the item's button.
    garden->pointer.screen = TVec2(97, 558);
    garden->pointer.event[0] = 300;
    garden->pointer.event[1] = 560;
    garden->clock.shopCloseTime = 0;
    time.clock = garden->clock.gameClock = 10;
    hud->mShop.FindCatalogueSlot("shovel")->m_button->SetState(TButton::kRollover);
    hud->mShop.UpdateShopPanel();
    EXPECT_EQ(hud->mShop.m_shopClosing, 0);
    EXPECT_EQ(garden->clock.shopCloseTime, 10 + garden->clock.initShopTimeToClose);
    EXPECT_EQ(hud->mToolTips.m_toolTipsEnabled, 1);
    EXPECT_EQ(hud->mShop.m_pointerOverShop, 1);
}

// The tray stays open while the pointer rests over it, on an item whose
// button shows no rollover or between items, or on the shop button that
// opened it; away from them, it closes.
TEST_F(Shop, APointerRestingOverTheTrayOrItsButtonKeepsItOpen) {
    TWindow* shopButton = Add("ToolBar", "Button", "ShopButton");
    shopButton->MoveTo(72, 534);
    shopButton->SetSize(50, 50);
    garden->tutorial.on = false;
    hud->mShop.LayoutShopSlots();
    garden->clock.initShopTimeToClose = 3000;
    const TPoint resting[] = {{400, 540}, {97, 558}};  // a tray item; the shop button
    const TPoint away{400, 300};                       // the garden
    int32_t now = 0;
    for (const TPoint& at : resting) {
        hud->mShop.m_shopOpen = 1;
        hud->mShop.m_shopClosing = 0;
        garden->clock.shopCloseTime = now + 3000;
        garden->pointer.event[0] = at.x;
        garden->pointer.event[1] = at.y;
        for (const int32_t end = now + 20000; now <= end; now += 1000) {
            time.clock = garden->clock.gameClock = now;
            hud->mShop.UpdateShopPanel();
            ASSERT_TRUE(hud->mShop.m_shopOpen == 1 && hud->mShop.m_shopClosing == 0) << at.x << " at " << now;
        }
        garden->pointer.event[0] = away.x;
        garden->pointer.event[1] = away.y;
        now += 3000;
        time.clock = garden->clock.gameClock = now;
        hud->mShop.UpdateShopPanel();
        EXPECT_TRUE(hud->mShop.m_shopClosing == 1 || hud->mShop.m_shopOpen == 0) << at.x << ": closing or closed";
    }
}

// An item taken from the open tray and placed in the garden after a while:
// the tray waits while it is in hand, and gives the player its whole time
// from the put-down to come back for the next item (it slid away a moment
// after a slow placing, under the click meant for the next slot). Off the
// tray with empty hands, or with an item lifted from the garden, its time
// runs as before.
TEST_F(Shop, TheTrayWaitsForThePlayerPlacingAPurchaseToComeBack) {
    garden->tutorial.on = false;
    garden->clock.initShopTimeToClose = 3000;
    const TPoint onTray{400, 540}, lawn{400, 300};
    const struct {
        const char* what;
        bool fromGarden;
        int32_t heldMs;     // how long the item is in hand before it is put down
        int32_t awayMs;     // then the pointer stays off the tray that long
        bool openAtReturn;  // the tray is still open when the pointer comes back
    } cases[] = {
        {"a purchase placed quickly, the player back", false, 500, 2500, true},
        {"a purchase placed slowly, the player back", false, 5000, 2500, true},
        {"a purchase placed, the player goes on in the garden", false, 1000, 3500, false},
        {"an item lifted from the garden", true, 5000, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CHand& hand = CHand::Get();
        hand.Reset();
        int32_t now = 1000;
        auto at = [&](TPoint point, int32_t ms) {
            garden->pointer.event[0] = point.x;
            garden->pointer.event[1] = point.y;
            now += ms;
            time.clock = garden->clock.gameClock = now;
            hud->mShop.UpdateShopPanel();
        };
        hud->mShop.m_shopOpen = 1;
        hud->mShop.m_shopOpening = hud->mShop.m_shopClosing = 0;
        at(onTray, 0);  // the item is taken from its slot
        hand.Take("seeddaisy", 40, 10);
        hand.fromGarden = c.fromGarden;
        hand.buyMode = !c.fromGarden;
        for (int32_t held = 0; held < c.heldMs; held += 100) at(lawn, 100);
        // Put down: the hand is empty, buy mode ends.
        hand.Release();
        hand.buyMode = hand.fromGarden = false;
        for (int32_t away = 0; away < c.awayMs; away += 100) at(lawn, 100);
        // The pointer comes back onto the tray now.
        EXPECT_EQ(hud->mShop.m_shopOpen == 1 && hud->mShop.m_shopClosing == 0, c.openAtReturn);
    }
    CHand::Get().Reset();
}

}  // namespace
