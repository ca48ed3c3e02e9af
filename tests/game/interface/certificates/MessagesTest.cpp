// Unlock messages: registration and suppression, rebuilding saved records,
// preparing later stages, the message window's contents and the queue; each
// new-item message names a shop item by the title it shows.
#include <set>

#include "engine/ui/TText.h"
#include "game/world/commands/CHand.h"
#include "game/world/items/ItemCatalogue.h"
#include "game/world/screen/PointerInput.h"
#include "tests/game/interface/certificates/CertificatesFixture.h"

namespace {

using certtest::CertificatesFixture;

class Messages : public CertificatesFixture {
protected:
    TString Text(const char* name) {
        TWindow* w = Widget("MessageWindow", name);
        return w && w->IsKindOf(TText::ClassId()) ? static_cast<TText*>(w)->GetText() : TString("?");
    }
    // The first certificate and a new item both due: 12 s for the
    // certificate's card, 1 s of gap before the next.
    void DueCertificateThenItem() {
        hud->mMessages.RegisterUnlockMessages();
        Keep({0, 14});
        hud->m_values.InitCertMsgTime = 12000;
        hud->m_values.InitMsgOpenTime = 1000;
        Record(0)->m_triggerLimit[0] = Record(0)->m_triggerLimit[1] = 0;
        Record(14)->m_triggerLimit[0] = 0;
    }
    bool Shown(const char* group, const char* name) {
        TWindow* w = Widget(group, name);
        return w && (w->GetFlags() & 0x100) != 0;
    }
};

TEST_F(Messages, RegistrationFollowsTheSuppressionFlags) {
    struct Case {
        uint8_t certificates, items;
        std::vector<int32_t> ids;
    };
    std::vector<int32_t> all, items;
    for (int32_t i = 0; i < 18; ++i) all.push_back(i);
    for (int32_t i = 12; i < 18; ++i) items.push_back(i);
    const Case cases[] = {{0, 0, all}, {1, 0, items}, {1, 1, {}}};
    for (const Case& c : cases) {
        hud->mMessages.ClearMessages();
        hud->mMessages.m_messageCount = 0;
        hud->mMessages.m_suppressCertMessages = c.certificates;
        hud->mMessages.m_suppressItemMessages = c.items;
        hud->mMessages.RegisterUnlockMessages();
        EXPECT_EQ(Ids(), c.ids);
        EXPECT_EQ(hud->mMessages.m_messageCount, int32_t(c.ids.size()));
        for (size_t i = 0; i < hud->mMessages.m_messages.size(); ++i) {
            const CMessageRecord& r = *hud->mMessages.m_messages[i];
            EXPECT_EQ(r.m_position, int32_t(i));
            EXPECT_EQ(r.m_stage, 0);
            EXPECT_EQ(r.m_queued, 0);
            EXPECT_EQ(r.m_bodyPos, r.m_messageId < 12 ? TVec2(310, 50) : TVec2(560, 110));
        }
    }
    hud->mMessages.RegisterUnlockMessages();  // records exist: nothing more
    EXPECT_TRUE(Ids().empty());
}

TEST_F(Messages, FirstStagesFindTheirIconsHidden) {
    hud->mMessages.RegisterUnlockMessages();
    const CMessageRecord& gardening = *Record(0);
    ASSERT_NE(gardening.m_iconWindow, nullptr);
    EXPECT_EQ(gardening.m_iconWindow, Widget("CertIconMsgGroup", "CertGardIconMsg"));
    EXPECT_FALSE(Shown("CertIconMsgGroup", "CertGardIconMsg"));
    EXPECT_EQ(gardening.m_iconPos, TVec2(620, 65));
    EXPECT_EQ(Record(13)->m_slot, hud->mShop.FindCatalogueSlot("seedbush"));
    EXPECT_EQ(Record(14)->m_iconPos, TVec2(590, 55));
}

TEST_F(Messages, LaterStagesArePreparedFromTheTables) {
    hud->m_values.CertTourism_WeekNumVisitors_Silver = 70;
    hud->m_values.CertTourism_WeekCounter_Silver = 3;
    hud->m_values.AwardAmbPres_WeekNumDeadPlants_Bronze = 2;
    hud->m_values.TreePalm_maxAtract = 120;
    hud->m_values.TreePalm_maxTime = 9000;
    hud->m_values.HotDog_maxVisitors = 40;
    hud->m_values.TrashCan_maxTime = 700;
    stats.week = 6;
    struct Case {
        int32_t id, stage, front;
        const char* group;
        const char* icon;
        TVec2 iconPos;
        int32_t limits[4];
    };
    const Case cases[] = {
        {2, 2, 0, "MedalGroup", "SilverMedalSmall", TVec2(625, 60), {70, 9, -1, -1}},
        {11, 1, 0, "MedalGroup", "BronzeMedalSmall", TVec2(625, 60), {2, 9, -1, -1}},
        {13, 3, 2, "ToolIconMsgGroup", "TreePalmIconMsg", TVec2(590, 65), {120, 9000, -1, -1}},
        {16, 1, 2, "ToolIconMsgGroup", "HotDogIconMsg", TVec2(595, 65), {40, -1, -1, -1}},
        {17, 1, 0, "ToolIconMsgGroup", "TrashCanIconMsg", TVec2(595, 65), {0, 700, -1, -1}},
    };
    for (const Case& c : cases) {
        hud->mMessages.ClearMessages();
        hud->m_freeItems = {{c.front, 0}};
        hud->m_freeVisitorItems = {{c.front, 0}};
        hud->mMessages.RestoreMessage(0, c.id, c.id < 12 ? 1 : 0, c.stage, MessageStageCount(c.id), c.id < 12 ? 9 : 0);
        ASSERT_EQ(hud->mMessages.m_messages.size(), 1u) << c.id;
        const CMessageRecord& r = *hud->mMessages.m_messages.front();
        EXPECT_EQ(r.m_iconWindow, Widget(c.group, c.icon)) << c.id;
        EXPECT_EQ(r.m_iconPos, c.iconPos) << c.id;
        for (int32_t n = 0; n < 4; ++n) EXPECT_EQ(r.m_triggerLimit[n], c.limits[n]) << c.id << " trigger " << n;
    }
}

TEST_F(Messages, SavedStreaksComeBackAsTheyWere) {
    hud->m_values.CertAmbitental_WeekCounter_UnLock = 3;
    stats.week = 10;
    hud->mMessages.RestoreMessage(0, 3, 1, 0, 4, 12);  // stage 0: as registered, with the saved streak
    hud->mMessages.RestoreMessage(1, 9, 1, 0, 4, 11);
    hud->mMessages.RestoreMessage(2, 2, 1, 2, 4, 14);  // silver: its saved streak, not restarted
    EXPECT_EQ(hud->mMessages.m_messages[0]->m_triggerLimit[3], 12);
    EXPECT_EQ(hud->mMessages.m_messages[1]->m_triggerLimit[2], 11);
    EXPECT_EQ(hud->mMessages.m_messages[2]->m_triggerLimit[1], 14);
    EXPECT_EQ(hud->mMessages.m_messages[2]->m_stage, 2);
    EXPECT_EQ(hud->mMessages.m_messageCount, 0);  // the reader sets it
}

TEST_F(Messages, RecordsTheGameDoesNotKnowAreSkipped) {
    hud->mMessages.RestoreMessage(0, 18, 0, 0, 1, 0);
    hud->mMessages.RestoreMessage(0, 0, 1, 4, 4, 0);   // past its last stage
    hud->mMessages.RestoreMessage(0, 13, 0, 1, 7, 0);  // wrong stage count
    hud->mMessages.RestoreMessage(0, 2, 0, 1, 4, 0);   // a certificate as an item
    EXPECT_TRUE(hud->mMessages.m_messages.empty());
    EXPECT_TRUE(LogHas("saved message 18"));
}

TEST_F(Messages, TheMessageWindowForANewItemAndForABronzeMedal) {
    hud->mMessages.RegisterUnlockMessages();
    Keep({14});
    CMessageRecord& squeegee = *Record(14);
    squeegee.m_triggerLimit[0] = 0;
    time.clock = 5000;
    hud->mMessages.EvaluateCertificates();
    EXPECT_EQ(hud->mMessages.m_messageShowing, 1);
    time.clock += CHudMessages::kButtonDelayMs;
    hud->Update(false, TVec2(), nullptr);
    EXPECT_TRUE(Shown("MessageWindow", "SkipButton"));
    EXPECT_FALSE(Shown("MessageWindow", "ViewButton"));
    EXPECT_FALSE(Shown("MessageWindow", "RewardImg"));
    EXPECT_TRUE(Shown("MessageWindow", "ToolText"));
    EXPECT_EQ(Widget("MessageWindow", "ToolText")->GetRect().left, 560);
    EXPECT_TRUE(Shown("ToolIconMsgGroup", "SqueegeIconMsg"));
    EXPECT_EQ(hud->mMessages.m_messageCloseTime, 5000 + hud->m_values.InitFreeItemMsgTime);

    hud->mMessages.m_currentMessage = nullptr;
    hud->mMessages.ShowRewardMessage(1, "Bronze!", TVec2(), 1, 250);
    time.clock += CHudMessages::kButtonDelayMs;
    hud->Update(false, TVec2(), nullptr);
    EXPECT_EQ(Text("TitleText3"), TString("Bronze!"));
    EXPECT_TRUE(Shown("MessageWindow", "TitleText3"));
    EXPECT_FALSE(Shown("MessageWindow", "TitleText2"));
    EXPECT_TRUE(Shown("MessageWindow", "ViewButton"));
    EXPECT_FALSE(Shown("MessageWindow", "SkipButton"));
    EXPECT_FALSE(Shown("MessageWindow", "ToolText"));
    // The amount stands alone on the card: no full stop after it.
    EXPECT_EQ(Text("ToolTipRewardText"), TString("+250"));
    EXPECT_EQ(hud->mMessages.m_noticeEffectsOn, 1);
}

TEST_F(Messages, TwoReadyRecordsShowOneAfterTheOtherWithTheGap) {
    hud->mMessages.RegisterUnlockMessages();
    Keep({14, 15});
    Record(14)->m_triggerLimit[0] = 0;
    Record(15)->m_triggerLimit[0] = 0;
    hud->m_values.InitMsgOpenTime = 1000;
    time.clock = 5000;
    hud->mMessages.EvaluateCertificates();
    EXPECT_EQ(hud->mMessages.m_currentMessage, Record(14));
    EXPECT_TRUE(Queued(15));
    hud->CPP_CloseDialogBox();  // closed early by the player
    hud->Update(false, TVec2(), nullptr);
    EXPECT_EQ(hud->mMessages.m_messageShowing, 0);
    EXPECT_EQ(Record(14), nullptr);  // one stage: removed
    EXPECT_EQ(Record(15)->m_position, 0);
    EXPECT_EQ(hud->mMessages.m_messageCount, 1);
    time.clock = 6000;
    hud->mMessages.EvaluateCertificates();
    EXPECT_EQ(hud->mMessages.m_currentMessage, nullptr);  // the gap runs to 6000
    time.clock = 6001;
    hud->mMessages.EvaluateCertificates();
    EXPECT_EQ(hud->mMessages.m_currentMessage, Record(15));
}

TEST_F(Messages, ACertificateCloseAdvancesPausesAndOpensItsWindow) {
    hud->mMessages.RegisterUnlockMessages();
    Keep({0});
    hud->m_values.CertGarden_MaxFlowers_Bronze = 12;
    Record(0)->m_triggerLimit[0] = Record(0)->m_triggerLimit[1] = 0;
    time.clock = 5000;
    hud->mMessages.EvaluateCertificates();
    hud->CPP_CloseDialogBox();  // "See the diploma"
    hud->Update(false, TVec2(), nullptr);
    const CMessageRecord& r = *Record(0);
    EXPECT_EQ(r.m_stage, 1);
    EXPECT_EQ(r.m_queued, 0);
    EXPECT_EQ(r.m_triggerLimit[0], 12);  // prepared for bronze
    EXPECT_TRUE(hud->mMessages.m_readyMessages.empty());
    EXPECT_TRUE(garden->clock.paused);
    EXPECT_EQ(hud->mMessages.m_noticeEffectsOn, 0);
}

// Each unlock and each certificate shown writes one line to the log, with
// what it is and the garden time.
TEST_F(Messages, UnlocksAndCertificatesEachWriteOneLogLine) {
    hud->mMessages.RegisterUnlockMessages();
    Keep({0, 14});
    Record(0)->m_triggerLimit[0] = Record(0)->m_triggerLimit[1] = 0;
    Record(14)->m_triggerLimit[0] = 0;
    hud->m_values.InitMsgOpenTime = 1000;
    const std::string item = Record(14)->m_body.CStr();
    const std::string certificate = Record(0)->m_title.CStr();
    time.clock = 125000;
    hud->mMessages.EvaluateCertificates();
    hud->CPP_CloseDialogBox();
    hud->Update(false, TVec2(), nullptr);
    time.clock = 190000;
    hud->mMessages.EvaluateCertificates();
    const std::string log = testharness::ReadFile(GetLogPath().CStr());
    auto count = [&log](const std::string& text) {
        size_t n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("Certificates: \"" + certificate + "\" at 2:05 garden time, reward "), 1u) << log;
    EXPECT_EQ(count("Shop: new item \"" + item + "\" at 3:10 garden time"), 1u) << log;
}

// A certificate's message that nobody answers goes when its time is up and
// advances as well, but its diploma waits in the overview: it never opens
// (and pauses the garden) by itself.
TEST_F(Messages, ACertificateMessageThatTimesOutOpensNoDiploma) {
    hud->mMessages.RegisterUnlockMessages();
    Keep({0});
    hud->m_values.InitCertMsgTime = 12000;
    Record(0)->m_triggerLimit[0] = Record(0)->m_triggerLimit[1] = 0;
    time.clock = 5000;
    hud->mMessages.EvaluateCertificates();
    ASSERT_EQ(hud->mMessages.m_messageShowing, 1);
    const TRect button = Widget("MessageWindow", "ViewButton")->GetScreenRect();
    time.clock = 17001;
    hud->Update(false, TVec2(), nullptr);
    EXPECT_EQ(hud->mMessages.m_messageShowing, 0);
    EXPECT_EQ(Record(0)->m_stage, 1);
    EXPECT_TRUE(hud->mMessages.m_readyMessages.empty());
    EXPECT_FALSE(garden->clock.paused);
    // The player's click on the button, a moment too late, is not the
    // garden's, though the shop's tray went by itself just after the card.
    EXPECT_TRUE(garden->pointer.IsClickForClosedWindow(button.left + 2, button.top + 2));
    EXPECT_FALSE(garden->pointer.IsClickForClosedWindow(button.left + 2, button.top + 2 + 600));
    garden->pointer.NoteClosedWindow(TRect(136, 502, 719, 606));
    EXPECT_TRUE(garden->pointer.IsClickForClosedWindow(button.left + 2, button.top + 2));
}

// A certificate's card that goes by itself as the player reaches for its
// "See the diploma": his click on the button's place a moment later opens
// the diploma, once. A click on the card's body does not, nor one on a card
// that went before its button showed, nor one after a save closed the card.
TEST_F(Messages, SeeTheDiplomaClickedAsTheCardWentOpensTheDiploma) {
    TWindow* view = Widget("MessageWindow", "ViewButton");
    view->MoveTo(392, 112);
    view->SetSize(140, 32);
    struct Case {
        const char* what;
        int32_t closeAt;  // garden time the card goes (it came at 5000)
        bool save;        // closed by a save instead
        TPoint click;     // offset from the button's top left
        bool opens;
    } cases[] = {
        {"on the button, the card gone by time", 17001, false, {4, 4}, true},
        {"on the card's body", 17001, false, {-200, 4}, false},
        {"the button had not shown yet", 5500, false, {4, 4}, false},
        {"the card closed by a save", 0, true, {4, 4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hud->mMessages.ClearMessages();
        hud->mMessages.m_messageShowing = 0;
        hud->mMessages.m_nextMessageTime = 0;
        hud->mMessages.m_suppressCertMessages = hud->mMessages.m_suppressItemMessages = 0;
        hud->mMessages.RegisterUnlockMessages();
        Keep({0});
        hud->m_values.InitCertMsgTime = c.closeAt > 5000 ? c.closeAt - 5001 : 12000;
        Record(0)->m_triggerLimit[0] = Record(0)->m_triggerLimit[1] = 0;
        garden->clock.paused = false;
        time.clock = 5000;
        hud->mMessages.EvaluateCertificates();
        ASSERT_EQ(hud->mMessages.m_messageShowing, 1);
        const TRect button = view->GetScreenRect();
        if (c.save) {
            time.clock = 7000;  // its button shows
            hud->Update(false, TVec2(), nullptr);
            ASSERT_TRUE(view->HasFlag(kWindowShown));
            CHudSaveValues saved;
            hud->mMessages.SaveMessages(&saved);
            hud->mMessages.m_messageShowing = 0;
        } else {
            for (time.clock = 5000; hud->mMessages.m_messageShowing == 1 && time.clock <= c.closeAt; time.clock += 100)
                hud->Update(false, TVec2(), nullptr);
            time.clock = c.closeAt;
            hud->Update(false, TVec2(), nullptr);
        }
        ASSERT_EQ(hud->mMessages.m_messageShowing, 0);
        EXPECT_FALSE(garden->clock.paused) << "the card went by itself";
        const int32_t x = button.left + c.click.x, y = button.top + c.click.y;
        EXPECT_EQ(hud->mMessages.TakeClickOnClosedCard(x, y), c.opens);
        EXPECT_EQ(garden->clock.paused, c.opens);
        EXPECT_FALSE(hud->mMessages.TakeClickOnClosedCard(x, y)) << "once";
    }
}

// The message stays while the pointer rests on it, past its time, and goes
// a moment after the pointer has left it; the next one waits its turn.
TEST_F(Messages, AMessageStaysWhileThePointerIsOnIt) {
    DueCertificateThenItem();
    time.clock = 5000;
    hud->mMessages.EvaluateCertificates();
    ASSERT_EQ(hud->mMessages.m_currentMessage, Record(0));
    const TRect button = Widget("MessageWindow", "ViewButton")->GetScreenRect();
    garden->pointer.event[0] = button.left + 2;
    garden->pointer.event[1] = button.top + 2;
    for (int32_t clock = 5000; clock <= 60000; clock += 1000) {
        time.clock = clock;
        hud->Update(false, TVec2(), nullptr);
        hud->mMessages.EvaluateCertificates();
    }
    EXPECT_EQ(hud->mMessages.m_messageShowing, 1);
    EXPECT_EQ(hud->mMessages.m_currentMessage, Record(0)) << "the second waits";
    garden->pointer.event[1] = button.top + 400;  // the pointer leaves it
    time.clock = 60000 + CHudMessages::kLingerMs;
    hud->Update(false, TVec2(), nullptr);
    EXPECT_EQ(hud->mMessages.m_messageShowing, 1);
    time.clock = 60001 + CHudMessages::kLingerMs;
    hud->Update(false, TVec2(), nullptr);
    EXPECT_EQ(hud->mMessages.m_messageShowing, 0);
    time.clock += 1001;
    hud->mMessages.EvaluateCertificates();
    EXPECT_EQ(hud->mMessages.m_currentMessage, Record(14));
}

// A new item's card covers its frame: its name's box, which hangs past the
// frame's bottom, does not make the lawn beside and below the card the
// card's. A click there just after the card went by itself is the
// garden's, and a pointer resting there does not hold the card; on the
// frame it does both.
TEST_F(Messages, TheCardsPlaceIsItsFrameNotItsTextBoxes) {
    Group("MessageWindow")->SetSize(720, 180);
    Widget("MessageWindow", "ToolText")->SetSize(240, 90);
    hud->mMessages.RegisterUnlockMessages();
    Keep({14});
    Record(14)->m_triggerLimit[0] = 0;
    time.clock = 5000;
    hud->mMessages.EvaluateCertificates();
    ASSERT_EQ(hud->mMessages.m_messageShowing, 1);
    const TRect frame = Group("MessageWindow")->GetScreenRect();
    const TRect name = Widget("MessageWindow", "ToolText")->GetScreenRect();
    ASSERT_GT(name.bottom, frame.bottom) << "the name's box hangs below the frame";
    const struct {
        const char* what;
        TPoint at;
        bool card;
    } points[] = {
        {"on the frame's bottom left", {frame.left + 200, frame.bottom - 2}, true},
        {"on the frame under the name", {name.left + 10, frame.bottom - 2}, true},
        {"below the frame at its left", {frame.left + 200, frame.bottom + 5}, false},
        {"below the frame in the name's box", {name.left + 10, frame.bottom + 5}, false},
    };
    const int32_t closeAt = hud->mMessages.m_messageCloseTime;
    for (const auto& p : points) {
        hud->mMessages.HoldWhilePointedAt(closeAt, p.at);
        EXPECT_EQ(hud->mMessages.m_messageCloseTime > closeAt, p.card) << p.what << ": held by the pointer";
        hud->mMessages.m_messageCloseTime = closeAt;
    }
    time.clock = closeAt + 1;
    hud->Update(false, TVec2(), nullptr);
    ASSERT_EQ(hud->mMessages.m_messageShowing, 0);
    for (const auto& p : points) EXPECT_EQ(garden->pointer.IsClickForClosedWindow(p.at.x, p.at.y), p.card) << p.what;
}

// A card the player closes with its button keeps its place off the garden
// for a double click's time; one that went by itself, as he may have been
// reaching for it, for the full grace.
TEST_F(Messages, ACardClosedByItsButtonKeepsItsPlaceOnlyForADoubleClick) {
    Group("MessageWindow")->SetSize(720, 180);
    hud->mMessages.RegisterUnlockMessages();
    Keep({14, 15});
    Record(14)->m_triggerLimit[0] = Record(15)->m_triggerLimit[0] = 0;
    int32_t clock = 5000;
    const struct {
        const char* how;
        bool byButton;
        uint32_t keptFor;
    } cases[] = {
        {"closed by its button", true, PointerInput::kClosedByClickGraceMs},
        {"closed by itself", false, PointerInput::kClosedWindowGraceMs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        garden->pointer.closedWindows.clear();
        clock += 60000;  // the next card is due
        time.clock = clock;
        hud->Update(false, TVec2(), nullptr);
        hud->mMessages.EvaluateCertificates();
        ASSERT_EQ(hud->mMessages.m_messageShowing, 1);
        const TRect frame = Group("MessageWindow")->GetScreenRect();
        const TPoint on{frame.left + 50, frame.top + 50};
        if (c.byButton) {
            time.clock = clock + 1000;
            hud->CPP_CloseDialogBox();
            hud->mMessages.m_messageViewRequest = 0;  // an item card's "Lovely!"
        } else {
            time.clock = hud->mMessages.m_messageCloseTime + 1;
        }
        hud->Update(false, TVec2(), nullptr);
        ASSERT_EQ(hud->mMessages.m_messageShowing, 0);
        ASSERT_EQ(garden->pointer.closedWindows.size(), 1u);
        // The close's age, counted back from now (the platform's clock runs
        // on meanwhile: a slow machine's moment is allowed for).
        PointerInput::ClosedWindow& closed = garden->pointer.closedWindows.back();
        const uint32_t closedAt = closed.time;
        closed.time = closedAt - (c.keptFor - 300);
        EXPECT_TRUE(garden->pointer.IsClickForClosedWindow(on.x, on.y));
        closed.time = closedAt - c.keptFor;
        EXPECT_FALSE(garden->pointer.IsClickForClosedWindow(on.x, on.y));
    }
}

// Back-to-back messages come in the same place: each one's button shows
// only a moment after the card, so a click meant for the button of the one
// just gone lands on the new card's body and opens nothing of it.
TEST_F(Messages, EachMessagesButtonShowsAMomentAfterItsCard) {
    DueCertificateThenItem();
    auto at = [&](int32_t clock) {
        time.clock = clock;
        hud->Update(false, TVec2(), nullptr);
        hud->mMessages.EvaluateCertificates();
    };
    const struct {
        int32_t shownAt;
        CMessageRecord* record;
        const char* button;
    } cards[] = {{5000, Record(0), "ViewButton"}, {18002, Record(14), "SkipButton"}};
    for (const auto& card : cards) {
        at(card.shownAt);
        ASSERT_EQ(hud->mMessages.m_currentMessage, card.record) << card.button;
        EXPECT_FALSE(Shown("MessageWindow", card.button)) << card.button;
        at(card.shownAt + CHudMessages::kButtonDelayMs - 1);
        EXPECT_FALSE(Shown("MessageWindow", card.button)) << card.button;
        at(card.shownAt + CHudMessages::kButtonDelayMs);
        EXPECT_TRUE(Shown("MessageWindow", card.button)) << card.button;
        at(card.shownAt + 12001);  // its time is up; the next card waits its gap
    }
}

// A player placing a purchase clicks for the garden: the card that came
// over his spot shows no button to be closed by those clicks, and stays up
// to be read; once his hand is empty the button is there.
TEST_F(Messages, ACardsButtonWaitsWhileAnItemIsInHand) {
    DueCertificateThenItem();
    time.clock = 5000;
    hud->mMessages.EvaluateCertificates();
    ASSERT_EQ(hud->mMessages.m_currentMessage, Record(0));
    CHand::Get().Take("bench", 80, 100);
    time.clock += CHudMessages::kButtonDelayMs + 500;
    hud->Update(false, TVec2(), nullptr);
    EXPECT_FALSE(Shown("MessageWindow", "ViewButton")) << "no button while placing";
    EXPECT_EQ(hud->mMessages.m_messageShowing, 1);
    CHand::Get().Release();
    time.clock += 100;
    hud->Update(false, TVec2(), nullptr);
    EXPECT_TRUE(Shown("MessageWindow", "ViewButton")) << "the hand is empty";
    CHand::Get().Take("bench", 80, 100);
    time.clock += 100;
    hud->Update(false, TVec2(), nullptr);
    EXPECT_FALSE(Shown("MessageWindow", "ViewButton")) << "an item taken again";
    CHand::Get().Reset();
}

// A press that comes less than half a second after a card came up was aimed
// at what lay under it: it goes through the card and its icon; a later one
// is the card's.
TEST_F(Messages, APressJustAfterACardCameUpGoesThroughIt) {
    DueCertificateThenItem();
    time.clock = 5000;
    hud->mMessages.EvaluateCertificates();
    ASSERT_EQ(hud->mMessages.m_messageShowing, 1);
    TWindow* card = Group("MessageWindow");
    const TWindow* icon = hud->mMessages.m_currentMessage->m_iconWindow;
    ASSERT_NE(icon, nullptr);
    PointerInput& pointer = garden->pointer;
    pointer.NotePress();
    EXPECT_TRUE(pointer.IsPressedThrough(card));
    EXPECT_TRUE(pointer.IsPressedThrough(Widget("MessageWindow", "TitleText2")));
    EXPECT_TRUE(pointer.IsPressedThrough(icon));
    for (PointerInput::OpenedWindow& opened : pointer.openedWindows)
        opened.time -= PointerInput::kOpenedWindowSettleMs + 50;
    pointer.NotePress();
    EXPECT_FALSE(pointer.IsPressedThrough(card));
    EXPECT_FALSE(pointer.IsPressedThrough(icon));
}

TEST_F(Messages, TheLastRecordOfAKindSetsItsSuppressionFlag) {
    hud->mMessages.RegisterUnlockMessages();
    Keep({0, 14});
    hud->mMessages.RemoveMessage(Record(14));
    EXPECT_EQ(hud->mMessages.m_suppressItemMessages, 1);
    EXPECT_EQ(hud->mMessages.m_suppressCertMessages, 0);
    hud->mMessages.RemoveMessage(Record(0));
    EXPECT_EQ(hud->mMessages.m_suppressCertMessages, 1);
}

TEST(MessageItems, EachNamesADistinctShopItemByItsTitle) {
    std::vector<const CMessageItem*> items;
    for (int32_t id = 12; id < kMessageIds; ++id) items.push_back(MessageItem(id, 0, 0));
    items.push_back(MessageItem(kMessageGarbage, 1, 0));
    for (int32_t n = 1; n <= 18; ++n) items.push_back(MessageItem(kMessageFreeItems, 1, n));
    for (int32_t n = 1; n <= 4; ++n) items.push_back(MessageItem(kMessageFreeVisitorItems, 1, n));
    std::set<const catalogue::Item*> named;
    for (const CMessageItem* item : items) {
        ASSERT_NE(item, nullptr);
        const catalogue::Item* shopItem = catalogue::FindTitle(item->body);
        ASSERT_NE(shopItem, nullptr) << item->body;
        EXPECT_TRUE(shopItem->ForSale()) << item->body;
        named.insert(shopItem);
    }
    EXPECT_EQ(named.size(), items.size());
    EXPECT_EQ(MessageItem(kMessageFreeItems, 1, 19), nullptr);
}

}  // namespace
