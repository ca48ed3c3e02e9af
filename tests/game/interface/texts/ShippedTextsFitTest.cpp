// Every string of the shipped string table in the text window the garden
// shows it in (tests/data/interface/text-boxes.txt says which): the windows
// come from the shipped scripts, and each string is laid out with the
// window's own box, font and alignment. A string that runs past the box's
// width or height would be cut on screen. Full screen scales the laid-out
// 800 x 600 picture as a whole, so what fits here fits at every size.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <regex>
#include <sstream>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TStringTable.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TText.h"
#include "engine/ui/TTextLayout.h"
#include "game/interface/hud/HudWidgets.h"
#include "game/world/values/CValuesFile.h"
#include "tests/game/interface/HudFixture.h"

namespace {

using interfacetest::HudFixture;

struct Box {
    std::regex pattern;
    std::string patternText, script, path, suffix;
    bool tip = false;      // in a tooltip: keeps clear of its plate's rim
    bool shownAt = false;  // the game moves the text to `at` in its parent when it shows it
    TPoint at;
    bool balanced = false;  // a title the game breaks into even lines
};

// The inner margin of a tooltip: pixels between the plate's rim and its text.
constexpr int32_t kTipMargin = 8;

std::vector<Box> ReadBoxes() {
    std::vector<Box> boxes;
    std::ifstream in(testharness::DataDir() + "/interface/text-boxes.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        Box box;
        f >> box.patternText >> box.script >> box.path;
        for (std::string word; f >> word;) {
            if (word == "tip") box.tip = true;
            if (word.rfind("tip@", 0) == 0) {
                box.tip = box.shownAt = true;
                std::sscanf(word.c_str() + 4, "%d,%d", &box.at.x, &box.at.y);
            }
            if (word == "balanced") box.balanced = true;
            if (word == "+") {
                std::getline(f >> std::ws, box.suffix);
                break;
            }
        }
        box.pattern = std::regex(box.patternText);
        boxes.push_back(box);
    }
    return boxes;
}

// The labels of the shipped table, in file order.
std::vector<std::string> ShippedLabels() {
    const std::string xml = testharness::ReadFile(testharness::DataDir() + "/../../assets/strings.xml");
    const std::regex row("<Row><Cell><Data[^>]*>([^<]*)</Data>");
    std::vector<std::string> labels;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), row); it != std::sregex_iterator(); ++it)
        labels.push_back((*it)[1]);
    return labels;
}

class ShippedTexts : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        UseShippedScripts({"mainloop", "garden", "garden_hud", "pausemenu", "congratulations", "messagebox",
                           "overview_page", "overview_main", "overview_stat", "certificate", "cert_gardening"});
        Lua("ReadFile('scripts/mainloop.lua')");
        // The garden's own window types stand in as plain windows: only the
        // texts they hold matter here.
        Lua("GameWindow = Window; OverviewMain = Window; OverviewStat = Window; GardCertificate = Window;"
            "gMessageBoxQuestion = true");
    }
    void TearDown() override {
        HudFixture::TearDown();
        ClearFileAliases();
    }

    TWindow* Layer(const std::string& script) {
        auto it = layers.find(script);
        if (it != layers.end()) return it->second;
        TWindow* layer = OpenScript(("scripts/" + script).c_str());
        layers[script] = layer;
        return layer;
    }

    // The text window at the path, or null.
    TText* Find(const Box& box) {
        TWindow* w = Layer(box.script);
        std::istringstream parts(box.path);
        for (std::string name; w && std::getline(parts, name, '/');) w = w->FindChild(name.c_str(), -1);
        return w && w->IsKindOf(TText::ClassId()) ? static_cast<TText*>(w) : nullptr;
    }

    // A title on two or more lines is centred, and its shortest line holds
    // at least half the width of its longest: no word alone below the rest.
    static void ExpectEvenLinesCentred(const std::string& label, const TTextLayout& layout) {
        if (layout.GetLineCount() < 2) return;
        EXPECT_TRUE(layout.GetFlags() & TTextLayout::kCenter) << label << ": a title on two lines is not centred";
        int32_t shortest = std::numeric_limits<int32_t>::max(), longest = 0;
        for (const auto& line : layout.GetLines()) {
            if (line->runs.empty()) continue;
            const int32_t w = line->runs.back().right - line->runs.front().x;
            shortest = std::min(shortest, w);
            longest = std::max(longest, w);
        }
        EXPECT_GE(2 * shortest, longest) << label << ": its lines are " << shortest << " and " << longest
                                         << " pixels wide";
    }

    // The text, where the game shows it, keeps kTipMargin pixels from the
    // left and right rim of its tooltip's plate (the pictures of the nearest
    // window around it that has any: a plate may come in pieces).
    static void ExpectClearOfTheRim(const std::string& label, TWindow* text, const TRect& bounds, const Box& box) {
        int32_t x = box.shownAt ? box.at.x : text->GetRect().left;
        TWindow* tip = text->GetParent();
        bool plate = false;
        TRect rim;
        while (tip && !plate) {
            for (TWindow* child : tip->GetChildren()) {
                if (!child->IsKindOf(TImage::ClassId())) continue;
                const TRect& piece = child->GetRect();
                rim = plate ? TRect(std::min(rim.left, piece.left), std::min(rim.top, piece.top),
                                    std::max(rim.right, piece.right), std::max(rim.bottom, piece.bottom))
                            : piece;
                plate = true;
            }
            if (!plate) {
                x += tip->GetRect().left;
                tip = tip->GetParent();
            }
        }
        ASSERT_TRUE(plate) << label << ": its tooltip has no plate";
        EXPECT_GE(x + bounds.left, rim.left + kTipMargin) << label << " starts at the plate's left rim";
        EXPECT_LE(x + bounds.right, rim.right - kTipMargin) << label << " runs to the plate's right rim";
    }

    std::map<std::string, TWindow*> layers;
};

TEST_F(ShippedTexts, EveryStringFitsTheBoxItIsShownIn) {
    const std::vector<Box> boxes = ReadBoxes();
    ASSERT_FALSE(boxes.empty());
    TStringTable* strings = platform->GetStringTable();
    int checked = 0;
    for (const std::string& label : ShippedLabels()) {
        bool placed = false;
        for (const Box& box : boxes) {
            if (!std::regex_match(label, box.pattern)) continue;
            placed = true;
            if (box.script == "-") continue;
            TText* window = Find(box);
            ASSERT_NE(window, nullptr) << box.script << " has no text window " << box.path;
            const TTextLayout* own = window->GetLayout();
            ASSERT_NE(own, nullptr) << box.path;
            TString text = strings->GetString(label.c_str()) + box.suffix.c_str();
            if (box.balanced) text = hudwidgets::BalancedLines(text, *window);
            TTextLayout* layout = TTextLayout::Create(text, own->GetWidth(), own->GetHeight(), own->GetFlags(),
                                                      own->GetFontName().CStr(), own->GetFontSize(), TVec4(0, 0, 0, 1));
            TRect bounds;
            layout->GetBounds(&bounds, 1.0f);
            // A button's label is one line: a second line would squeeze it
            // against the button's rim.
            const bool button = box.path.size() >= 6 && box.path.compare(box.path.size() - 6, 6, "/label") == 0;
            EXPECT_TRUE(bounds.left >= 0 && bounds.right <= own->GetWidth() && bounds.top >= 0 &&
                        bounds.bottom <= own->GetHeight() && (!button || layout->GetLineCount() == 1))
                << label << " \"" << text.CStr() << "\" overflows " << box.script << " " << box.path << " ("
                << own->GetWidth() << " x " << own->GetHeight() << ", size " << own->GetFontSize() << "): takes "
                << bounds.left << ".." << bounds.right << " x " << bounds.top << ".." << bounds.bottom << " in "
                << layout->GetLineCount() << " lines";
            if (box.balanced) ExpectEvenLinesCentred(label, *layout);
            if (box.tip) ExpectClearOfTheRim(label, window, bounds, box);
            TTextLayout::Destroy(layout);
            ++checked;
        }
        EXPECT_TRUE(placed) << label << ": no box in text-boxes.txt says where it is shown";
    }
    EXPECT_GT(checked, 300);
}

// A one-line box of the certificate card ends a text that does not fit in
// "..." instead of cutting it off (a translation may be longer than ours).
TEST_F(ShippedTexts, TheCardsOneLineBoxesEndALongTextInAnEllipsis) {
    for (const char* path : {"ToolTipCert/ToolTipTitleText", "ToolTipCert/ToolTipRewardText"}) {
        Box box;
        box.script = "overview_main.lua";
        box.path = path;
        TText* window = Find(box);
        ASSERT_NE(window, nullptr) << path;
        window->SetText("Flower seeds in the shop and a great many more words than the card can hold");
        EXPECT_TRUE(window->FitsOneLine()) << path;
        const std::string shown = window->GetText().CStr();
        EXPECT_EQ(shown.substr(shown.size() - 3), "...") << path;
    }
}

// The tutorial's panel fits its texts: the tallest step text (and the skip
// question) ends a little above the panel's buttons, and the panel's picture
// ends a little below them. Before, the panel stood twice as tall as a
// step's text, a large empty box over the garden.
TEST_F(ShippedTexts, TheTutorialsPanelFitsItsTallestText) {
    Box box;
    box.script = "garden.lua";
    box.path = "TutorialText";
    TText* text = Find(box);
    ASSERT_NE(text, nullptr);
    TWindow* panel = text->GetParent();
    const TTextLayout* own = text->GetLayout();
    int32_t tallest = 0;
    std::string which;
    for (const std::string& label : ShippedLabels()) {
        if (label.rfind("Tutorial_", 0) != 0) continue;
        TTextLayout* layout =
            TTextLayout::Create(platform->GetStringTable()->GetString(label.c_str()), own->GetWidth(), own->GetHeight(),
                                own->GetFlags(), own->GetFontName().CStr(), own->GetFontSize(), TVec4(0, 0, 0, 1));
        TRect bounds;
        layout->GetBounds(&bounds, 1.0f);
        if (bounds.bottom > tallest) {
            tallest = bounds.bottom;
            which = label;
        }
        TTextLayout::Destroy(layout);
    }
    const int32_t textEnd = text->GetRect().top + tallest;
    int32_t buttonsTop = std::numeric_limits<int32_t>::max(), buttonsEnd = 0;
    for (const char* name : {"skip", "back", "yes", "no", "close"}) {
        const TWindow* button = panel->FindChild(name, 1);
        ASSERT_NE(button, nullptr) << name;
        buttonsTop = std::min(buttonsTop, button->GetRect().top);
        buttonsEnd = std::max(buttonsEnd, button->GetRect().bottom);
    }
    const TWindow* picture = panel->FindChild("tutorialpanel", 1);
    ASSERT_NE(picture, nullptr);
    EXPECT_LE(textEnd, buttonsTop) << which << " runs into the buttons";
    EXPECT_LE(buttonsTop - textEnd, 24) << which << " (the tallest) ends " << buttonsTop - textEnd
                                        << " pixels above the buttons";
    EXPECT_LE(picture->GetRect().bottom - buttonsEnd, 32)
        << "the panel reaches " << picture->GetRect().bottom - buttonsEnd << " pixels below its buttons";
    EXPECT_GE(picture->GetRect().bottom, buttonsEnd + 8) << "the buttons stand on the panel's rim";
    EXPECT_EQ(panel->GetRect().bottom - panel->GetRect().top, picture->GetRect().bottom - picture->GetRect().top)
        << "the panel's window (its place for clicks and cards) is its picture's size";
}

}  // namespace

namespace {

// The diploma: the names of the bars' rows keep clear of the three small
// medals over the bars, and of the bars' grooves (which end 311 pixels into
// the bar pictures, whose medal pips sit under the medals' centres).
TEST_F(ShippedTexts, TheDiplomasRowNamesKeepClearOfTheMedalsAndBars) {
    Box box;
    box.script = "cert_gardening.lua";
    box.path = "certificate";
    TWindow* diploma = Layer(box.script)->FindChild("certificate", -1);
    ASSERT_NE(diploma, nullptr);
    auto rectOf = [&](TWindow* w) {
        TRect r = w->GetRect();
        for (TWindow* p = w->GetParent(); p && p != diploma; p = p->GetParent()) {
            const TRect pr = p->GetRect();
            r = TRect(r.left + pr.left, r.top + pr.top, r.right + pr.left, r.bottom + pr.top);
        }
        return r;
    };
    auto meet = [](const TRect& a, const TRect& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    std::vector<TRect> keepClear;
    for (const char* medal : {"BronzeMedalSmall", "SilverMedalSmall", "GoldMedalSmall"}) {
        TWindow* w = diploma->FindChild(medal, -1);
        ASSERT_NE(w, nullptr) << medal;
        keepClear.push_back(rectOf(w));
    }
    const int32_t rows[] = {253, 288, 323};
    for (int32_t y : rows) keepClear.push_back(TRect(43, y, 43 + 311, y + 28));
    for (int32_t i = 1; i <= 2; ++i) {
        TWindow* label = diploma->FindChild(("RowLabel" + std::to_string(i)).c_str(), -1);
        ASSERT_NE(label, nullptr) << i;
        for (const TRect& r : keepClear)
            EXPECT_FALSE(meet(rectOf(label), r)) << "RowLabel" << i << " meets (" << r.left << ", " << r.top << ", "
                                                 << r.right << ", " << r.bottom << ")";
    }
}

}  // namespace

namespace {

// An item goes by one name: the shop's title for it and the garden's
// tooltip over it read the same, letter for letter.
TEST_F(ShippedTexts, AnItemHasOneNameInTheShopAndInTheGarden) {
    std::ifstream in(testharness::DataDir() + "/interface/item-names.txt");
    TStringTable* strings = platform->GetStringTable();
    int pairs = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        std::string shop, garden;
        f >> shop >> garden;
        EXPECT_EQ(std::string(strings->GetString(shop.c_str()).CStr()), strings->GetString(garden.c_str()).CStr())
            << shop << " / " << garden;
        ++pairs;
    }
    EXPECT_EQ(pairs, 36);
}

// A text shown in several places reads the same in each: two strings that
// differ only in letter case are one text spelt two ways.
TEST_F(ShippedTexts, NoTwoTextsDifferOnlyInLetterCase) {
    TStringTable* strings = platform->GetStringTable();
    std::map<std::string, std::pair<std::string, std::string>> byFolded;
    for (const std::string& label : ShippedLabels()) {
        const std::string text = strings->GetString(label.c_str()).CStr();
        std::string folded = text;
        for (char& c : folded) c = char(std::tolower(static_cast<unsigned char>(c)));
        const auto [it, added] = byFolded.emplace(folded, std::make_pair(label, text));
        EXPECT_TRUE(added || it->second.second == text)
            << label << " \"" << text << "\" and " << it->second.first << " \"" << it->second.second << "\"";
    }
}

// A first stage's praise names only what that stage asks for: a diploma
// praising "your first trees" with its trees' bar empty reads false.
TEST_F(ShippedTexts, AFirstStagesPraiseNamesOnlyWhatTheStageAsksFor) {
    const CValuesFile values("::" + testharness::DataDir() + "/../../assets/scripts/values/guiActionValues.lua");
    const CValuesTable targets = values.Global("GUIActionManager").Table("Certificates");
    TStringTable* strings = platform->GetStringTable();
    std::ifstream in(testharness::DataDir() + "/interface/unlock-praise.txt");
    int rows = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        std::string label, word, key;
        f >> label >> word >> key;
        std::string praise = strings->GetString(label.c_str()).CStr();
        for (char& c : praise) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (praise.find(word) != std::string::npos) {
            EXPECT_GT(targets.Int(key.c_str()), 0)
                << label << " names " << word << "s, which " << key << " does not ask for";
        }
        ++rows;
    }
    EXPECT_GT(rows, 0);
}

// A certificate or award goes by one name: its card in the overview, its
// diploma, the message that unlocks it ("<name>!") and the messages of its
// medals ("<name>: ...").
TEST_F(ShippedTexts, ACertificateHasOneNameEverywhere) {
    TStringTable* strings = platform->GetStringTable();
    auto text = [strings](const std::string& label) { return std::string(strings->GetString(label.c_str()).CStr()); };
    const std::regex card("^([A-Za-z]+)_TooltipTitle$");
    int certificates = 0;
    for (const std::string& label : ShippedLabels()) {
        std::smatch m;
        if (!std::regex_match(label, m, card)) continue;
        const std::string prefix = m[1];
        TString diploma;
        if (!strings->Find(TString(("DiplomaTitle_" + prefix).c_str()), diploma)) continue;  // a statistic
        const std::string name = text(label);
        EXPECT_EQ(text("DiplomaTitle_" + prefix), name) << prefix;
        EXPECT_EQ(text(prefix + "_TitleMsg_Unlock"), name + "!") << prefix;
        for (const char* medal : {"Bronze", "Silver", "Gold"}) {
            const std::string title = text(prefix + "_TitleMsg_" + medal + "Medal");
            EXPECT_EQ(title.rfind(name + ": ", 0), 0u) << title;
        }
        ++certificates;
    }
    EXPECT_EQ(certificates, 12);
}

}  // namespace
