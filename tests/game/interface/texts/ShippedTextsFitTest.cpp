// Every string of the shipped string table in the text window the garden
// shows it in (tests/data/interface/text-boxes.txt says which): the windows
// come from the shipped scripts, and each string is laid out with the
// window's own box, font and alignment. A string that runs past the box's
// width or height would be cut on screen. Full screen scales the laid-out
// 800 x 600 picture as a whole, so what fits here fits at every size.
#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TStringTable.h"
#include "engine/ui/TText.h"
#include "engine/ui/TTextLayout.h"
#include "tests/game/interface/HudFixture.h"

namespace {

using interfacetest::HudFixture;

struct Box {
    std::regex pattern;
    std::string patternText, script, path, suffix;
};

std::vector<Box> ReadBoxes() {
    std::vector<Box> boxes;
    std::ifstream in(testharness::DataDir() + "/interface/text-boxes.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        Box box;
        f >> box.patternText >> box.script >> box.path;
        std::string plus;
        if (f >> plus && plus == "+") std::getline(f >> std::ws, box.suffix);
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
        ClearFileAliases();
        HudFixture::TearDown();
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
            const TString text = strings->GetString(label.c_str()) + box.suffix.c_str();
            TTextLayout* layout = TTextLayout::Create(text, own->GetWidth(), own->GetHeight(), own->GetFlags(),
                                                      own->GetFontName().CStr(), own->GetFontSize(), TVec4(0, 0, 0, 1));
            TRect bounds;
            layout->GetBounds(&bounds, 1.0f);
            EXPECT_TRUE(bounds.left >= 0 && bounds.right <= own->GetWidth() && bounds.top >= 0 &&
                        bounds.bottom <= own->GetHeight())
                << label << " \"" << text.CStr() << "\" overflows " << box.script << " " << box.path << " ("
                << own->GetWidth() << " x " << own->GetHeight() << ", size " << own->GetFontSize() << "): takes "
                << bounds.left << ".." << bounds.right << " x " << bounds.top << ".." << bounds.bottom << " in "
                << layout->GetLineCount() << " lines";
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
// tooltip over it read the same.
TEST_F(ShippedTexts, AnItemHasOneNameInTheShopAndInTheGarden) {
    std::ifstream in(testharness::DataDir() + "/interface/item-names.txt");
    TStringTable* strings = platform->GetStringTable();
    auto lower = [](std::string s) {
        for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    int pairs = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        std::string shop, garden;
        f >> shop >> garden;
        EXPECT_EQ(lower(strings->GetString(shop.c_str()).CStr()), lower(strings->GetString(garden.c_str()).CStr()))
            << shop << " / " << garden;
        ++pairs;
    }
    EXPECT_EQ(pairs, 36);
}

}  // namespace
