// The tool bar's operations: the tutorial's gates of the drag, delete,
// shop and overview switches, buying into the hand (money, prices, the
// in-hand table, a replaced hand), the hand on the grid and the bench's
// orientation.
#include "game/interface/certificates/CGuiMessageLink.h"
#include "game/interface/hud/CGuiHudLink.h"
#include "game/interface/hud/CGuiMarkerLink.h"
#include "game/interface/hud/CGuiPointerLink.h"
#include "game/shell/QuelSprite.h"
#include "game/world/screen/CCamera.h"
#include "tests/game/interface/HudFixture.h"

namespace {

using interfacetest::HudFixture;

// Each test gets the shared HUD, a drag button and a trash button on the tool bar, the tutorial
// switched off, a camera, and the four links pointed at this fixture's own link objects. TearDown
// undoes these steps in reverse order.
class Modes : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        // ASSERT_NE ends SetUp on a null instance, and gtest then skips the test body, so no test
        // runs against a missing HUD.
        hud = CGUIActionManager::Instance();
        ASSERT_NE(hud, nullptr);
        // The widgets are created by kind name, so the casts match the "Button" kind asked for.
        // The tests read and set their toggle state to see what a switch press did.
        drag = static_cast<TButton*>(Add("ToolBar", "Button", "DragButton"));
        trash = static_cast<TButton*>(Add("ToolBar", "Button", "TrashButton"));
        garden->tutorial.on = false;
        // The camera exists before any link is installed and is destroyed only after every link is
        // reset in TearDown.
        CCamera::Create();
        // The tutorial's gates reach the HUD through its links, as in the game.
        CHudLink::Set(&link);
        CMessageLink::Set(&messages);
        CMarkerLink::Set(&markers);
        CPointerLink::Set(&pointer);
    }
    void TearDown() override {
        // The links point at members of this fixture, so each is reset to null before the fixture
        // and those members go away.
        CPointerLink::Set(nullptr);
        CMarkerLink::Set(nullptr);
        CMessageLink::Set(nullptr);
        CHudLink::Set(nullptr);
        CCamera::Destroy();
        HudFixture::TearDown();
    }
    // Puts the tutorial in a known gate state: switched on, at the named step, with the given
    // counter.
    void Tutorial(const char* step, int32_t counter) {
        garden->tutorial.on = true;
        garden->tutorial.step = step;
        garden->tutorial.count = counter;
    }
    // The shop open in buy mode.
    void OpenShop() {
        // Marks the shop as fully open rather than still opening. buyMode 1 makes CPP_BuyItem
        // treat a request as a purchase checked against price and purse.
        hud->mShop.m_shopOpen = 1;
        hud->mShop.m_shopOpening = 0;
        CHand::Get().buyMode = 1;
    }
    // Writes the shared price table that a purchase is checked against.
    void SetPrice(const char* name, int32_t price) { CShopPrices::Get().Set(name, price); }
    CGUIActionManager* hud = nullptr;
    CGuiHudLink link;
    CGuiMessageLink messages;
    CGuiMarkerLink markers;
    CGuiPointerLink pointer;
    TButton* drag = nullptr;
    TButton* trash = nullptr;
};

// Each case runs twice, once pressing the trash switch and once the drag switch. For example,
// "UseDrag" at counter 1 allows drag but not delete, counter 2 allows neither, and "BuySprout" at
// counter 2 allows drag only while something is in hand.
TEST_F(Modes, DragAndDeleteGatesFollowTheTutorialStep) {
    struct Case {
        bool tutorial;
        const char* step;
        int32_t counter;
        bool inHand;
        bool dragAllowed, deleteAllowed;
    } cases[] = {
        {false, "", 0, false, true, true},          {true, "HowToPlay", 0, false, true, true},
        {true, "UseDrag", 1, false, true, false},   {true, "UseDrag", 2, false, false, false},
        {true, "UseDelete", 1, false, false, true}, {true, "UseDelete", 0, false, false, false},
        {true, "BuySprout", 2, true, true, false},  {true, "BuySprout", 2, false, false, false},
        {true, "BuySprout", 1, true, false, false}, {true, "WaterTree", 1, false, false, false},
    };
    for (const Case& c : cases) {
        for (bool deleteSwitch : {false, true}) {
            // The trace names the failing pass, for example "UseDrag 1 drag".
            SCOPED_TRACE(testing::Message() << c.step << " " << c.counter << (deleteSwitch ? " delete" : " drag"));
            // Both modes start off so each press is a switch-on. The warning state is cleared so
            // m_warningShown counts only this press.
            garden->pointer.dragMode = garden->pointer.deleteMode = false;
            hud->mWarnings.m_warningShown = 0;
            hud->mWarnings.SetWarningKey("");
            garden->pointer.dragMode = garden->pointer.deleteMode = false;
            // The inHand cases put a shovel in hand, which the "BuySprout" 2 drag case needs to be
            // allowed. The hand is released at the end of each pass.
            if (c.inHand) hud->mHand.m_hand.sprite = Quel::AnimatedSprite::Create("anim/shovel", 0);
            if (c.tutorial)
                Tutorial(c.step, c.counter);
            else
                garden->tutorial.on = false;
            // The counter is read after Tutorial so a refusal can be checked not to advance the
            // step.
            const int32_t counter = garden->tutorial.count;
            TButton* button = deleteSwitch ? trash : drag;
            // The state before the handler runs: an allowed press leaves it as it was, and a
            // refused one flips it.
            const bool toggled = button->GetToggleState();
            deleteSwitch ? hud->CPP_StateDelete() : hud->CPP_StateDrag();
            const bool allowed = deleteSwitch ? c.deleteAllowed : c.dragAllowed;
            EXPECT_EQ(deleteSwitch ? garden->pointer.deleteMode : garden->pointer.dragMode, allowed ? 1 : 0);
            EXPECT_EQ(deleteSwitch ? garden->pointer.deleteMode : garden->pointer.dragMode, allowed);
            // A refusal raises exactly one warning, and an allowed press raises none.
            EXPECT_EQ(hud->mWarnings.m_warningShown, allowed ? 0 : 1);
            EXPECT_EQ(button->GetToggleState(), allowed ? toggled : !toggled);  // a refusal flips it back
            if (!allowed) {
                // Every refusal here uses the "NoActionYet" key and leaves the tutorial counter
                // where it was.
                EXPECT_EQ(hud->mWarnings.m_warningKey, TString("NoActionYet"));
                EXPECT_EQ(garden->tutorial.count, counter);
            }
            // Empties the hand so a shovel from an inHand case does not reach the next pass.
            hud->mHand.ReleaseHeldItem();
        }
    }
}

// A refused switch is answered even while another warning is up: its
// warning takes the bubble.
TEST_F(Modes, ARefusalWhileAnotherWarningIsUpTakesTheBubble) {
    // "UseDelete" at counter 0 refuses delete, as in the table above. The Update puts "PlantDead"
    // on show before the refused press.
    Tutorial("UseDelete", 0);
    hud->mWarnings.Warn("PlantDead");
    hud->Update(false, TVec2(), nullptr);
    hud->CPP_StateDelete();
    EXPECT_EQ(hud->mWarnings.m_warningKey, TString("NoActionYet"));
    EXPECT_EQ(garden->pointer.deleteMode, 0);
}

// The first drag press turns drag on and the second turns it off. With drag on and its button
// pressed, a delete press turns drag off, releases the drag button and turns delete on.
TEST_F(Modes, TheModesExcludeEachOtherAndASecondPressSwitchesOff) {
    hud->CPP_StateDrag();
    EXPECT_EQ(garden->pointer.dragMode, 1);
    hud->CPP_StateDrag();
    EXPECT_EQ(garden->pointer.dragMode, 0);
    EXPECT_FALSE(garden->pointer.dragMode);
    hud->CPP_StateDrag();
    // Marks the drag button pressed, as the third drag press from the player would leave it.
    drag->SetToggleState(true);
    hud->CPP_StateDelete();
    EXPECT_EQ(garden->pointer.dragMode, 0);
    EXPECT_FALSE(garden->pointer.dragMode);
    EXPECT_FALSE(drag->GetToggleState());
    EXPECT_EQ(garden->pointer.deleteMode, 1);
    EXPECT_TRUE(garden->pointer.deleteMode);
}

// Leaving drag mode with something in hand (the bin, or the hand button a
// second time) never hides what is held: a purchase goes back to the shop;
// an item lifted from the garden stays in hand and on show in drag mode, the
// pressed button flips back and the player is told to put it down.
TEST_F(Modes, LeavingDragModeNeverHidesWhatIsHeld) {
    // Four passes: a purchase or a lifted item, left either through the bin or by pressing drag a
    // second time.
    for (const bool lifted : {false, true}) {
        for (const bool toBin : {false, true}) {
            SCOPED_TRACE(testing::Message() << (lifted ? "lifted" : "bought") << (toBin ? ", bin" : ", hand off"));
            hud->mWarnings.m_warningShown = 0;
            hud->mWarnings.SetWarningKey("");
            garden->pointer.deleteMode = false;
            garden->pointer.dragMode = true;
            drag->SetToggleState(true);
            trash->SetToggleState(false);
            // In drag mode this puts a bearstatue in hand. fromGarden then marks it as lifted from
            // the garden or as bought.
            ASSERT_TRUE(hud->mHand.CPP_BuyItem("bearstatue"));
            CHand::Get().fromGarden = lifted;
            TButton* pressed = toBin ? trash : drag;
            // The button is toggled before the handler, as a real click does, so the checks below
            // show whether the handler flipped it back.
            pressed->Toggle();  // as the player's press does
            toBin ? hud->CPP_StateDelete() : hud->CPP_StateDrag();
            // A lifted item keeps drag on, delete off, the sprite and hand filled, and the buttons
            // as before, with PutDownFirst shown. A purchase ends drag, lets delete follow the bin
            // press, and empties the hand and buy mode.
            if (lifted) {
                EXPECT_TRUE(garden->pointer.dragMode);
                EXPECT_FALSE(garden->pointer.deleteMode);
                EXPECT_NE(hud->mHand.m_hand.sprite, nullptr);
                EXPECT_FALSE(CHand::Get().IsEmpty());
                EXPECT_TRUE(drag->GetToggleState());
                EXPECT_FALSE(trash->GetToggleState());
                EXPECT_EQ(hud->mWarnings.m_warningKey, TString("PutDownFirst"));
            } else {
                EXPECT_FALSE(garden->pointer.dragMode);
                EXPECT_EQ(garden->pointer.deleteMode, toBin);
                EXPECT_EQ(hud->mHand.m_hand.sprite, nullptr);
                EXPECT_TRUE(CHand::Get().IsEmpty());
                EXPECT_FALSE(CHand::Get().buyMode);
            }
            // Reset for the next pass: the hand is released and the garden flag cleared.
            hud->mHand.ReleaseHeldItem();
            CHand::Get().fromGarden = false;
        }
    }
}

// At "UseDrag" 1 a drag press is allowed and advances the step. Both markers start at (-500,
// -500), so any other position, or a removed marker, shows they were moved.
TEST_F(Modes, TheModeStepOfTheTutorialTakesItsPointersAndAdvances) {
    Tutorial("UseDrag", 1);
    // The pointers of the switch stand at a place of their own; the advance
    // shows the next action's elsewhere.
    const TVec2 away(-500, -500);
    hud->mMarkers.m_tutorialArrow = Quel::AnimatedSprite::Create("anim/arrow_tuto", 0);
    hud->mMarkers.m_pointEffect = Quel::AnimatedSprite::Create("anim/point_effect", 0);
    hud->mMarkers.m_tutorialArrow->SetPosition(away);
    hud->mMarkers.m_pointEffect->SetPosition(away);
    hud->CPP_StateDrag();
    EXPECT_TRUE(!hud->mMarkers.m_tutorialArrow || !(hud->mMarkers.m_tutorialArrow->GetPosition() == away));
    EXPECT_TRUE(!hud->mMarkers.m_pointEffect || !(hud->mMarkers.m_pointEffect->GetPosition() == away));
    // Only checks that the step and counter pair changed, not what it became.
    EXPECT_FALSE(garden->tutorial.step == "UseDrag" && garden->tutorial.count == 1);
}

// 100 against 100 is taken, because equal money is enough. 100 against 101 is refused, and 0
// against 0 is taken. Each case starts with a shovel named "shovel" in hand so a refusal can be
// seen to drop it.
TEST_F(Modes, TheShopBuysWhatTheMoneyCovers) {
    struct Case {
        int32_t money, price;
        bool taken;
    } cases[] = {{100, 100, true}, {100, 101, false}, {0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        OpenShop();
        CPurse::Get().Start(c.money);
        SetPrice("bench", c.price);
        hud->mHand.m_hand.sprite = Quel::AnimatedSprite::Create("anim/shovel", 0);
        hud->mHand.m_hand.sprite->SetName("shovel");
        // CPP_BuyItem returns true whether or not the item is taken. The outcome is read from the
        // hand.
        EXPECT_TRUE(hud->mHand.CPP_BuyItem("bench"));
        if (c.taken) {
            ASSERT_NE(hud->mHand.m_hand.sprite, nullptr);
            EXPECT_EQ(hud->mHand.m_hand.sprite->GetName(), TString("bench"));
            // A bench in hand has footprint 80 and uses area feedback sprite 2. It also turns on
            // drag mode and presses the drag button.
            EXPECT_EQ(CHand::Get().footprint, 80);
            EXPECT_EQ(hud->mHand.m_hand.feedback, hud->m_areaSprites[2]);
            EXPECT_EQ(CHand::Get().buyMode, 1);
            EXPECT_EQ(garden->pointer.dragMode, 1);
            EXPECT_TRUE(drag->GetToggleState());
        } else {
            // Not affordable: what was in hand goes and buy mode ends.
            EXPECT_EQ(hud->mHand.m_hand.sprite, nullptr);
            EXPECT_EQ(CHand::Get().buyMode, 0);
        }
        EXPECT_EQ(CPurse::Get().Money(), c.money);  // placing charges, not buying
        // Clears the hand, the drag mode and the drag button so the next case starts from the same
        // state.
        hud->mHand.ReleaseHeldItem();
        garden->pointer.dragMode = 0;
        drag->SetToggleState(false);
    }
}

// No SetPrice is made for this name. The buy still returns true, but the hand stays empty, buy
// mode stays on, and the log names the item.
TEST_F(Modes, AnItemWithoutAPriceIsNotSold) {
    OpenShop();
    CPurse::Get().Start(5);
    EXPECT_TRUE(hud->mHand.CPP_BuyItem("wateringcanbig"));
    EXPECT_EQ(hud->mHand.m_hand.sprite, nullptr);
    EXPECT_EQ(CHand::Get().buyMode, 1);
    EXPECT_TRUE(LogHas("\"wateringcanbig\" has no shop price"));
}

// With buy mode off and a purse of 0, each item still comes into hand. For example, bigfountain
// gets footprint 360 and area sprite 4, and lionstatue plays its own animation instead of
// "DoAnim".
TEST_F(Modes, DragModeTakesAGardenItemWhateverTheMoney) {
    struct Case {
        const char* name;
        int32_t footprint, area;
        const char* plays;
    } cases[] = {
        {"bearstatue", 40, 1, "DoAnim"},   {"lionstatue", 40, 1, "Statue_Lion_FirstStage"},
        {"well", 40, 1, "DoAnim"},         {"smallfountain", 160, 3, "DoAnim"},
        {"bigfountain", 360, 4, "DoAnim"}, {"seeddaisy", 20, 0, "DoAnim"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        garden->pointer.dragMode = 1;
        CHand::Get().buyMode = 0;
        CPurse::Get().Start(0);
        ASSERT_TRUE(hud->mHand.CPP_BuyItem(c.name));
        ASSERT_NE(hud->mHand.m_hand.sprite, nullptr);
        EXPECT_EQ(hud->mHand.m_hand.sprite->GetName(), TString(c.name));
        EXPECT_EQ(hud->mHand.m_hand.sprite->GetAnimation(), TString(c.plays));
        EXPECT_EQ(CHand::Get().footprint, c.footprint);
        EXPECT_EQ(hud->mHand.m_hand.feedback, hud->m_areaSprites[c.area]);
        hud->mHand.ReleaseHeldItem();
    }
}

// The first buy puts a shovel in hand. item and cell then mark a lifted garden item, and the bench
// buy replaces only the sprite, keeping both.
TEST_F(Modes, ANewItemReplacesTheSpriteInHandAndKeepsTheLiftedItem) {
    // Run under ASan: the first sprite must go, exactly once.
    garden->pointer.dragMode = 1;
    ASSERT_TRUE(hud->mHand.CPP_BuyItem("shovel"));
    int liftedItem = 0;
    CHand::Get().item = reinterpret_cast<CItem*>(&liftedItem);
    CHand::Get().cell = TVec2(4, 5);
    ASSERT_TRUE(hud->mHand.CPP_BuyItem("bench"));
    EXPECT_EQ(hud->mHand.m_hand.sprite->GetName(), TString("bench"));
    EXPECT_EQ(CHand::Get().item, reinterpret_cast<CItem*>(&liftedItem));
    EXPECT_EQ(CHand::Get().cell, TVec2(4, 5));
    // The item pointer is cleared before the next buy so the "anvil" check runs with no lifted
    // item.
    CHand::Get().item = nullptr;
    // An unlisted name leaves the hand as it is.
    ASSERT_TRUE(hud->mHand.CPP_BuyItem("anvil"));
    EXPECT_EQ(hud->mHand.m_hand.sprite->GetName(), TString("bench"));
}

// An item lifted from the garden has left its cells: a shop click (which
// sets buy mode before it buys) neither replaces it nor makes its put-down
// a sale, and says why; opening the shop while carrying it starts no buy
// mode either.
TEST_F(Modes, TheShopSellsNothingWhileAGardenItemIsCarried) {
    // A bearstatue is taken in drag mode and marked as lifted from the garden. Then the shop opens
    // with 500 money, enough for the bench at 100.
    garden->pointer.dragMode = 1;
    ASSERT_TRUE(hud->mHand.CPP_BuyItem("bearstatue"));
    int liftedItem = 0;
    CHand::Get().item = reinterpret_cast<CItem*>(&liftedItem);
    CHand::Get().fromGarden = 1;
    CPurse::Get().Start(500);
    SetPrice("bench", 100);
    OpenShop();
    // The buy returns true, yet the bearstatue and its item stay in hand, buy mode is turned off,
    // and PutDownFirst is shown once.
    EXPECT_TRUE(hud->mHand.CPP_BuyItem("bench"));
    ASSERT_NE(hud->mHand.m_hand.sprite, nullptr);
    EXPECT_EQ(hud->mHand.m_hand.sprite->GetName(), TString("bearstatue"));
    EXPECT_EQ(CHand::Get().item, reinterpret_cast<CItem*>(&liftedItem));
    EXPECT_EQ(CHand::Get().buyMode, 0);
    EXPECT_EQ(hud->mWarnings.m_warningShown, 1);
    EXPECT_EQ(hud->mWarnings.m_warningKey, TString("PutDownFirst"));

    // With the shop marked closed, CPP_ShowShop starts opening it, but buyMode stays 0 while the
    // lifted item is held.
    hud->mShop.m_shopOpen = 0;
    hud->mShop.CPP_ShowShop();
    EXPECT_EQ(hud->mShop.m_shopOpening, 1);
    EXPECT_EQ(CHand::Get().buyMode, 0);
    EXPECT_EQ(CHand::Get().item, reinterpret_cast<CItem*>(&liftedItem));
    // Clears the lifted item marks so no later test inherits them.
    CHand::Get().item = nullptr;
    CHand::Get().fromGarden = 0;
}

// At "BuySprout" 2 only "tree_elm" is sold. The daisy buy returns false, leaves the hand empty and
// keeps the counter at 2. The elm buy fills the hand and moves the counter.
TEST_F(Modes, TheTreeStepOfTheTutorialSellsOnlyTheElm) {
    Tutorial("BuySprout", 2);
    OpenShop();
    CPurse::Get().Start(1000);
    EXPECT_FALSE(hud->mHand.CPP_BuyItem("seeddaisy"));
    EXPECT_EQ(hud->mHand.m_hand.sprite, nullptr);
    EXPECT_EQ(garden->tutorial.count, 2);
    EXPECT_TRUE(hud->mHand.CPP_BuyItem("tree_elm"));
    ASSERT_NE(hud->mHand.m_hand.sprite, nullptr);
    EXPECT_EQ(hud->mHand.m_hand.sprite->GetName(), TString("tree_elm"));
    EXPECT_NE(garden->tutorial.count, 2);
}

// The three frame widgets give the opening something to lay out. With the tutorial off, a closed
// shop starts opening, sets buy mode, and puts BarLeft's top at 670.
TEST_F(Modes, TheShopOpensAndClosesWithinTheTutorial) {
    for (const char* name : {"Shop", "BarLeft", "BarRight"}) Add("ShopFrame", "Image", name);
    hud->mShop.CPP_ShowShop();
    EXPECT_EQ(hud->mShop.m_shopOpening, 1);
    EXPECT_EQ(CHand::Get().buyMode, 1);
    EXPECT_EQ(Widget("ShopFrame", "BarLeft")->GetRect().top, 670);
    // Open: HowToPlay may close it, BuySprout may not and warns nothing.
    hud->mShop.m_shopOpening = 0;
    hud->mShop.m_shopOpen = 1;
    Tutorial("BuySprout", 3);
    hud->mShop.CPP_ShowShop();
    EXPECT_EQ(hud->mShop.m_shopClosing, 0);
    EXPECT_EQ(hud->mWarnings.m_warningShown, 0);
    Tutorial("HowToPlay", 0);
    hud->mShop.CPP_ShowShop();
    EXPECT_EQ(hud->mShop.m_shopClosing, 1);
    // Another step warns.
    hud->mShop.m_shopOpen = hud->mShop.m_shopClosing = 0;
    Tutorial("WaterTree", 1);
    hud->mShop.CPP_ShowShop();
    EXPECT_EQ(hud->mShop.m_shopOpening, 0);
    EXPECT_EQ(hud->mWarnings.m_warningKey, TString("NoActionYet"));
}

// At "WaterTree" 1 the overview is refused with a warning. At "EnterOverview" 1 it opens and the
// tutorial arrow is cleared to null. With the tutorial off it opens as well.
TEST_F(Modes, TheOverviewOpensOnlyInItsStep) {
    Tutorial("WaterTree", 1);
    EXPECT_FALSE(hud->CPP_ShowOverviewMain());
    EXPECT_EQ(hud->mWarnings.m_warningShown, 1);
    Tutorial("EnterOverview", 1);
    hud->mMarkers.m_tutorialArrow = Quel::AnimatedSprite::Create("anim/arrow_tuto", 0);
    EXPECT_TRUE(hud->CPP_ShowOverviewMain());
    EXPECT_EQ(hud->mMarkers.m_tutorialArrow, nullptr);
    garden->tutorial.on = false;
    EXPECT_TRUE(hud->CPP_ShowOverviewMain());
}

TEST_F(Modes, TheHandSnapsToTheGridByItsFootprint) {
    // Camera at (400, 300): screen and world points are the same.
    *CCamera::Instance() = TVec2(400, 300);
    // For each case, the point given is the screen point, and at is the position expected for both
    // the sprite and the feedback after the snap. From (105, 47), seeddaisy lands at (110, 50),
    // irrigation at (100, 60) and bearstatue at (120, 60), so the result depends on the item.
    // bigfountain is pulled in from both corners.
    struct Case {
        const char* name;
        TVec2 screen, at;
    } cases[] = {
        {"seeddaisy", TVec2(105, 47), TVec2(110, 50)}, {"irrigation", TVec2(105, 47), TVec2(100, 60)},
        {"bigfountain", TVec2(5, 5), TVec2(80, 74)},   {"bigfountain", TVec2(1590, 1590), TVec2(1460, 1434)},
        {"bench", TVec2(0, 0), TVec2(40, 20)},         {"bearstatue", TVec2(105, 47), TVec2(120, 60)},
    };
    garden->pointer.dragMode = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case buys its item fresh, replacing the previous one in hand.
        ASSERT_TRUE(hud->mHand.CPP_BuyItem(c.name));
        hud->mHand.SnapHeldItemToGrid(int32_t(c.screen.x), int32_t(c.screen.y));
        EXPECT_EQ(hud->mHand.m_hand.sprite->GetPosition(), c.at);
        EXPECT_EQ(hud->mHand.m_hand.feedback->GetPosition(), c.at);
    }
}

// Bench placement stays on when the place is not valid, and also when the first argument is false.
// Only a valid place with true ends it, and then the orientation is reset to "down".
TEST_F(Modes, TheBenchPlacementEndsOnlyOnAValidPlaceFacingDown) {
    hud->SetButtons(CHudButtons{});
    CHand::Get().placingBench = 1;
    CHand::Get().placementOk = false;
    hud->mHand.CPP_HideBenchOrientation(true, "left");
    EXPECT_EQ(CHand::Get().placingBench, 1);
    CHand::Get().placementOk = true;
    hud->mHand.CPP_HideBenchOrientation(false, "left");
    EXPECT_EQ(CHand::Get().placingBench, 1);
    hud->mHand.CPP_HideBenchOrientation(true, "left");
    EXPECT_EQ(CHand::Get().placingBench, 0);
    EXPECT_EQ(hud->mHand.m_benchOrientation, TString("down"));
}

// The world empties the hand when a purchase is put down: the HUD drops its
// picture and marks the shop slot bought at its next update, or before the
// save takes its values when the autosave comes first.
TEST_F(Modes, TheHudFollowsThePutDownPurchase) {
    // Runs twice: the HUD catches up either through Update or through GetSaveValues.
    for (bool saveFirst : {false, true}) {
        SCOPED_TRACE(saveFirst ? "save first" : "update first");
        CShopSlot* slot = hud->mShop.FindCatalogueSlot("lemonade");
        ASSERT_NE(slot, nullptr);
        // The slot's seen flag and the lemonade message flag are cleared so the values checked
        // come from this pass.
        slot->m_seen = 0;
        hud->mMessages.m_lemonadePlaced = 0;
        garden->pointer.dragMode = true;
        ASSERT_TRUE(hud->mHand.CPP_BuyItem("lemonade"));
        ASSERT_NE(hud->mHand.m_hand.sprite, nullptr);
        // The world side of a put-down: Release empties CHand and SetPlaced records "lemonade",
        // while the HUD still holds its sprite until the next call.
        CHand::Get().Release();
        CHand::Get().SetPlaced("lemonade", true);
        if (saveFirst)
            hud->GetSaveValues();
        else
            hud->Update(false, TVec2(), nullptr);
        EXPECT_EQ(hud->mHand.m_hand.sprite, nullptr);
        EXPECT_EQ(slot->m_seen, 1);
        EXPECT_EQ(hud->mMessages.m_lemonadePlaced, 1);
        // The record is empty afterwards, so the HUD has taken it and a later update cannot mark
        // the slot a second time.
        EXPECT_TRUE(CHand::Get().TakePlaced().kind.Length() == 0) << "handed over once";
    }
}

}  // namespace
