// The hiscore and score submission windows against a loopback server that
// speaks the hiscore protocol: the hiscore window's request states, rows,
// scrolling and panels, and the submission dialog's fields, set-up values
// and results.
#include <chrono>
#include <map>
#include <thread>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TPrefsDB.h"
#include "engine/foundation/TStringTable.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TMessage.h"
#include "engine/ui/TScriptWindows.h"
#include "engine/ui/TText.h"
#include "engine/ui/TTextLayout.h"
#include "engine/ui/TWindowStyle.h"
#include "game/shell/THiscore.h"
#include "game/shell/TServerSubmit.h"
#include "tests/engine/services/LoopbackServer.h"
#include "tests/game/shell/ShellFixture.h"

namespace {

using namespace std::chrono_literals;
using shelltest::ShellFixture;

// Answers each action with the reply set for it.
struct HiscoreServer {
    // Declared before server so the map is built before the server whose handler reads it, since
    // members are built in declaration order. Tests fill it per action before the window sends
    // anything.
    std::map<std::string, std::string> replies;
    // Each request body is parsed as a form and its "action" field picks the reply.
    loopback::Server server{[this](const loopback::Request& r) {
        auto form = loopback::ParseForm(r.body);
        auto it = replies.find(form["action"]);
        // An action with no reply set gets a 404 with an HTML body rather than hiscore XML, so a
        // test that leaves out an action sees that request fail.
        if (it == replies.end()) return loopback::Reply{404, "<html><body>Not found</body></html>"};
        return loopback::Reply{200, it->second};
    }};
};

// Builds a scores reply with count rows ranked from 1 and scoring down from 1000. For example,
// Scores(3) gives firstName at 1000 rank 1, G2 at 999 rank 2, and G3 at 998 rank 3. Every odd
// index, so ranks 2, 4 and so on, is marked anonymous. The first name goes into the attribute
// exactly as passed.
std::string Scores(int count, const std::string& firstName = "Rose") {
    std::string body = "<hiscore><scores>";
    for (int i = 0; i < count; ++i)
        body += "<score name=\"" + (i == 0 ? firstName : "G" + std::to_string(i + 1)) + "\" score=\"" +
                std::to_string(1000 - i) + "\" rank=\"" + std::to_string(i + 1) + "\"" +
                (i % 2 ? " anonymous=\"true\"" : "") + "/>";
    return body + "</scores></hiscore>";
}

// A text window as the hiscore windows see one: a window with a label.
class Label : public TWindow, public TScriptLabel {
public:
    TString GetLabel() override { return mText; }
    void SetLabel(TString text) override { mText = text; }
    // The text that GetLabel returns; it starts empty until SetLabel or the style sets it.
    TString mText;
};

// Every test gets a user named Ann, a fresh game app and a modal window that test windows are
// added to.
class WindowsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Points the hiscore setting at the loopback server, so each request the windows send
        // lands in server's handler.
        SetSetting(Setting("hiscoreurl"), server.server.Url().c_str());
        // The game's own string table.
        GetFileAliasMap()["strings.xml"] = (testharness::DataDir() + "/../../assets/strings.xml").c_str();
        // ASSERT stops SetUp here if the game's string table can't be loaded; later tests compare
        // against strings from it.
        ASSERT_TRUE(platform->GetStringTable()->Load("strings.xml"));
        app = TGameApp::Create();
        app->CreateNewUser("Ann");
        // Submission tests compare the top modal with this one to tell whether the dialog closed
        // itself.
        modal = new TModalWindow;
        manager->PushModal(modal);
    }
    void TearDown() override {
        // The Lua tables made from L() are released before the base fixture's teardown, not
        // afterwards with the other members.
        tables.clear();
        ShellFixture::TearDown();
    }

    // Evaluates the constructor text as a Lua expression and wraps the value left on the stack.
    // Both the table and the style stay in the fixture until teardown, so the pointer returned
    // here stays valid for the whole test.
    TWindowStyle* Style(const std::string& constructor) {
        EXPECT_EQ(lua_dostring(L(), ("return " + constructor).c_str()), 0) << constructor;
        tables.emplace_back(new TLuaTable(L()));
        styles.emplace_back(new TWindowStyle(tables.back().get()));
        return styles.back().get();
    }

    // The child is added to its parent before Init and PostCreate run with the same style. This is
    // the same order MakeHiscoreWindow uses for its own window.
    template <class T>
    T* Make(TWindow* parent, const std::string& table) {
        auto* w = new T;
        EXPECT_TRUE(parent->AddChild(w, true));
        TWindowStyle* style = Style(table);
        w->Init(style);
        w->PostCreate(style);
        return w;
    }

    // For example, Text(left, "3", 0, 124, 44, 28) builds the style {name='3', label='', x=0,
    // y=124, w=44, h=28}.
    Label* Text(TWindow* parent, const std::string& name, int x = 0, int y = 0, int w = 200, int h = 24) {
        return Make<Label>(parent, "{name='" + name + "', label='', x=" + std::to_string(x) +
                                       ", y=" + std::to_string(y) + ", w=" + std::to_string(w) +
                                       ", h=" + std::to_string(h) + "}");
    }

    // The hiscore screen's children as its script lays them out.
    // With realNames the name rows are text windows with a layout.
    THiscore* MakeHiscoreWindow(bool realNames = false) {
        // Init runs before any child exists, and PostCreate runs only after all of them are added.
        auto* window = new THiscore;
        modal->AddChild(window, true);
        TWindowStyle* style = Style("{name='hiscorewindow', x=0, y=0, w=800, h=600}");
        window->Init(style);
        auto* left = Make<TWindow>(window, "{name='leftpanel', x=90, y=130, w=400, h=400}");
        for (const char* name :
             {"local", "global", "topplayers", "category", "eligible", "eligibleasterisk", "info", "server", "error",
              "yourrank", "yourrankglobalinfo", "congratulations", "dnq", "gamemode"})
            Text(left, name);
        // Row i sits at y = 40 + 28·i, so row 1 is at 68 and row 10 at 320. Each row has a rank
        // label named by its number, a name, a score at x 270 and the p1_ image.
        for (int i = 1; i <= 10; ++i) {
            Text(left, std::to_string(i), 0, 40 + 28 * i, 44, 28);
            // Real text windows start at font size 24, which ALongNameShrinksUntilItFits checks
            // against.
            if (realNames)
                Make<TText>(left, "{name='name" + std::to_string(i) + "', label='', x=48, y=" +
                                      std::to_string(40 + 28 * i) + ", w=160, h=28, font={'__DEFAULT', 24}}");
            else
                Text(left, "name" + std::to_string(i), 48, 40 + 28 * i, 220, 28);
            Text(left, "score" + std::to_string(i), 270, 40 + 28 * i, 110, 28);
            Make<TImage>(left, "{name='p1_" + std::to_string(i) + "', w=16, h=16}");
        }
        // Both right panels share one rect; the tests check which of the two is shown.
        Make<TWindow>(window, "{name='rightpanel', x=530, y=150, w=180, h=320}");
        Make<TWindow>(window, "{name='rightpanelsmall', x=530, y=150, w=180, h=320}");
        Make<TWindow>(window, "{name='scrollup', w=20, h=20}");
        Make<TWindow>(window, "{name='scrolldown', w=20, h=20}");
        window->PostCreate(style);
        return window;
    }

    // A missing child counts as not shown, so a typo in a name makes EXPECT_TRUE fail rather than
    // crash.
    static bool Shown(TWindow* root, const std::string& name) {
        TWindow* w = root->FindChild(name.c_str(), -1);
        return w != nullptr && w->HasFlag(kWindowShown);
    }
    // A TText is read through GetText and any other script label through its label. "?" is
    // returned when neither applies, so a missing window never equals an expected text.
    static std::string TextOf(TWindow* root, const std::string& name) {
        TWindow* w = root->FindChild(name.c_str(), -1);
        if (w != nullptr && w->IsKindOf(TText::ClassId())) return static_cast<TText*>(w)->GetText().CStr();
        auto* label = dynamic_cast<TScriptLabel*>(w);
        return label != nullptr ? label->GetLabel().CStr() : "?";
    }

    // The message goes straight to the window's OnMessage, so the named button doesn't have to
    // exist. MakeHiscoreWindow creates no "view" or "categoryleft" window.
    void Press(TWindow* window, const char* button) {
        TMessage message(kButtonPress, button, window);
        window->OnMessage(&message);
    }

    // Runs the window's timer until its state leaves the request states.
    void PollUntilSettled(THiscore* window) {
        // The 10 s deadline ends the loop on a request that never settles, so the state assertion
        // after the call fails instead of blocking.
        const auto end = std::chrono::steady_clock::now() + 10s;
        while ((window->GetState() == THiscore::kAskingTables || window->GetState() == THiscore::kAskingScores) &&
               std::chrono::steady_clock::now() < end) {
            // Each Update lets the window check on its request; the 2 ms sleep gives the loopback
            // server time to answer.
            window->Update();
            std::this_thread::sleep_for(2ms);
        }
    }

    HiscoreServer server;
    TGameApp* app = nullptr;
    TModalWindow* modal = nullptr;
    // These own every style and table that Style made.
    std::vector<std::unique_ptr<TWindowStyle>> styles;
    std::vector<std::unique_ptr<TLuaTable>> tables;
};

TEST_F(WindowsTest, TheLocalTableShowsTheScoresOfThisComputer) {
    // Two local scores for Ann, so rows 1 and 2 are filled and row 3 stays hidden.
    app->GetHiscores()->LogScore(420, false, nullptr);
    app->GetHiscores()->LogScore(300, false, nullptr);
    THiscore* window = MakeHiscoreWindow();
    EXPECT_EQ(window->GetState(), THiscore::kLocal);
    EXPECT_EQ(TextOf(window, "name1"), "Ann");
    EXPECT_EQ(TextOf(window, "score1"), "420");
    // Rank labels carry a trailing dot.
    EXPECT_EQ(TextOf(window, "1"), "1.");
    EXPECT_TRUE(Shown(window, "name2"));
    EXPECT_FALSE(Shown(window, "name3"));
    EXPECT_TRUE(Shown(window, "local"));
    EXPECT_TRUE(Shown(window, "eligible"));  // nothing sent yet
    EXPECT_TRUE(Shown(window, "rightpanel"));
    EXPECT_FALSE(Shown(window, "rightpanelsmall"));
    // While the state is kLocal, the script sees HSGetState() return 0.
    Lua("assert(HSGetState() == 0 and EligibleScoreAvailable() and ScoreAvailable())");
}

TEST_F(WindowsTest, TheOnlineSequenceFetchesTablesThenScores) {
    // Five tables. The second name decodes from the XML entities to markup, which the window must
    // escape when it shows it.
    server.replies["tables"] =
        "<hiscore><tables><table table=\"a\" name=\"Spring\"/><table table=\"b\" name=\"&lt;b&gt;Summer\"/>"
        "<table table=\"c\" name=\"Autumn\"/><table table=\"d\" name=\"Winter\"/><table table=\"e\" "
        "name=\"All\"/></tables></hiscore>";
    server.replies["get"] = Scores(3, "<link=quit>Press me</link>");
    THiscore* window = MakeHiscoreWindow();
    // Pressing view starts the online fetch at once: the state is kAskingTables and the server
    // notice shows before any poll.
    Press(window, "view");
    EXPECT_EQ(window->GetState(), THiscore::kAskingTables);
    EXPECT_TRUE(Shown(window, "server"));
    PollUntilSettled(window);
    ASSERT_EQ(window->GetState(), THiscore::kOnline);
    EXPECT_EQ(TextOf(window, "category"), "Spring");
    // A name from the server is shown as it stands, never as markup.
    EXPECT_EQ(TextOf(window, "name1"), "\\<link=quit>Press me\\</link>");
    EXPECT_TRUE(Shown(window, "p1_1"));   // a named row
    EXPECT_FALSE(Shown(window, "p1_2"));  // an anonymous one
    EXPECT_TRUE(Shown(window, "rightpanelsmall"));

    // With five tables, moving left from index 0 wraps to 4 and starts a new scores request.
    Press(window, "categoryleft");  // from the first table to the last
    EXPECT_EQ(window->GetTableIndex(), 4);
    EXPECT_EQ(window->GetState(), THiscore::kAskingScores);
    PollUntilSettled(window);
    // Moving right from 4 wraps back to 0; one more press reaches index 1, the Summer table.
    Press(window, "categoryright");
    EXPECT_EQ(window->GetTableIndex(), 0);
    PollUntilSettled(window);
    Press(window, "categoryright");
    PollUntilSettled(window);
    EXPECT_EQ(TextOf(window, "category"), "\\<b>Summer");

    Press(window, "viewlocal");
    EXPECT_EQ(window->GetState(), THiscore::kLocal);
}

TEST_F(WindowsTest, TwelveScoresScrollToTheLastFive) {
    server.replies["tables"] = "<hiscore><tables><table table=\"a\" name=\"All\"/></tables></hiscore>";
    // Worked case: 12 scores, so the last page starts at row 12 − 5 = 7. Slots 1 to 5 then show
    // ranks 8 to 12, and slot 6 is empty.
    server.replies["get"] = Scores(12);
    THiscore* window = MakeHiscoreWindow();
    Press(window, "view");
    PollUntilSettled(window);
    ASSERT_EQ(window->GetState(), THiscore::kOnline);
    // At the top only scrolldown shows; after the scroll only scrollup shows.
    EXPECT_FALSE(Shown(window, "scrollup"));
    EXPECT_TRUE(Shown(window, "scrolldown"));
    Press(window, "scrolldown");
    EXPECT_EQ(window->GetFirstRow(), 7);
    EXPECT_EQ(TextOf(window, "1"), "8.");
    EXPECT_EQ(TextOf(window, "5"), "12.");
    EXPECT_FALSE(Shown(window, "name6"));
    EXPECT_TRUE(Shown(window, "scrollup"));
    EXPECT_FALSE(Shown(window, "scrolldown"));
}

TEST_F(WindowsTest, AFailedRequestShowsTheServiceMessageAsText) {
    server.replies["tables"] = "<hiscore><message>Closed for <b>pruning</b></message></hiscore>";
    // The verbose setting makes the window show the service's own message in the error field.
    SetSetting(Setting("hiscoreverbose"), "1");
    THiscore* window = MakeHiscoreWindow();
    Press(window, "view");
    PollUntilSettled(window);
    EXPECT_EQ(window->GetState(), THiscore::kFailed);
    EXPECT_TRUE(Shown(window, "error"));
    // Searching for "<b>" also matches an escaped "\<b>", so this passes only if the tag never
    // reaches the text in any form.
    EXPECT_EQ(TextOf(window, "error").find("<b>"), std::string::npos);
}

TEST_F(WindowsTest, TheTitleFollowsTheGameMode) {
    // Mode 0 shows an empty title; modes 1 and 2 show the string-table entries gamemode1 and
    // gamemode2.
    const std::pair<int, std::string> cases[] = {{0, ""}, {1, "gamemode1"}, {2, "gamemode2"}};
    THiscore* window = MakeHiscoreWindow();
    for (const auto& [mode, label] : cases) {
        app->SetCurrentGameMode(mode);
        // UpdateText is called after each mode change; the test doesn't rely on the title
        // following by itself.
        window->UpdateText();
        const std::string want = label.empty() ? "" : platform->GetStringTable()->GetString(label.c_str()).CStr();
        EXPECT_EQ(TextOf(window, "gamemode"), want) << mode;
    }
}

TEST_F(WindowsTest, TheLocalOnlyLayout) {
    SetSetting(Setting("hiscorelocal"), "1");
    app->GetHiscores()->LogScore(420, false, nullptr);
    THiscore* window = MakeHiscoreWindow();
    TWindow* left = window->FindChild("leftpanel", -1);
    // The local-only layout moves the left panel right by 130, from x 90 to 220, and keeps its top
    // at 130.
    EXPECT_EQ(left->GetRect().left, 90 + 130);
    EXPECT_EQ(left->GetRect().top, 130);
    EXPECT_FALSE(Shown(window, "rightpanel"));
    EXPECT_FALSE(Shown(window, "rightpanelsmall"));
    EXPECT_TRUE(Shown(window, "topplayers"));
    EXPECT_FALSE(Shown(window, "local"));
    EXPECT_FALSE(Shown(window, "p1_1"));
    EXPECT_FALSE(Shown(window, "eligible"));
}

TEST_F(WindowsTest, ALongNameShrinksUntilItFits) {
    // Each score is logged under the name set just before it, so the long name holds rank 1 and Bo
    // rank 2.
    app->GetHiscores()->SetParam(1, "Evangeline Wildflower");
    app->GetHiscores()->LogScore(420, false, nullptr);
    app->GetHiscores()->SetParam(1, "Bo");
    app->GetHiscores()->LogScore(300, false, nullptr);
    THiscore* window = MakeHiscoreWindow(true);
    auto* name = static_cast<TText*>(window->FindChild("name1", -1));
    ASSERT_NE(name->GetLayout(), nullptr);
    TRect bounds;
    name->GetTextBounds(&bounds);
    // The shrunk text must end inside the 160-pixel name field, at a size below 19 from the 24 it
    // was made with.
    EXPECT_LT(bounds.right, name->GetWidth());
    EXPECT_LT(name->GetLayout()->GetFontSize(), 19);
    // A short name fits at the size it was made with.
    auto* second = static_cast<TText*>(window->FindChild("name2", -1));
    EXPECT_EQ(second->GetLayout()->GetFontSize(), 24);
}

TEST_F(WindowsTest, SubmissionDoneBringsUpTheOnlineTableWithTheRank) {
    server.replies["tables"] = "<hiscore><tables><table table=\"a\" name=\"All\"/></tables></hiscore>";
    // Ann's row at rank 2 is marked as an account, which the rank message reports.
    server.replies["get"] =
        "<hiscore><scores><score name=\"Bo\" score=\"900\" rank=\"1\"/><score name=\"Ann\" score=\"420\" "
        "rank=\"2\" account=\"true\"/></scores></hiscore>";
    app->GetHiscores()->SetParam(1, "Ann");
    THiscore* window = MakeHiscoreWindow();
    // The script call alone starts the online fetch; no button is pressed.
    Lua("SubmissionDone(true)");
    PollUntilSettled(window);
    ASSERT_EQ(window->GetState(), THiscore::kOnline);
    EXPECT_TRUE(Shown(window, "congratulations"));
    EXPECT_TRUE(Shown(window, "yourrank"));
    EXPECT_FALSE(Shown(window, "yourrankglobalinfo"));
    // The rank text includes Ann's rank, 2.
    EXPECT_NE(TextOf(window, "yourrank").find("2"), std::string::npos);
}

TEST_F(WindowsTest, TheWindowsFunctionsGoWithIt) {
    THiscore* window = MakeHiscoreWindow();
    modal->RemoveChild(window);
    delete window;
    // Deleting the window removes the script functions it registered.
    Lua("assert(HSGetState == nil and SubmissionDone == nil and UpdateText == nil)");
    // LaunchPrivacyPolicy outlives the window, so it doesn't belong to it.
    Lua("assert(type(LaunchPrivacyPolicy) == 'function')");
}

TEST_F(WindowsTest, TheHiscoreScreenScriptBuildsItsWindow) {
    // Registering the type lets the script create the window by name.
    manager->AddWindowType("HiscoreWindow", &THiscore::Create);
    GetFileAliasMap()["assets/scripts/hiscores.lua"] =
        (testharness::DataDir() + "/../../assets/scripts/hiscores.lua").c_str();
    app->GetHiscores()->LogScore(420, false, nullptr);
    // Each screen build runs PushModal and then ReadFile on the same script.
    Lua("PushModal('scripts/hiscores.lua'); ReadFile('scripts/hiscores.lua')");
    TWindow* top = manager->GetTopModal();
    auto* window = dynamic_cast<THiscore*>(top->FindChild("hiscorewindow", -1));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TextOf(window, "name1"), "Ann");
    EXPECT_EQ(TextOf(window, "score1"), "420");
    for (const char* name : {"view", "submit", "done", "title", "local", "eligible"})
        EXPECT_TRUE(Shown(window, name)) << name;
    // No privacy page is set: no button that would open nothing.
    for (const char* name :
         {"viewlocal", "categoryleft", "global", "server", "name2", "submitmedals", "privacy", "empty"})
        EXPECT_FALSE(Shown(window, name)) << name;
    // On failure the whole log is printed to show the error line.
    EXPECT_FALSE(LogHas("ERROR")) << testharness::ReadFile(GetLogPath().CStr());
    Lua("LaunchPrivacyPolicy()");
    // With no privacy page set, the call only logs that fact.
    EXPECT_TRUE(LogHas("THiscore: no privacy policy page is set."));

    // With a page set the button shows; an empty table says so.
    manager->PopModal();
    SetSetting(Setting("privacypolicyurl"), "https://example.org/privacy");
    app->GetHiscores()->DeleteUser("Ann");
    Lua("PushModal('scripts/hiscores.lua'); ReadFile('scripts/hiscores.lua')");
    window = dynamic_cast<THiscore*>(manager->GetTopModal()->FindChild("hiscorewindow", -1));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Shown(window, "privacy"));
    EXPECT_TRUE(Shown(window, "empty"));
    EXPECT_FALSE(Shown(window, "name1"));
}

// ------------------------------------------------------------ submission

class SubmitTest : public WindowsTest {
protected:
    TServerSubmit* MakeSubmitWindow() {
        // SwitchModes is replaced by a stub that records its argument in gSwitched, so a test can
        // tell that the dialog switched to its connecting view.
        TServerSubmit::Register();
        Lua("function SwitchModes(connecting) gSwitched = connecting end");
        auto* window = new TServerSubmit;
        modal->AddChild(window, true);
        TWindowStyle* style = Style("{name='submitwindow', w=480, h=340}");
        window->Init(style);
        Text(window, "nameedit", 10, 10);
        Text(window, "accountedit", 10, 40);
        Make<TButton>(window, "{name='submittoserver', x=10, y=80, w=100, h=30}");
        Text(window, "submiterror", 10, 120, 400, 60);
        Text(window, "submitconnect", 10, 190, 400, 30);
        Make<TButton>(window, "{name='submiterrorok', x=10, y=230, w=100, h=30}");
        window->PostCreate(style);
        return window;
    }
    // Only valid for fields made by Text, which are Labels.
    static Label* Edit(TWindow* window, const char* name) { return static_cast<Label*>(window->FindChild(name, -1)); }
    void Changed(TWindow* window, const char* field) {
        TMessage message(kTextEditChanged, field, nullptr);
        // The dialog must report the change as handled.
        EXPECT_TRUE(window->OnMessage(&message));
    }
    void PollUntilDone(TServerSubmit* window) {
        const auto end = std::chrono::steady_clock::now() + 10s;
        // A non-null timer means a submission is still in flight; the loop stops when the dialog
        // clears it or after 10 s.
        while (window->GetTimer() != nullptr && std::chrono::steady_clock::now() < end) {
            window->Update();
            std::this_thread::sleep_for(2ms);
        }
    }
};

TEST_F(SubmitTest, TheSubmitButtonShowsWhileANameIsTyped) {
    TServerSubmit* window = MakeSubmitWindow();
    Edit(window, "nameedit")->SetLabel("Ann");
    Changed(window, "nameedit");
    // A typed name shows the button, clearing it hides it again, and an account name alone shows
    // it.
    EXPECT_TRUE(Shown(window, "submittoserver"));
    Edit(window, "nameedit")->SetLabel("");
    Changed(window, "nameedit");
    EXPECT_FALSE(Shown(window, "submittoserver"));
    Edit(window, "accountedit")->SetLabel("ann");
    Changed(window, "accountedit");
    EXPECT_TRUE(Shown(window, "submittoserver"));
}

TEST_F(SubmitTest, SetUpValuesArriveAsValuesNotAsCode) {
    // A remembered account whose password holds quotes and Lua.
    server.replies["submit"] = "<hiscore><score rank=\"7\"/></hiscore>";
    app->GetHiscores()->LogScore(420, false, nullptr);
    app->GetPrefsDB()->SetValue("_anonusername", "Ann']; gHacked=true; --", app->GetCurrentUser());
    // A remembered submission whose password holds quotes and a long-bracket close.
    app->GetHiscores()->Submit("ann", "p'w\"]]; gHacked=true --", true, 1);
    TServerSubmit::Register();
    // The setup text is compiled with loadstring, checked by assert and run. gHacked staying nil
    // shows every value was set as a string literal.
    Lua("gHacked = nil; gSetup = GetLuaServerSubmitSetupVars(false); assert(loadstring(gSetup))()");
    EXPECT_EQ(Global("gHacked"), "nil");
    EXPECT_EQ(Global("gNameEdit"), "Ann']; gHacked=true; --");
    EXPECT_EQ(Global("gAccountEdit"), "ann");
    EXPECT_EQ(Global("gPassEdit"), "p'w\"]]; gHacked=true --");
    Lua("assert(gRemember == true and gMedalsMode == false and gEligibleScore == 420)");
    // No secret service answers the test programs: the remember choice says
    // the password lasts for this run.
    Lua("assert(gRememberForRun == true)");
    // The argument selects medals mode, and in that mode no eligible score is set.
    Lua("gEligibleScore = nil; GetLuaServerSubmitSetupVars(true)");
    Lua("assert(gMedalsMode == true and gEligibleScore == nil)");
    // The password never reaches the log.
    EXPECT_FALSE(LogHas("p'w\""));
}

TEST_F(SubmitTest, AQualifyingSubmissionClosesTheDialogWithQualified) {
    server.replies["submit"] = "<hiscore><score rank=\"7\"/></hiscore>";
    app->GetHiscores()->LogScore(420, false, nullptr);
    TServerSubmit* window = MakeSubmitWindow();
    // Only a display name is sent: no account, no password, and both flags false.
    Lua("SubmitToServer('Ann', '', '', false, false)");
    Lua("assert(gSwitched == true)");
    // A non-null timer right after the call shows the request went out and is being polled.
    ASSERT_NE(window->GetTimer(), nullptr);
    PollUntilDone(window);
    EXPECT_EQ(Global("gReturnValue"), "qualified");
    // The top modal differs from the fixture's, so the dialog closed itself on success.
    EXPECT_NE(manager->GetTopModal(), modal);
    // The display name was remembered for the player.
    EXPECT_STREQ(app->GetPrefsDB()->GetValue("_anonusername", "", app->GetCurrentUser()).CStr(), "Ann");
}

TEST_F(SubmitTest, AFailureShowsItsMessageAndStopsPolling) {
    server.replies["submit"] = "<hiscore><message>Sorry</message></hiscore>";
    SetSetting(Setting("hiscoreverbose"), "1");
    app->GetHiscores()->LogScore(420, false, nullptr);
    TServerSubmit* window = MakeSubmitWindow();
    // Called directly rather than through Lua, so the script stub for SwitchModes plays no part in
    // the checks below.
    window->SubmitToServer("Ann", "", "", false, false);
    PollUntilDone(window);
    EXPECT_EQ(window->GetTimer(), nullptr);
    EXPECT_TRUE(Shown(window, "submiterror"));
    EXPECT_TRUE(Shown(window, "submiterrorok"));
    // On failure the connecting notice is hidden and the error with its OK button takes its place;
    // the dialog stays open.
    EXPECT_FALSE(Shown(window, "submitconnect"));
    EXPECT_EQ(manager->GetTopModal(), modal);
}

TEST_F(SubmitTest, ARefusedSubmissionSaysWhy) {
    TServerSubmit* window = MakeSubmitWindow();
    // No submit reply is set and no score is logged, so each case must be refused before any
    // request starts.
    const std::pair<const char*, const char*> cases[] = {
        {"caf\xc3\xa9", "submitinvalidname"},  // a name the service refuses
        {"Ann", "submitnothing"},              // no score to send
    };
    for (const auto& [name, reason] : cases) {
        window->SubmitToServer(name, "", "", false, false);
        // No timer means nothing was sent for this case.
        EXPECT_EQ(window->GetTimer(), nullptr) << name;
        EXPECT_TRUE(Shown(window, "submiterror")) << name;
        // Each refusal shows the string-table text named by its reason.
        EXPECT_EQ(TextOf(window, "submiterror"), platform->GetStringTable()->GetString(reason).CStr()) << name;
    }
}

}  // namespace
