// The main menu: its scene, the drifting clouds, the loading press, the
// greeting, save deletion and its script functions.
#include <gtest/gtest.h>

#include "engine/foundation/TPrefsDB.h"
#include "engine/foundation/TStringTable.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TText.h"
#include "game/shell/QuelSprite.h"
#include "game/shell/TMainMenu.h"
#include "tests/game/shell/ShellFixture.h"

namespace {

using shelltest::ShellFixture;

class MainMenuTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        app = TGameApp::Create();
        menu = static_cast<TMainMenu*>(TMainMenu::Create());
        screen->AddChild(menu, true);
        menu->SetSize(800, 600);
        welcome = static_cast<TText*>(TText::Create());
        welcome->SetName("welcome");
        menu->AddChild(welcome, true);
        change = new TWindow;
        change->SetName("changeplayer");
        menu->AddChild(change, true);
        play = static_cast<TButton*>(TButton::Create());
        play->SetName("gamemode1");
        play->SetType(TButton::kToggle);
        menu->AddChild(play, true);
    }
    TVec2 At(int drawIndex) { return menu->GetSprite(drawIndex)->GetPosition(); }

    TGameApp* app = nullptr;
    TMainMenu* menu = nullptr;
    TText* welcome = nullptr;
    TWindow* change = nullptr;
    TButton* play = nullptr;
};

TEST_F(MainMenuTest, SceneSpritesStartInPlace) {
    menu->PostCreate(Style());
    // Draw order: clouds 1-3, garden (down to row 539, then the rows below),
    // tree (its crown, then its trunk),
    // daisy left back, daisy right back, flower left, flower right, title,
    // daisy, blink.
    const float expected[TMainMenu::kSpriteCount][2] = {
        {725.5f, 119.5f}, {374, 208}, {650.5f, 275.5f}, {400, 412}, {400, 570},       {488, 0},   {772, 345.5f},
        {0, 495},         {718, 495}, {0, 568},         {694, 479}, {396.5f, 139.5f}, {433, 156}, {539, 185},
    };
    for (int i = 0; i < TMainMenu::kSpriteCount; ++i) {
        ASSERT_NE(menu->GetSprite(i), nullptr) << i;
        EXPECT_FLOAT_EQ(At(i).x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(At(i).y, expected[i][1]) << i;
    }
}

TEST_F(MainMenuTest, CloudsDriftAndWrapAtTheirOwnSpeeds) {
    menu->PostCreate(Style());
    menu->Update();
    EXPECT_NEAR(At(0).x, 725.4f, 1e-3);
    EXPECT_NEAR(At(1).x, 373.95f, 1e-3);
    EXPECT_NEAR(At(2).x, 650.475f, 1e-3);
    // Cloud 2 flies at y 208 until its first wrap, then at 119.5.
    menu->GetSprite(1)->SetPositionXY(-184.96f, 208);
    menu->Update();
    EXPECT_FLOAT_EQ(At(1).x, 1000);
    EXPECT_FLOAT_EQ(At(1).y, 119.5f);
    menu->GetSprite(2)->SetPositionXY(-79.99f, 275.5f);
    menu->Update();
    EXPECT_FLOAT_EQ(At(2).x, 900);
    EXPECT_FLOAT_EQ(At(2).y, 119.5f);
}

TEST_F(MainMenuTest, LoadingPressesGameModeOneOnceOnTheSeventhUpdate) {
    menu->PostCreate(Style());
    Lua("CPP_SetLoading(true)");
    for (int i = 1; i <= 6; ++i) {
        menu->Update();
        EXPECT_FALSE(play->GetToggleState()) << i;
    }
    menu->Update();
    EXPECT_TRUE(play->GetToggleState());
    for (int i = 0; i < 5; ++i) menu->Update();
    EXPECT_TRUE(play->GetToggleState());  // not pressed again
    EXPECT_FALSE(menu->IsLoading());
    // Loading again presses at the next update.
    menu->SetLoading(true);
    menu->Update();
    EXPECT_FALSE(play->GetToggleState());
}

TEST_F(MainMenuTest, GreetingFollowsThePlayers) {
    change->SetFlags(change->GetFlags() | kWindowShown);
    menu->SetWelcomeName();
    EXPECT_FALSE(welcome->HasFlag(kWindowShown));
    EXPECT_FALSE(change->HasFlag(kWindowShown));

    // With a player the greeting names it, markup and all shown as typed.
    ASSERT_NE(platform->GetStringTable(), nullptr);
    platform->GetStringTable()->Clear();
    const std::string table =
        "<Workbook><Table><Row><Cell><Data>welcome</Data></Cell><Cell><Data>Hi %1%!</Data></Cell></Row>"
        "<Row><Cell><Data>welcomenew</Data></Cell><Cell><Data>Hello %1%!</Data></Cell></Row></Table></Workbook>";
    testharness::WriteFile(mAssets + "s.xml", table);
    platform->GetStringTable()->Load(("::" + mAssets + "s.xml").c_str());
    app->CreateNewUser("<b>Ann\\");
    welcome->Init(Style("{name = 'welcome', w = 300, h = 30}"));
    menu->SetWelcomeName();
    // Made in this run: a first greeting, not a "welcome back".
    EXPECT_EQ(welcome->GetText(), TString("Hello \\<b>Ann\\\\!"));
    // The next run (a new application object over the same preferences)
    // welcomes the player back.
    TGameApp::Destroy();
    app = TGameApp::Create();
    menu->SetWelcomeName();
    EXPECT_EQ(welcome->GetText(), TString("Hi \\<b>Ann\\\\!"));
}

TEST_F(MainMenuTest, RemoveFileDeletesOnlyThatPlayersSave) {
    testharness::WriteFile(mUser + "/anna.sav", "garden");
    testharness::WriteFile(mUser + "/ben.sav", "garden");
    testharness::WriteFile(mUser + "/prefsdb2.dat", "x");
    Lua("CPP_RemoveFile('Anna')");
    EXPECT_TRUE(testharness::ReadFile(mUser + "/anna.sav").empty());
    EXPECT_EQ(testharness::ReadFile(mUser + "/ben.sav"), "garden");
    // Names never reach another file.
    for (const char* name : {"../user/ben", "ben.sav", "..", "/ben", "prefsdb2.dat"}) menu->RemoveFile(name);
    EXPECT_EQ(testharness::ReadFile(mUser + "/ben.sav"), "garden");
    EXPECT_EQ(testharness::ReadFile(mUser + "/prefsdb2.dat"), "x");
}

TEST_F(MainMenuTest, ScriptFunctionsGoWithTheMenu) {
    EXPECT_NE(Global("CPP_SetLoading"), "nil");
    screen->RemoveChild(menu);
    delete menu;
    for (const char* name : {"SetWelcomeName", "CPP_SetLoading", "CPP_RemoveFile"})
        EXPECT_EQ(Global(name), "nil") << name;
}

}  // namespace
