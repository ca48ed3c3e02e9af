// The front end's own window scripts (assets/scripts) run over the real
// window types: names typed into the new-gardener dialog, the chooser's
// list, and the buttons' commands on a full disk (the chooser's delete, the
// new gardener's OK).
#include <string>
#include <vector>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TPrefsDB.h"
#include "engine/foundation/TStringTable.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TText.h"
#include "engine/ui/TTextEdit.h"
#include "engine/ui/TTextLayout.h"
#include "game/shell/TChoosePlayer.h"
#include "game/shell/TCustomTextEdit.h"
#include "game/shell/TMainMenu.h"
#include "game/shell/TOptions.h"
#include "game/shell/TServerSubmit.h"
#include "tests/game/shell/ShellFixture.h"

namespace {

using shelltest::ShellFixture;

class FrontEndScripts : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        const std::string assets = testharness::DataDir() + "/../../assets/";
        GetFileAliasMap()["strings.xml"] = (assets + "strings.xml").c_str();
        ASSERT_TRUE(platform->GetStringTable()->Load("strings.xml"));
        for (const char* name :
             {"mainloop", "mainmenu", "newplayer", "messagebox", "chooseplayer", "options", "submitscore"}) {
            const std::string file = std::string("scripts/") + name + ".lua";
            GetFileAliasMap()[("assets/" + file).c_str()] = (assets + file).c_str();
        }
        manager->AddWindowType("TextEdit", &TCustomTextEdit::Create);
        manager->AddWindowType("ChoosePlayerWindow", &TChoosePlayer::Create);
        manager->AddWindowType("OptionsWindow", &TOptions::Create);
        manager->AddWindowType("MainMenu", &TMainMenu::Create);
        app = TGameApp::Create();
        // The helpers every front-end script uses.
        Lua("ReadFile('scripts/mainloop.lua')");
    }
    // Opens a script's window as DoModal does, without waiting for it.
    TWindow* Open(const char* script) {
        Lua(std::string("PushModal('") + script + "'); ReadFile('" + script + "')");
        return manager->GetTopModal();
    }
    void Type(const std::string& utf8) {
        for (size_t i = 0; i < utf8.size();) {
            const unsigned char c = static_cast<unsigned char>(utf8[i]);
            const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            TEvent e{};
            e.type = kEventText;
            e.code = int(Utf8ToCodePoint(utf8.substr(i, n).c_str()));
            manager->HandleEvent(&e);
            i += n;
        }
    }
    // Runs the buttons' commands as the game does: the main loop is a
    // coroutine that waits for messages, and a pressed button's command runs
    // inside that wait. Message boxes answer at once (recorded in gShown as
    // "title: text", with the answer given) and the main menu's file removal
    // is recorded in gRemoved.
    void RunCommands(const char* answer) {
        Lua(std::string("gShown = {}; gRemoved = {}; "
                        "MessageBox = function(title, text) table.insert(gShown, title .. ': ' .. text); return '") +
            answer +
            "' end; "
            "CPP_RemoveFile = function(name) table.insert(gRemoved, name) end");
        script->DoLuaString("return function() while true do WaitForMessage() end end");
    }
    // A Lua list of strings, one per line.
    std::string Lines(const char* list) {
        Lua(std::string("gLines = table.concat(") + list + ", '\\n')");
        return Global("gLines");
    }
    std::string Names() {
        std::string out;
        for (int i = 0; i < app->GetNumUsers(); ++i) out += std::string(i ? "," : "") + app->GetUserNameIndex(i).CStr();
        return out;
    }
    TGameApp* app = nullptr;
};

TEST_F(FrontEndScripts, TheNameFieldTakesAnyLetterUpToSixteen) {
    const std::string hostile = "x'}) DeleteUser(0) --";
    struct Case {
        std::string typed;
        std::string stored;
    };
    const Case cases[] = {
        {"Zo\xc3\xab", "Zo\xc3\xab"},
        {"\xc3\x89lodie M\xc3\xbcller", "\xc3\x89lodie M\xc3\xbcller"},
        {hostile, hostile.substr(0, 16)},  // 16 letters, the rest refused
        {"\xc3\x85s\xc3\xa5 \xc3\x98rsted-\xc3\x86"
         "beltoft",
         "\xc3\x85s\xc3\xa5 \xc3\x98rsted-\xc3\x86"
         "belt"},
    };
    int count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TWindow* dialog = Open("scripts/newplayer.lua");
        ASSERT_NE(dialog, nullptr);
        Type(c.typed);
        TWindow* field = dialog->FindChild("playername", -1);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(std::string(static_cast<TTextEdit*>(field)->GetText().CStr()), c.stored);
        // What OK stores (the dialog's command runs in the game's script
        // coroutine, which this test does not run).
        app->CreateNewUser(static_cast<TTextEdit*>(field)->GetText());
        ASSERT_EQ(app->GetNumUsers(), ++count);
        manager->PopModal();
    }
    // Stored: the next run reads them back as they were typed.
    TGameApp::Destroy();
    app = TGameApp::Create();
    ASSERT_EQ(app->GetNumUsers(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(std::string(app->GetUserNameIndex(i).CStr()), cases[i].stored);
}

TEST_F(FrontEndScripts, TheChooserListsNamesAsTheyAreAndCutsLongOnes) {
    for (const char* name : {"Zo\xc3\xab", "x'}) DeleteUser(0) -", "WWWWWWWWWWWWWWWW"}) app->CreateNewUser(name);
    TWindow* chooser = Open("scripts/chooseplayer.lua");
    auto text = [&](const char* name) {
        TWindow* w = chooser->FindChild(name, -1);
        return w != nullptr && w->IsKindOf(TText::ClassId()) ? std::string(static_cast<TText*>(w)->GetText().CStr())
                                                             : std::string("?");
    };
    EXPECT_EQ(text("name0"), "Zo\xc3\xab");
    EXPECT_EQ(text("name1").substr(0, 6), "x'}) D");
    const std::string cut = text("name2");
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    EXPECT_LT(cut.size(), 16u + 3u);
    EXPECT_EQ(app->GetNumUsers(), 3);
}

// Deleting a gardener: on a full disk his row stays, so the garden and the
// scores stay with him and the player is told; with room the delete takes
// the garden too (the application removes it; the script removes no file).
TEST_F(FrontEndScripts, TheChoosersDeleteKeepsTheGardenOfAGardenerItCannotDelete) {
    ASSERT_TRUE(app->CreateNewUser("Anna"));
    ASSERT_TRUE(app->CreateNewUser("Ben"));  // current and selected
    const TString garden = PlayerSaveFileName("Ben");
    ASSERT_TRUE(FileWriteReplace(garden.CStr(), "garden", 6));
    RunCommands("yes");
    TWindow* chooser = Open("scripts/chooseplayer.lua");
    InitLog(mUser.c_str());  // a short log, so that its lines fit below the limit
    {
        testharness::FileSizeLimit full(4096);  // a full data folder
        ASSERT_TRUE(PressButton(chooser, "deleteplayer"));
    }
    EXPECT_EQ(Names(), "Anna,Ben");
    EXPECT_TRUE(FileExists(garden.CStr())) << "the garden of a gardener still there is kept";
    const std::string shown = Lines("gShown");
    EXPECT_NE(shown.find("deleteplayertitle: Ben could not be deleted: a limit on file size or disk space was "
                         "reached."),
              std::string::npos)
        << shown;
    ASSERT_TRUE(PressButton(chooser, "deleteplayer"));
    EXPECT_EQ(Names(), "Anna");
    EXPECT_FALSE(FileExists(garden.CStr()));
    EXPECT_EQ(Lines("gRemoved"), "");
}

// The menu behind the chooser greets the current gardener: once the last one
// is deleted it greets nobody, before and while a new name is asked for.
TEST_F(FrontEndScripts, DeletingTheLastGardenerTakesTheMenusGreetingAway) {
    ASSERT_TRUE(app->CreateNewUser("Ben"));
    auto* menu = static_cast<TMainMenu*>(TMainMenu::Create());
    screen->AddChild(menu, true);
    auto* welcome = static_cast<TText*>(TText::Create());
    menu->AddChild(welcome, true);
    welcome->Init(Style("{name = 'welcome', w = 400, h = 40}"));
    auto* change = new TWindow;
    change->SetName("changeplayer");
    menu->AddChild(change, true);
    for (TWindow* w : {static_cast<TWindow*>(welcome), change}) w->SetFlags(w->GetFlags() | kWindowShown);
    menu->SetWelcomeName();
    ASSERT_NE(std::string(welcome->GetText().CStr()).find("Ben"), std::string::npos);
    RunCommands("yes");
    TWindow* chooser = Open("scripts/chooseplayer.lua");
    ASSERT_TRUE(PressButton(chooser, "deleteplayer"));
    EXPECT_EQ(Names(), "");
    EXPECT_FALSE(welcome->HasFlag(kWindowShown)) << welcome->GetText().CStr();
    EXPECT_FALSE(change->HasFlag(kWindowShown));
    manager->PopModal();
    screen->RemoveChild(menu);
    delete menu;
}

// The dialogs over the menu stand in the middle of the 800x600 picture, the
// score submission's as the others.
TEST_F(FrontEndScripts, DialogsOpenCentred) {
    ASSERT_TRUE(app->CreateNewUser("Ben"));
    TServerSubmit::Register();
    Lua("gMessageBoxTitle = 'storagetitle'; gMessageBoxText = 'x'");
    for (const char* script : {"scripts/submitscore.lua", "scripts/newplayer.lua", "scripts/messagebox.lua"}) {
        SCOPED_TRACE(script);
        TWindow* dialog = Open(script);
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->GetChildren().size(), 1u);
        const TRect r = dialog->GetChildren().front()->GetScreenRect();
        EXPECT_EQ((r.left + r.right) / 2, 400);
        EXPECT_EQ((r.top + r.bottom) / 2, 300);
        manager->PopModal();
    }
}

// A message that names a deep folder (the storage message of a data folder
// under long names) shows every line inside its box: its first and last
// lines stood over the title and under the box's edge.
TEST_F(FrontEndScripts, AMessageNamingADeepFolderShowsEveryLine) {
    const std::string folder =
        "/home/wilhelmina/Gardening-Games-Collection/shared-data-for-every-player/"
        "the-longest-folder-name-anyone-would-give-here/Nimbrel/Verdalune";
    TStringTable* table = platform->GetStringTable();
    const TString text = table->GetString("storagerunonly", table->GetString("storageblocked"), folder.c_str());
    for (const TString& message : {TString("Short."), text}) {
        Lua("gMessageBoxTitle = 'storagetitle'; gMessageBoxText = [[" + std::string(message.CStr()) + "]]");
        TWindow* box = Open("scripts/messagebox.lua");
        ASSERT_NE(box, nullptr);
        auto* shown = static_cast<TText*>(box->FindChild("message", -1));
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(shown->GetLayout(), nullptr);
        EXPECT_NE(std::string(shown->GetText().CStr()).find(message.CStr()), std::string::npos);
        EXPECT_EQ(shown->GetLayout()->GetMaxFirstLine(1.0f, 0), 0) << "lines past the box: " << message.CStr();
        manager->PopModal();
    }
}

// The storage message shows over the menu at its start, and the options open
// over it from its button: the menu's buttons hide while either is open (the
// lowest one, Quit, showed under their panels) and come back once it closes.
TEST_F(FrontEndScripts, TheStorageMessageAndTheOptionsHideTheMenusButtonsWhileTheyShow) {
    ASSERT_TRUE(app->CreateNewUser("Ben"));  // no new-gardener dialog after it
    // Called from the message box: which of the menu's buttons show under it.
    lua_CFunction note = [](lua_State* lua) -> int {
        std::string shown;
        TWindow* menu = TWindowManager::Get()->GetTopModal();
        for (const char* name : {"gamemode1", "options", "quit"})
            if (TWindow* button = menu ? menu->FindChild(name, -1) : nullptr; button && button->HasFlag(kWindowShown))
                shown += std::string(shown.empty() ? "" : ",") + name;
        lua_pushstring(lua, "gShownUnderBox");
        lua_pushstring(lua, shown.c_str());
        lua_settable(lua, LUA_GLOBALSINDEX);
        return 0;
    };
    lua_register(L(), "NoteButtonsShown", note);
    Lua("GetStorageProblem = function() return 'no room' end; "
        "MessageBox = function(title) gBoxTitle = title; NoteButtonsShown() end");
    TWindow* menu = Open("scripts/mainmenu.lua");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(Global("gBoxTitle"), "storagetitle");
    EXPECT_EQ(Global("gShownUnderBox"), "");
    for (const char* name : {"gamemode1", "options", "quit"}) {
        TWindow* button = menu->FindChild(name, -1);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->HasFlag(kWindowShown)) << name << " is back once the message is read";
    }
    RunCommands("ok");
    Lua("gShownUnderBox = nil; "
        "DoModal = function(script) if script == 'scripts/options.lua' then NoteButtonsShown() end end");
    ASSERT_TRUE(PressButton(menu, "options"));
    EXPECT_EQ(Global("gShownUnderBox"), "");
    for (const char* name : {"gamemode1", "options", "quit"})
        EXPECT_TRUE(menu->FindChild(name, -1)->HasFlag(kWindowShown)) << name << " is back once the options close";
    manager->PopModal();
}

// A new gardener the disk cannot take is not made, and the player is told.
TEST_F(FrontEndScripts, ANewGardenerTheDiskCannotTakeIsNotMadeAndTheDialogSaysSo) {
    ASSERT_TRUE(app->CreateNewUser("Anna"));
    RunCommands("ok");
    TWindow* dialog = Open("scripts/newplayer.lua");
    Type("Cleo");
    InitLog(mUser.c_str());
    {
        testharness::FileSizeLimit full(4096);
        ASSERT_TRUE(PressButton(dialog, "ok"));
    }
    EXPECT_EQ(Names(), "Anna");
    EXPECT_EQ(Lines("gShown"),
              "newplayertitle: Cleo could not be saved: a limit on file size or disk space was reached. Nothing "
              "was changed.");
    for (int i = 0; i < 4; ++i) {
        TEvent idle{kEventIdle, 0, 0, 0, 0};
        manager->HandleEvent(&idle);
    }
    EXPECT_NE(manager->GetTopModal(), dialog) << "the dialog closes as Cancel would";
}

}  // namespace
