// The shipped HUD script (assets/scripts/garden_hud.lua) over the real window
// types: every widget the interface binds, with its kind; every label it and
// the pause menu use is in the string table; and the controller binds it
// whole.
#include "engine/foundation/TFile.h"
#include "engine/foundation/TStringTable.h"
#include "engine/ui/TTextLayout.h"
#include "game/interface/certificates/CGuiMessageLink.h"
#include "game/interface/hud/CHudWarnings.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/screen/CCamera.h"
#include "tests/game/interface/HudFixture.h"
#include "tests/game/world/fakes/FakeLinks.h"

namespace {

using interfacetest::HudFixture;
using interfacetest::WidgetLine;

class HudScript : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        UseShippedScripts({"mainloop", "garden_hud", "pausemenu", "congratulations"});
        // The garden screen's window, holding the HUD as scripts/garden.lua does.
        const std::string test = testharness::TestDir() + "/hudtest.lua";
        ASSERT_TRUE(
            testharness::WriteFile(test,
                                   "MakeDialog { Window { name = 'GameWindow', x = 0, y = 0, w = 800, h = 600,\n"
                                   "  function() ReadFile('scripts/garden_hud.lua') end } }\n"));
        GetFileAliasMap()["assets/scripts/hudtest.lua"] = test.c_str();
        Lua("ReadFile('scripts/mainloop.lua')");
    }
    void TearDown() override {
        HudFixture::TearDown();
        ClearFileAliases();
    }
    // The shipped HUD bound to its controller, the shop's tray open with
    // the start items and those named on offer.
    CGUIActionManager* OpenShop(std::initializer_list<const char*> offered = {}) {
        TWindow* layer = OpenScript("scripts/hudtest.lua");
        link.window = layer->FindChild("GameWindow", -1);
        CGUIActionManager* hud = CGUIActionManager::Instance();
        hud->BindWidgets();
        hud->RegisterLuaFunctions();
        for (const char* name : offered) hud->mShop.FindCatalogueSlot(name)->m_unlocked = 1;
        hud->mShop.m_shopCount = hud->mShop.RebuildShopList();
        hud->mShop.m_shopOpen = 1;
        hud->mShop.m_shopOpening = 0;
        return hud;
    }
};

// The shipped HUD with a gardener on the garden's screen.
class HudScriptGardener : public HudScript {
protected:
    void SetUp() override {
        HudScript::SetUp();
        gardenerLink.Install();
        CCamera::Create();
    }
    void TearDown() override {
        HudScript::TearDown();
        CCamera::Destroy();
        CGardenerLink::Set(nullptr);
    }
    worldtest::FakeGardenerLink gardenerLink;
    CGardenerBase* gardener = reinterpret_cast<CGardenerBase*>(&gardenerLink);
};

TClassId KindOf(const std::string& kind) {
    if (kind == "Button") return TButton::ClassId();
    if (kind == "Image") return TImage::ClassId();
    if (kind == "Text") return TText::ClassId();
    return TWindow::ClassId();
}

TEST_F(HudScript, HoldsEveryWidgetWithItsKind) {
    TWindow* layer = OpenScript("scripts/hudtest.lua");
    ASSERT_NE(layer, nullptr);
    TWindow* window = layer->FindChild("GameWindow", -1);
    ASSERT_NE(window, nullptr);
    for (const WidgetLine& line : interfacetest::ReadWidgetList()) {
        // The certificates' and medals' icons come with the certificate
        // messages; their groups stand empty until then.
        if (line.group == "CertIconMsgGroup" || line.group == "MedalGroup") continue;
        TWindow* group = window->FindChild(line.group.c_str(), -1);
        ASSERT_NE(group, nullptr) << line.group;
        TWindow* widget = group->FindChild(line.name.c_str(), -1);
        ASSERT_NE(widget, nullptr) << line.group << " " << line.name;
        EXPECT_TRUE(widget->IsKindOf(KindOf(line.kind))) << line.name << " is no " << line.kind;
    }
    const char* const buttons[] = {"DragButton",          "TrashButton",      "ShopButton",        "OverviewButton",
                                   "MenuButton",          "ScrollLeftButton", "ScrollRightButton", "ScrollFFLeftButton",
                                   "ScrollFFRightButton", "DigButton",        "DropButton",        "DestroyButton",
                                   "CancelButton"};
    for (const char* name : buttons) {
        TWindow* button = window->FindChild(name, -1);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->IsKindOf(TButton::ClassId())) << name;
    }
    for (const char* name : {"Shop", "BarLeft", "BarRight", "CertIconMsgGroup", "MedalGroup"})
        EXPECT_NE(window->FindChild(name, -1), nullptr) << name;
    EXPECT_EQ(static_cast<TButton*>(window->FindChild("DragButton", -1))->GetType(), TButton::kToggle);
    EXPECT_EQ(static_cast<TButton*>(window->FindChild("TrashButton", -1))->GetType(), TButton::kToggle);
    std::vector<std::string> missing;
    MissingLabels(window, &missing);
    EXPECT_TRUE(missing.empty()) << missing.front();
}

TEST_F(HudScript, TheControllerBindsItWhole) {
    TWindow* layer = OpenScript("scripts/hudtest.lua");
    link.window = layer->FindChild("GameWindow", -1);
    CGUIActionManager* hud = CGUIActionManager::Instance();
    hud->BindWidgets();
    for (int32_t i = 0; i < kCatalogueSize; ++i) {
        const CShopSlot* slot = hud->mShop.CatalogueSlot(i);
        EXPECT_NE(slot->m_button, nullptr) << slot->m_name.CStr();
        EXPECT_NE(slot->m_button2, nullptr) << slot->m_name.CStr();
        EXPECT_NE(slot->m_image, nullptr) << slot->m_name.CStr();
        EXPECT_NE(slot->m_icon, nullptr) << slot->m_name.CStr();
        EXPECT_NE(slot->m_title, TString("#####")) << slot->m_name.CStr();
        EXPECT_NE(slot->m_description, TString("#####")) << slot->m_name.CStr();
    }
    ASSERT_EQ(hud->mToolTips.m_toolTipManager.GetEntryCount(), 72u);
    for (size_t i = 0; i < 72; ++i) {
        const CToolTipEntry* entry = hud->mToolTips.m_toolTipManager.GetEntry(i);
        EXPECT_TRUE(entry->m_usable) << i;
        for (const auto& line : entry->m_lines) EXPECT_NE(line->m_widget, nullptr) << i;
    }
}

TEST_F(HudScript, ThePauseMenuOffersResumeOptionsAndQuit) {
    TWindow* menu = OpenScript("scripts/pausemenu.lua");
    ASSERT_NE(menu, nullptr);
    for (const char* name : {"resume", "options", "mainmenu"}) {
        TWindow* button = menu->FindChild(name, -1);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->IsKindOf(TButton::ClassId()));
    }
    std::vector<std::string> missing;
    MissingLabels(menu, &missing);
    EXPECT_TRUE(missing.empty()) << missing.front();
}

// "Main Menu" in the pause menu during the tutorial: the tutorial's garden
// is never saved, so the player is asked first, in the game's words, and
// "no" goes back to the garden as it was. A garden past its tutorial is
// saved and left without a question. Before, the tutorial garden was left
// and lost without a word.
TEST_F(HudScript, LeavingTheTutorialGardenForTheMenuAsksFirst) {
    ASSERT_NE(OpenScript("scripts/hudtest.lua"), nullptr);
    lua_State* L = script->GetState();
    const auto global = [L](const char* name) {
        lua_pushstring(L, name);
        lua_gettable(L, LUA_GLOBALSINDEX);
        const std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "nil";
        lua_pop(L, 1);
        return text;
    };
    const struct {
        bool tutorial;
        const char* answer;  // the question's answer
        const char* shown;   // the question shown ("" for none)
        const char* done;    // what followed
    } cases[] = {
        {false, "yes", "", "pause saved left popped "},
        {true, "yes", "quitverifytitle: menuverifytutorialtext no", "pause saved left popped "},
        {true, "no", "quitverifytitle: menuverifytutorialtext no", "pause resume "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tutorial << c.answer);
        Lua(std::string("gDone, gShown = '', ''\n"
                        "IsTutorialGardenOpen = function() return ") +
            (c.tutorial ? "true" : "false") +
            " end\n"
            "GetString = function(label) return label end\n"
            "DoModal = function() return 'mainmenu' end\n"
            "MessageBox = function(title, text, question, safe)\n"
            "  gShown = title .. ': ' .. text .. ' ' .. tostring(safe); return '" +
            c.answer +
            "' end\n"
            "CPP_SetPause = function(on) gDone = gDone .. (on and 'pause ' or 'resume ') end\n"
            "SaveGardenForLeaving = function() gDone = gDone .. 'saved '; return '' end\n"
            "QuitGardenToMenu = function() gDone = gDone .. 'left ' end\n"
            "PopModal = function() gDone = gDone .. 'popped ' end\n"
            "OpenPauseMenu()");
        EXPECT_EQ(global("gShown"), c.shown);
        EXPECT_EQ(global("gDone"), c.done);
    }
    EXPECT_NE(platform->GetStringTable()->GetString(TString("menuverifytutorialtext")), TString("#####"));
}

TEST_F(HudScript, TheCongratulationsResumeTheGardenAndTheWarningsHaveTheirTexts) {
    TWindow* dialog = OpenScript("scripts/congratulations.lua");
    ASSERT_NE(dialog, nullptr);
    TWindow* resume = dialog->FindChild("resume", -1);
    ASSERT_NE(resume, nullptr);
    EXPECT_TRUE(resume->IsKindOf(TButton::ClassId()));
    std::vector<std::string> missing;
    MissingLabels(dialog, &missing);
    EXPECT_TRUE(missing.empty()) << missing.front();
    for (const char* key : CHudWarnings::Keys()) {
        // A text that names something gets its words.
        const TString text = platform->GetStringTable()->GetString(TString("WarningMsg_") + key, TString("3"));
        EXPECT_NE(text, TString("#####")) << key;
    }
    // The names a death of thirst is told with, of every kind a player grows.
    const struct { int32_t category, first, count; } kinds[] = {{20, 80, 8}, {21, 90, 5}, {22, 100, 3}, {23, 110, 1}};
    for (const auto& kind : kinds)
        for (int32_t id = kind.first; id < kind.first + kind.count; ++id) {
            const TString label = CItemPlant(kind.category, id).NameLabel();
            EXPECT_NE(platform->GetStringTable()->GetString(label), TString("#####")) << label.CStr();
        }
}

}  // namespace

// The counter on its plate shows any amount the garden can hold on one line
// of the box: the ten digits of the largest are drawn smaller (they wrapped,
// the last digit under the plate), an everyday amount at the script's size.
TEST_F(HudScript, TheMoneyCounterShowsEveryDigitOnOneLine) {
    CGUIActionManager* hud = OpenShop();
    auto* money = static_cast<TText*>(link.window->FindChild("Money", -1));
    ASSERT_NE(money, nullptr);
    ASSERT_NE(money->GetLayout(), nullptr);
    const int32_t scriptSize = money->GetLayout()->GetFontSize();
    for (int32_t amount : {1500, INT32_MAX, 20}) {
        hud->m_shownMoney = amount;
        hud->UpdateMoneyText();
        EXPECT_EQ(money->GetText(), TString(std::to_string(amount).c_str()));
        EXPECT_TRUE(money->FitsOneLine()) << amount;
        if (amount < 1000000) {
            EXPECT_EQ(money->GetLayout()->GetFontSize(), scriptSize) << amount;
        }
    }
}

// The shop stays open after a purchase is put down, and putting it down ends
// buy mode: a click on a slot must still take the next item into the hand
// (and a second click the same item again), charging nothing until placed.
TEST_F(HudScript, EveryClickOnAShopSlotTakesTheItem) {
    CGUIActionManager* hud = OpenShop();
    CPurse::Get().Start(500);
    CShopPrices::Get().Set("seeddaisy", 15);
    auto* slot = dynamic_cast<TButton*>(link.window->FindChild("SeedDaisyButton", -1));
    ASSERT_NE(slot, nullptr);
    for (int click = 0; click < 2; ++click) {
        CHand::Get().buyMode = 0;  // as a put-down purchase leaves it
        delete hud->mHand.m_hand.sprite;
        hud->mHand.m_hand.sprite = nullptr;
        // Outside the main loop's wait the command waits in its queue.
        slot->DoCommand();
        Lua("local q = gCommandQueue gCommandQueue = {} for i = 1, table.getn(q) do q[i]() end");
        EXPECT_EQ(CHand::Get().buyMode, 1) << "click " << click;
        ASSERT_NE(hud->mHand.m_hand.sprite, nullptr) << "click " << click;
        EXPECT_EQ(hud->mHand.m_hand.sprite->GetName(), TString("seeddaisy"));
        EXPECT_EQ(CHand::Get().buyMode, 1);
    }
    EXPECT_EQ(CPurse::Get().Money(), 500);
}

// A "new" badge lies on its entry's corner: a click on it takes the entry's
// item as a click on the entry does.
TEST_F(HudScript, AClickOnANewBadgeTakesTheItemUnderIt) {
    CGUIActionManager* hud = OpenShop({"garbagebag"});
    CShopPrices::Get().Set("garbagebag", 40);
    CPurse::Get().Start(500);
    for (int32_t click = 0; click < 2; ++click) {
        hud->mShop.LayoutShopSlots();
        TButton* badge = hud->mShop.m_newItemSlots[0]->m_button;
        ASSERT_TRUE(badge->HasFlag(kWindowShown));
        CHand::Get().buyMode = 0;
        delete hud->mHand.m_hand.sprite;
        hud->mHand.m_hand.sprite = nullptr;
        badge->DoCommand();
        Lua("local q = gCommandQueue gCommandQueue = {} for i = 1, table.getn(q) do q[i]() end");
        ASSERT_NE(hud->mHand.m_hand.sprite, nullptr) << click;
        EXPECT_EQ(hud->mHand.m_hand.sprite->GetName(), TString("garbagebag")) << click;
    }
}

// A refusal while an award's card is up (the gardener under it): the whole
// bubble is read clear of the card and its icon, and once the card closes
// the bubble is back over the gardener's head.
TEST_F(HudScriptGardener, ARefusalUnderAnAwardsCardIsReadClearOfIt) {
    CGUIActionManager* hud = OpenShop();
    hud->mMessages.RegisterUnlockMessages();
    CMessageRecord* award = hud->mMessages.m_messages[4].get();  // the floriculture award
    hud->mMessages.m_readyMessages = {award};
    time.clock = 1000;
    hud->mMessages.ShowReadyMessage();
    TWindow* card = link.window->FindChild("MessageWindow", -1);
    TWindow* bubble = link.window->FindChild("WarningMsg", -1);
    ASSERT_TRUE(card && bubble && award->m_iconWindow);
    ASSERT_TRUE(card->HasFlag(kWindowShown) && award->m_iconWindow->HasFlag(kWindowShown));
    gardenerLink.position = TVec2(300, 250);  // his head under the card
    hud->mWarnings.Warn("GoodsBack", "Lemonade Stand");
    hud->mWarnings.UpdateWarnings(gardener);  // set up
    time.clock += 100;
    hud->mWarnings.UpdateWarnings(gardener);
    ASSERT_TRUE(bubble->HasFlag(kWindowShown));
    const TRect placed = bubble->GetScreenRect();
    for (const TWindow* cover : {card, static_cast<TWindow*>(award->m_iconWindow)}) {
        const TRect r = cover->GetScreenRect();
        EXPECT_TRUE(placed.right <= r.left || r.right <= placed.left || placed.bottom <= r.top ||
                    r.bottom <= placed.top)
            << cover->GetName().CStr() << " covers the bubble at " << placed.left << "," << placed.top;
    }
    EXPECT_TRUE(placed.left >= 0 && placed.top >= 0 && placed.right <= 800 && placed.bottom <= 600);
    hud->mMessages.CloseMessage(false, false);
    time.clock += 100;
    hud->mWarnings.UpdateWarnings(gardener);
    EXPECT_TRUE(bubble->HasFlag(kWindowShown));
    EXPECT_EQ(bubble->GetRect().left, 310);
    EXPECT_EQ(bubble->GetRect().top, 120);
}

// The dig-or-drop question's buttons are never hidden: a card (an award's,
// or a "New in the Shop!" one) that comes up over them while the question
// is open (or is up when it opens) sends them to the nearest place clear of
// the card and its icon, and the bubble over them (the question's
// explanation, or a refusal given while it waits) stands clear of the card
// and makes way for them (near the screen's top and corner too). Once the
// card closes they stay where it sent them: the player may be aiming at them
// by then (before, they went back beside the gardener as his click came, and
// the click fell on the lawn). A click on the place a button left, pressed a
// moment after the card moved it, is no garden order: the question says it
// still waits.
TEST_F(HudScriptGardener, TheQuestionsButtonsStandClearOfAnAwardsCardAndTheBubble) {
    CGUIActionManager* hud = OpenShop();
    hud->mShop.m_shopOpen = 0;
    hud->mMessages.RegisterUnlockMessages();
    CMessageRecord* award = hud->mMessages.m_messages[4].get();                 // the floriculture award
    CMessageRecord* news = hud->mMessages.m_messages[kMessageFreeItems].get();  // new in the shop
    TWindow* card = link.window->FindChild("MessageWindow", -1);
    TWindow* bubble = link.window->FindChild("WarningMsg", -1);
    // The choice's buttons, as the garden screen hands them over.
    CHudButtons buttons;
    buttons.dig = dynamic_cast<TButton*>(link.window->FindChild("DigButton", -1));
    buttons.drop = dynamic_cast<TButton*>(link.window->FindChild("DropButton", -1));
    hud->SetButtons(buttons);
    ASSERT_TRUE(card && bubble && buttons.dig && buttons.drop);
    auto* record = new CActionRecord;
    record->code = kActionDig;
    record->cell = garden->grid.GetCell(15, 12);
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    queue->records.push_back(record);
    queue->currentRecord = record;
    auto update = [&] {
        time.clock += 100;
        hud->Update(false, TVec2(), gardener);
    };
    const struct {
        const char* when;  // the card: "after" the question opened, "before", or "never"
        CMessageRecord* message;
        const char* refusal;  // raised while the question waits (none: the explanation shows)
        TVec2 gardener;
        int32_t digLeft, dropLeft, top;  // the buttons beside him
    } cases[] = {
        {"after", award, nullptr, TVec2(300, 250), 242, 315, 169},  // his shoulders under the card
        {"before", award, nullptr, TVec2(300, 250), 242, 315, 169},
        {"never", award, nullptr, TVec2(400, 40), 342, 415, 9},  // the explanation pushed down to the buttons
        // Near the top-left corner, the card coming down over the refusal.
        {"after", news, "AnswerFirst", TVec2(94, 179), 36, 109, 98},
        {"after", news, nullptr, TVec2(94, 179), 36, 109, 98},
    };
    for (const auto& c : cases) {
        const std::string when = std::string(c.when) + (c.refusal ? " a refusal" : "") + " " +
                                 (c.message == news ? "new in the shop" : "award");
        time.clock = 1000;
        gardenerLink.position = c.gardener;
        hud->mWarnings.m_warningShown = 0;  // no refusal left from the case before
        auto showCard = [&] {
            hud->mMessages.m_readyMessages = {c.message};
            hud->mMessages.m_nextMessageTime = 0;
            hud->mMessages.ShowReadyMessage();
            ASSERT_TRUE(card->HasFlag(kWindowShown) && c.message->m_iconWindow->HasFlag(kWindowShown));
        };
        if (std::string(c.when) == "before") showCard();
        EXPECT_FALSE(hud->ShowDigDropChoice(gardener));
        // The panel's opening played out where it stands.
        const TVec2 at = hud->m_choiceSprite->GetPosition();
        delete hud->m_choiceSprite;
        hud->m_choiceSprite = Quel::AnimatedSprite::Create("anim/no_such_panel", 0);
        hud->m_choiceSprite->SetPositionXY(at.x, at.y);
        ASSERT_TRUE(hud->ShowDigDropChoice(gardener));
        update();
        if (c.refusal) hud->mWarnings.Warn(c.refusal);
        update();
        if (std::string(c.when) == "after") showCard();
        update();
        update();
        ASSERT_TRUE(buttons.dig->HasFlag(kWindowShown) && buttons.drop->HasFlag(kWindowShown)) << when;
        ASSERT_TRUE(bubble->HasFlag(kWindowShown)) << when;
        EXPECT_EQ(hud->mWarnings.m_warningKey, TString(c.refusal ? c.refusal : "DigOrDrop")) << when;
        // Each piece whole on the screen and clear of the cards and of one another.
        const std::vector<const TWindow*> pieces{bubble, buttons.dig, buttons.drop};
        std::vector<const TWindow*> covers = pieces;
        if (std::string(c.when) != "never") covers.insert(covers.end(), {card, c.message->m_iconWindow});
        for (const TWindow* piece : pieces) {
            const TRect b = piece->GetScreenRect();
            EXPECT_TRUE(b.left >= 0 && b.top >= 0 && b.right <= 800 && b.bottom <= 600) << when;
            for (const TWindow* cover : covers) {
                if (cover == piece) continue;
                const TRect r = cover->GetScreenRect();
                EXPECT_TRUE(b.right <= r.left || r.right <= b.left || b.bottom <= r.top || r.bottom <= b.top)
                    << cover->GetName().CStr() << " covers " << piece->GetName().CStr() << " at " << b.left << ","
                    << b.top << " (card " << when << ")";
            }
        }
        const TRect digAside = buttons.dig->GetRect(), dropAside = buttons.drop->GetRect();
        if (std::string(c.when) != "never") {
            hud->mMessages.m_closeMessageRequest = 1;
            update();  // the card goes
            ASSERT_FALSE(card->HasFlag(kWindowShown));
            update();
            EXPECT_TRUE(buttons.dig->GetRect() == digAside && buttons.drop->GetRect() == dropAside)
                << when << ": moved from " << digAside.left << "," << digAside.top << " to "
                << buttons.dig->GetRect().left << "," << buttons.dig->GetRect().top;
        } else {
            EXPECT_EQ(buttons.dig->GetRect().left, c.digLeft) << when;
            EXPECT_EQ(buttons.drop->GetRect().left, c.dropLeft) << when;
            EXPECT_EQ(buttons.dig->GetRect().top, c.top) << when;
        }
        if (std::string(c.when) == "after") {
            // The dig button's place beside the gardener, which it left as the card came.
            const int32_t x = c.digLeft + 5, y = c.top + 5;
            EXPECT_TRUE(garden->pointer.IsClickForClosedWindow(x, y)) << when;
            const int32_t grace = int32_t(PointerInput::kClosedWindowGraceMs);
            const struct {
                int32_t pressAfterMove;
                int32_t atX;
                bool taken;
            } clicks[] = {{100, x, true}, {grace - 1, x, true}, {grace, x, false}, {100, c.dropLeft + 60, false}};
            for (const auto& k : clicks) {
                hud->mWarnings.m_warningShown = 0;
                hud->mWarnings.SetWarningKey("");
                garden->pointer.pressTime = hud->m_choiceMovedAt + uint32_t(k.pressAfterMove);
                EXPECT_EQ(CGuiMessageLink().TakeClickOnClosedCard(k.atX, y), k.taken)
                    << when << " " << k.pressAfterMove;
                EXPECT_EQ(hud->mWarnings.m_warningKey == TString("AnswerFirst"), k.taken) << when;
            }
        }
        hud->CloseDigDropChoice();
    }
    CPlayerActionManager::Release();
}
