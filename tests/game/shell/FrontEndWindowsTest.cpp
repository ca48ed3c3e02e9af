// The options and player choice windows over the application object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/app/TEngineAssembly.h"
#include "engine/foundation/TClock.h"
#include "engine/foundation/TPrefsDB.h"
#include "engine/media/TPlatformData.h"
#include "engine/media/TSoundDataSource.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TMessage.h"
#include "engine/ui/TSlider.h"
#include "game/shell/TChoosePlayer.h"
#include "game/shell/TOptions.h"
#include "platform/dsound/DSoundTest.h"
#include "tests/game/shell/ShellFixture.h"
#include "tests/harness/OggFixture.h"

namespace {

using shelltest::ShellFixture;

// Creates a window through T's own factory, casts the result to T (so T::Create must really make a
// T), and names it so that the options or choose-player window can find it by that name once it is
// a child.
template <class T>
T* AddNamed(TWindow* parent, const char* name) {
    T* w = static_cast<T*>(T::Create());
    w->SetName(name);
    parent->AddChild(w, true);
    return w;
}

// Builds a game application and an options window inside the root screen, then puts the four
// controls one level further down, in a plain box, under the names the options window reads.
class OptionsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Runs after the shell fixture is set up but before the application or any window exists,
        // so a subclass can start sound and install script files first.
        BeforeWindows();
        app = TGameApp::Create();
        options = static_cast<TOptions*>(TOptions::Create());
        screen->AddChild(options, true);
        TWindow* box = new TWindow;
        options->AddChild(box, true);
        fullScreen = AddNamed<TButton>(box, "fullscreen");
        mute = AddNamed<TButton>(box, "mutebox");
        effects = AddNamed<TSlider>(box, "sfxlevelslider");
        music = AddNamed<TSlider>(box, "musiclevelslider");
        // Both buttons must be toggles for GetToggleState to report the state that the options
        // window sets on them.
        for (TButton* b : {fullScreen, mute}) b->SetType(TButton::kToggle);
    }
    virtual void BeforeWindows() {}
    TPrefsDB* Prefs() { return app->GetPrefsDB(); }

    TGameApp* app = nullptr;
    TOptions* options = nullptr;
    TButton* fullScreen = nullptr;
    TButton* mute = nullptr;
    TSlider* effects = nullptr;
    TSlider* music = nullptr;
};

// Levels are stored as thousandths, so 400 becomes 0.4 on the effects slider and on sound groups 0
// and 1000, while 900 becomes 0.9 on the music slider and on group 1001; a "soundoff" of 2 leaves
// mute unticked.
TEST_F(OptionsTest, OpeningShowsTheStoredStatesAndAppliesTheLevels) {
    app->CreateNewUser("Anna");
    Prefs()->SetInt("soundlevel", 400, 0);
    Prefs()->SetInt("musiclevel", 900, 0);
    Prefs()->SetInt("soundoff", 2, 0);
    mute->SetToggleState(true);
    // PostCreate overwrites the mute box that was ticked just before, so the toggle states come
    // from the stored values alone.
    options->PostCreate(Style());
    EXPECT_FALSE(fullScreen->GetToggleState());
    EXPECT_FALSE(mute->GetToggleState());  // only 1 means muted
    EXPECT_FLOAT_EQ(effects->GetValue(), 0.4f);
    EXPECT_FLOAT_EQ(music->GetValue(), 0.9f);
    EXPECT_FLOAT_EQ(sound->GetVolume(1000), 0.4f);
    EXPECT_FLOAT_EQ(sound->GetVolume(0), 0.4f);
    EXPECT_FLOAT_EQ(sound->GetVolume(1001), 0.9f);

    Prefs()->SetInt("soundoff", 1, 0);
    // A second PostCreate reads the stored values again, so the changed "soundoff" of 1 now ticks
    // the mute box.
    options->PostCreate(Style());
    EXPECT_TRUE(mute->GetToggleState());
}

// Nothing is stored here, so the music group keeps its starting level of 0.75; the effects slider
// moves only groups 0 and 1000, and the music slider moves only group 1001.
TEST_F(OptionsTest, SliderMovesReachOnlyTheirGroups) {
    options->PostCreate(Style());
    effects->SetValue(0.2f, false);
    EXPECT_FLOAT_EQ(sound->GetVolume(1000), 0.2f);
    EXPECT_FLOAT_EQ(sound->GetVolume(0), 0.2f);
    EXPECT_FLOAT_EQ(sound->GetVolume(1001), 0.75f);
    music->SetValue(0.6f, false);
    EXPECT_FLOAT_EQ(sound->GetVolume(1001), 0.6f);
    EXPECT_FLOAT_EQ(sound->GetVolume(1000), 0.2f);
    // Other slider messages are left to the parents.
    for (int type : {kSliderMouseUp, kSliderPageUp, kSliderPageDown}) {
        // Only value changes are handled by the options window; these three other slider messages
        // return false so that the parent windows can take them.
        TMessage other(type, "sfxlevelslider", nullptr);
        EXPECT_FALSE(options->OnMessage(&other)) << type;
    }
    // Nothing is stored before "SaveVolumes".
    EXPECT_EQ(Prefs()->GetInt("soundlevel", 750), 750);
}

// The real main window is created so that the platform can switch the display; the check box reads
// the display state on each Draw, not only at PostCreate.
TEST_F(OptionsTest, TheFullScreenBoxFollowsTheDisplayAndCancelRestoresTheLevels) {
    InstallEngineLinks();
    platform->CreateMainWindow();
    TPlatformData display;
    Prefs()->SetInt("fullscreen", 0);
    app->ApplyDisplaySettings();
    Prefs()->SetInt("soundlevel", 400);
    options->PostCreate(Style());
    EXPECT_FALSE(fullScreen->GetToggleState());
    // Alt+Enter switches the display behind the window: the next draw shows it.
    for (bool full : {true, false}) {
        ASSERT_TRUE(platform->SetFullScreen(full));
        options->Draw();
        EXPECT_EQ(fullScreen->GetToggleState(), full);
    }
    effects->SetValue(0.9f, false);
    music->SetValue(0.1f, false);
    // RestoreVolumes puts the sliders and sound groups back to their values from PostCreate: 0.4
    // from the stored 400, and 0.75 for music, which has no stored value.
    Lua("RestoreVolumes()");
    EXPECT_FLOAT_EQ(effects->GetValue(), 0.4f);
    EXPECT_FLOAT_EQ(music->GetValue(), 0.75f);
    EXPECT_FLOAT_EQ(sound->GetVolume(1000), 0.4f);
    EXPECT_FLOAT_EQ(sound->GetVolume(1001), 0.75f);
    EXPECT_EQ(Prefs()->GetInt("soundlevel", -5), 400);  // nothing stored
}

// The effects slider plays a sample effect at its new level, heard in the
// device's mix (mixed by hand).
class OptionsSampleTest : public OptionsTest {
protected:
    // Manual mixing and the fake clock are set up before the base SetUp, because BeforeWindows
    // starts the sound device inside that call.
    void SetUp() override {
        dsound::test::SetManualMixing(true);
        SetEngineTimeSource(&Now);
        gNow = 1000;
        OptionsTest::SetUp();
    }
    // Undoes the setup in reverse order: the windows and application go first, then the clock and
    // the device test state.
    void TearDown() override {
        OptionsTest::TearDown();
        SetEngineTimeSource(nullptr);
        dsound::test::Reset();
    }
    // The Ogg decoder is registered before the device starts; the tone installed under the
    // button-press path lasts half a second, so a later mix can outlast it.
    void BeforeWindows() override {
        TOggDataSourceBuilder::Register();
        ASSERT_TRUE(sound->Start());
        Script("audio/sfx/button_press.ogg", testharness::EncodeOggTone(0.5, 44100, 2, 440.0, 0.5f));
    }
    static uint32_t Now() { return gNow; }
    // The loudest sample of the next 0.1 s of device output.
    static int Peak() {
        // 4410 frames at 44100 Hz make 0.1 s of sound; with two interleaved channels the buffer
        // holds 8820 samples.
        std::vector<int16_t> out(2 * 4410);
        dsound::test::Mix(4410, out.data());
        int peak = 0;
        // Each sample is widened to int before abs, so that -32768 gives 32768 and does not
        // overflow.
        for (int16_t v : out) peak = std::max(peak, std::abs(int(v)));
        return peak;
    }
    static inline uint32_t gNow = 0;
};

TEST_F(OptionsSampleTest, MovingTheEffectsSliderPlaysTheSampleAtTheNewLevel) {
    options->PostCreate(Style());
    // PostCreate sets the sliders without playing anything, so the first mix must be silent.
    EXPECT_EQ(Peak(), 0) << "opening the window plays nothing";
    effects->SetValue(0.25f, false);
    const int quiet = Peak();
    EXPECT_GT(quiet, 0);
    // Half a second later (the sample has ended), the slider higher: louder.
    dsound::test::Mix(44100 / 2);
    // Mixing half a second lets the first sample finish, and the fake clock moves one second ahead
    // before the next slider move.
    gNow += 1000;
    effects->SetValue(1.0f, false);
    const int loud = Peak();
    // 1.0 is four times 0.25; the check asks only for more than twice the quiet peak, to leave
    // room for mixing effects.
    EXPECT_GT(loud, quiet * 2);
    // The music slider plays no sample.
    dsound::test::Mix(44100 / 2);
    gNow += 1000;
    music->SetValue(0.3f, false);
    EXPECT_EQ(Peak(), 0);
}

// Each level goes through PostCreate and SaveVolumes and comes back unchanged, including the ends
// 0 and 1000 and an odd value such as 333.
TEST_F(OptionsTest, SavedLevelsAreRounded) {
    for (int level : {750, 10, 290, 0, 1000, 333}) {
        Prefs()->SetInt("soundlevel", level);
        Prefs()->SetInt("musiclevel", 1000 - level);
        options->PostCreate(Style());
        Lua("SaveVolumes()");
        // No current player: the install-wide values.
        EXPECT_EQ(Prefs()->GetInt("soundlevel", -5), level);
        EXPECT_EQ(Prefs()->GetInt("musiclevel", -5), 1000 - level);
    }
    app->CreateNewUser("Anna");
    // Once a user exists, 0.125 is stored as 125 in the form that is read back with the extra 0
    // argument.
    effects->SetValue(0.125f, true);
    options->SaveVolumes();
    EXPECT_EQ(Prefs()->GetInt("soundlevel", 0, 0), 125);
}

// FileSizeLimit makes writes fail, so SaveVolumes returns false and the stored level stays at its
// 750 default.
TEST_F(OptionsTest, AChangeTheDiskCannotKeepHoldsUntilTheGameEnds) {
    app->CreateNewUser("Anna");
    options->PostCreate(Style());
    {
        testharness::FileSizeLimit full(4096);  // a full data folder
        effects->SetValue(0.2f, true);
        EXPECT_FALSE(options->SaveVolumes());
    }
    EXPECT_EQ(Prefs()->GetInt("soundlevel", 0, 0), 750) << "nothing reached the file";
    // Opened again, the window shows the change and plays it.
    effects->SetValue(0.9f, true);
    options->PostCreate(Style());
    EXPECT_FLOAT_EQ(effects->GetValue(), 0.2f);
    EXPECT_FLOAT_EQ(sound->GetVolume(1000), 0.2f);
    // The player's volumes applied again keep it too.
    app->ApplyUserVolumes();
    EXPECT_FLOAT_EQ(sound->GetVolume(1000), 0.2f);
    {
        testharness::FileSizeLimit full(4096);
        // Muting under the size limit returns false, yet the sound still goes off, and "soundoff"
        // is never written.
        EXPECT_FALSE(app->ToggleSoundMute());
    }
    options->PostCreate(Style());
    EXPECT_TRUE(mute->GetToggleState()) << "the sound stays off";
    EXPECT_EQ(Prefs()->GetInt("soundoff", 0, 0), 0);
    EXPECT_TRUE(app->ToggleSoundMute());
    options->PostCreate(Style());
    EXPECT_FALSE(mute->GetToggleState()) << "and comes back at the next click";
    // Once the disk takes a change, the stored value counts again.
    effects->SetValue(0.5f, true);
    // With the limit gone, the save succeeds, and PostCreate reads 500 back from storage.
    EXPECT_TRUE(options->SaveVolumes());
    EXPECT_EQ(Prefs()->GetInt("soundlevel", 0, 0), 500);
    options->PostCreate(Style());
    EXPECT_FLOAT_EQ(effects->GetValue(), 0.5f);
}

// SaveVolumes exists as a script global only while the options window lives; deleting the window
// must remove it, and Global then reports "nil".
TEST_F(OptionsTest, SaveVolumesGoesWithItsWindow) {
    EXPECT_EQ(Global("SaveVolumes") == "nil", false);
    screen->RemoveChild(options);
    delete options;
    EXPECT_EQ(Global("SaveVolumes"), "nil");
}

// Eleven toggle buttons, button0 to button10, are named the way the choose-player window looks
// them up; the Lua stub joins its arguments into "current|count|names" and counts how often it is
// called.
class ChoosePlayerTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        app = TGameApp::Create();
        window = static_cast<TChoosePlayer*>(TChoosePlayer::Create());
        screen->AddChild(window, true);
        for (int i = 0; i < 11; ++i) buttons[i] = AddNamed<TButton>(window, TString::Format("button%d", i).CStr());
        for (TButton* b : buttons) b->SetType(TButton::kToggle);
        // The window's script: records what it is given.
        Lua("function UpdatePlayerChoices(current, count, names)\n"
            "  got = current .. '|' .. count .. '|' .. table.concat(names, ';')\n"
            "  calls = (calls or 0) + 1\n"
            "end");
    }
    TGameApp* app = nullptr;
    TChoosePlayer* window = nullptr;
    TButton* buttons[11] = {};
};

TEST_F(ChoosePlayerTest, ThePlayerListReachesTheScriptAsValues) {
    window->SetPlayerChoices();
    // With no users, the current index is -1, the count is 0 and the name list is empty.
    EXPECT_EQ(Global("got"), "-1|0|");

    // Names built from quote, bracket, backslash and comment characters must reach the stub as
    // plain strings: they come back unchanged, and the user count stays 3, so no script code ran.
    const char* hostile = "x'}) DeleteUser(0) --";
    app->CreateNewUser("Anna");
    app->CreateNewUser(hostile);
    app->CreateNewUser("Ben\\n\"]]");
    app->SetCurrentUser(1);
    window->SetPlayerChoices();
    EXPECT_EQ(Global("got"), std::string("1|3|Anna;") + hostile + ";Ben\\n\"]]");
    EXPECT_EQ(app->GetNumUsers(), 3);

    for (int i = 3; i < 12; ++i) app->CreateNewUser(TString::Format("P%d", i));
    Lua("SetPlayerChoices()");
    const std::string got = Global("got");
    // The second bar is found from position 3, so for "11|12|..." find returns 5 and the prefix
    // kept is "11|12|": the current index is the last user created, out of 12.
    EXPECT_EQ(got.substr(0, got.find('|', 3) + 1), "11|12|");
    // Only ten names are passed: Anna, the hostile name, Ben and P3 to P9, so the list ends at P9
    // although twelve users exist.
    EXPECT_EQ(got.substr(got.rfind(';') + 1), "P9");  // ten names
}

TEST_F(ChoosePlayerTest, CreationSendsTheListOnce) {
    window->PostCreate(Style());
    EXPECT_EQ(Global("calls"), "1");
}

TEST_F(ChoosePlayerTest, AMissingScriptFunctionIsLogged) {
    Lua("UpdatePlayerChoices = nil");
    window->SetPlayerChoices();
    EXPECT_TRUE(LogHas("UpdatePlayerChoices"));
}

// With no button ticked the result is 0, and button10 is ignored; ticking button1 selects index 1,
// which is Ben.
TEST_F(ChoosePlayerTest, TheSelectedButton) {
    app->CreateNewUser("Anna");
    app->CreateNewUser("Ben");
    EXPECT_EQ(window->GetCurrentSelectedUser(), 0);
    buttons[10]->SetToggleState(true);
    EXPECT_EQ(window->GetCurrentSelectedUser(), 0);  // index 10 is never read
    buttons[1]->SetToggleState(true);
    Lua("sel = GetCurrentSelectedUser(); name = GetSelectedPlayerName()");
    EXPECT_EQ(Global("sel"), "1");
    EXPECT_EQ(Global("name"), "Ben");
    // A selected index past the players gives "" and adds nobody.
    buttons[1]->SetToggleState(false);
    // Index 5 is past the two users, so the selected name is an empty string, and asking for it
    // does not create a user.
    buttons[5]->SetToggleState(true);
    EXPECT_EQ(window->GetSelectedPlayerName(), TString());
    EXPECT_EQ(app->GetNumUsers(), 2);
}

// Deleting the window must remove all three of its script functions from the globals.
TEST_F(ChoosePlayerTest, ScriptFunctionsGoWithTheWindow) {
    screen->RemoveChild(window);
    delete window;
    for (const char* name : {"SetPlayerChoices", "GetCurrentSelectedUser", "GetSelectedPlayerName"})
        EXPECT_EQ(Global(name), "nil") << name;
}

}  // namespace
