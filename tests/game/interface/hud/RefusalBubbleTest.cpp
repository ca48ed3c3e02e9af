// The warning bubble of a real HUD controller answering the garden screen's
// clicks through the message link, as in the game: a refused click is
// answered even while another warning is up.
#include <string>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TStringTable.h"
#include "engine/ui/TText.h"
#include "game/interface/certificates/CGuiMessageLink.h"
#include "game/interface/hud/CGUIActionManager.h"
#include "game/shell/QuelSprite.h"
#include "game/world/commands/CHand.h"
#include "game/world/commands/CPurse.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "tests/game/interface/HudFixture.h"
#include "tests/game/world/fakes/GrownDaisy.h"
#include "tests/game/world/screen/GameWindowFixture.h"

namespace {

class RefusalBubble : public worldtest::GameWindowFixture {
protected:
    void SetUp() override {
        // The queue takes its gardener from the garden open when it is made:
        // one an earlier test of the program made without a garden is
        // dropped, so this garden's gardener is the one it reads.
        CPlayerActionManager::Release();
        GameWindowFixture::SetUp();
        window->tutorial.on = false;
        window->SetTutorialStep("HowToPlay");
        const std::string assets = testharness::DataDir() + "/../../assets/";
        GetFileAliasMap()["strings.xml"] = (assets + "strings.xml").c_str();
        ASSERT_TRUE(platform->GetStringTable()->Load("strings.xml"));
        // The HUD's bubble in the garden window, answering the world's warnings.
        TWindow* bubble = Add(window, static_cast<TWindow*>(TWindow::Create()), "WarningMsg");
        bubble->SetSize(320, 72);
        text = static_cast<TText*>(Add(bubble, static_cast<TWindow*>(TText::Create()), "WarningMsgText"));
        text->Init(Style("{name = 'WarningMsgText', w = 320, h = 72, label = ''}"));
        garden.window = window;
        TGardenLink::Set(&garden);
        CMessageLink::Set(&messages);
        controller = CGUIActionManager::Instance();
        ASSERT_NE(controller, nullptr);
        controller->m_values.InitWarMsgTime = 3000;
        sprite = Quel::AnimatedSprite::Create("anim/bench", 0);
    }
    void TearDown() override {
        CGUIActionManager::Shutdown();
        CMessageLink::Set(nullptr);
        TGardenLink::Set(nullptr);
        delete sprite;
        GameWindowFixture::TearDown();
    }
    // The garden's tick at a time, then the bubble's step of the HUD's update.
    void TickAt(int32_t ms) {
        Clock(ms);
        Tick();
        controller->mWarnings.UpdateWarnings(window->gardener);
    }
    std::string Shown() const { return text->GetText().CStr(); }

    interfacetest::FakeGarden garden;
    CGuiMessageLink messages;
    CGUIActionManager* controller = nullptr;
    TText* text = nullptr;
    Quel::AnimatedSprite* sprite = nullptr;
};

// A bench bought into the hand is put down too close to a trash can while
// the news of a dead daisy is read: the click's reason takes the bubble.
// The same click again keeps the bubble's text, and its time starts again:
// a click refused again late in the bubble's time is answered as long.
TEST_F(RefusalBubble, ARefusedClickReplacesTheWarningUpAndTheSameOneKeepsItUp) {
    window->NotePlantDeath("PlantName_Daisy");
    TickAt(1000);
    TickAt(1016);
    ASSERT_EQ(Shown(), "A daisy has died of thirst.");

    CPurse::Get().Start(250);
    hud.hand.sprite = hud.hand.feedback = sprite;
    CHand::Get().Take("bench", 80, 100);
    CHand::Get().buyMode = true;
    window->pointer.dragMode = true;
    window->PlaceItem(60, 44, CItem::kBuilding, 31, 53, 0);  // a trash can in the bench's ring
    const TPoint beside{41 * 20 + 5, 60 * 20 + 5};
    window->OnClick(beside);
    TickAt(2000);
    EXPECT_EQ(Shown(), "Too close to something else. Leave a little room around it.");
    EXPECT_EQ(controller->mWarnings.m_warningDeadline, 5000);
    EXPECT_STREQ(CHand::Get().kind.CStr(), "bench") << "kept in hand";

    TickAt(4900);
    window->OnClick(beside);
    TickAt(4916);
    EXPECT_EQ(Shown(), "Too close to something else. Leave a little room around it.");
    EXPECT_EQ(controller->mWarnings.m_warningDeadline, 7900) << "its full time from the second click";
    TickAt(5001);
    EXPECT_EQ(controller->mWarnings.m_warningShown, 1) << "still up after the first click's time";
    TickAt(7901);
    EXPECT_EQ(controller->mWarnings.m_warningShown, 0);
    CHand::Get().Release();
}

// An empty can clicked on a thirsty daisy while another warning is up: the
// click's true reason takes the bubble, not the general words of its later
// checks.
TEST_F(RefusalBubble, AnEmptyCansClickSaysWhyOverAnotherWarning) {
    worldtest::GrownDaisy(*window, 30, 60);
    CItemTool* can = GiveFullCan();
    can->quantity = 0;
    can->state = CItemTool::kEmpty;
    hud.pointer.hoverMarkerVisible = false;  // the can finds nothing to do there
    window->NotePlantDeath("PlantName_Daisy");
    TickAt(1000);
    TickAt(1016);
    ASSERT_EQ(Shown(), "A daisy has died of thirst.");
    window->OnClick(TPoint{30 * 20 + 10, 61 * 20 + 10});
    TickAt(2000);
    EXPECT_EQ(Shown(), "The watering can is empty. Fill it up at the well.");
    delete can;
}

}  // namespace
