// A small garden scene with every kind of tool, hole, litter and building
// drawn on grass and read back: each item shows where its Part puts it.
// The build's generated art is used where it exists; every other animation
// asset gets a one-frame stand-in cut from a colour swatch of
// tests/data/world/scene to the item's size. The frame is written to
// scene.ppm in the test's folder (and to $VERDALUNE_SCENE_OUT when set) to
// be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/shell/QuelSprite.h"
#include "game/world/commands/CHand.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemGarbage.h"
#include "game/world/items/CItemHole.h"
#include "game/world/items/CItemTool.h"
#include "game/world/items/ItemCells.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/stats/CStatistics.h"
#include "tests/engine/media/ImageFixture.h"
#include "tests/game/world/fakes/FakeLinks.h"
#include "tests/harness/TestHarness.h"

namespace {

namespace fs = std::filesystem;

// Every animation name the items play.
std::string AnimationFunctions() {
    std::vector<std::string> names = {"DoAnim",
                                      "Anim",
                                      "holeSmall",
                                      "Trash",
                                      "Full",
                                      "Empty",
                                      "PositiveDrag",
                                      "NegativeDrag",
                                      "PositiveOccupation",
                                      "NegativeOccupation",
                                      "Stand",
                                      "Turn",
                                      "well",
                                      "Irrigation_Drop",
                                      "Irrigation_Play",
                                      "Fountain_Water",
                                      "Smoke",
                                      "Wall_Left",
                                      "Wall_Center",
                                      "Wall_Right",
                                      "Wall_Front",
                                      "Wall_Back"};
    // Each shape suffix yields three names. For example, "Left" gives holeLeft, RoadLeft and
    // RoadLeftBroken. The empty suffix gives plain hole, Road and RoadBroken.
    for (const char* shape : {"", "Left", "Right", "Down", "Up", "DownLeft", "DownRight", "UpLeft", "UpRight",
                              "ThreeLeft", "ThreeRight", "ThreeDown", "ThreeUp", "Hor", "Vert", "Four"}) {
        names.push_back(std::string("hole") + shape);
        names.push_back(std::string("Road") + shape);
        names.push_back(std::string("Road") + shape + "Broken");
    }
    // The building stage animations for these five ids at stages 1 to 4.
    for (int32_t id : {40, 41, 47, 48, 49})
        for (int32_t stage = 1; stage <= 4; ++stage) names.push_back(CItemBuild::StageAnimation(id, stage));
    std::string script;
    // "&#10;" is the XML newline entity, so the whole script fits in one attribute. Each function
    // plays frame 1.
    for (const std::string& name : names) script += "function " + name + "()&#10;frames{1};&#10;end&#10;";
    return script;
}

// A stand-in animation: the swatch cut to w x h, registered at its centre.
std::string StandIn(const std::string& name, const std::string& swatch, int w, int h) {
    // The frame is cut from the top-left corner of the 160 × 160 swatch and registered at its
    // centre by integer halving. For example, the 76 × 30 bench registers at (38, 15).
    return "<sequence name=\"" + name + "\">\n  <img name=\"scene_" + swatch +
           ".png\" w=\"160\" h=\"160\"/>\n  <framelist>\n    <frame name=\"1\" x=\"0\" y=\"0\" w=\"" +
           std::to_string(w) + "\" h=\"" + std::to_string(h) + "\" regx=\"" + std::to_string(w / 2) + "\" regy=\"" +
           std::to_string(h / 2) + "\"/>\n  </framelist>\n  <script luascript=\"" + AnimationFunctions() +
           "\"/>\n</sequence>\n";
}

struct Asset {
    const char* name;  // below anim/
    const char* swatch;
    int w, h;
};
// Each asset's swatch colour and frame size in pixels.
const Asset kAssets[] = {
    {"road", "sand", 40, 40},
    {"hole", "earth", 40, 40},
    {"hole_closing_up", "earth", 36, 36},
    {"trash_paper", "paper", 14, 14},
    {"trash_cup", "paper", 10, 16},
    {"balloon_trash", "pink", 12, 12},
    {"balloon_road", "pink", 12, 12},
    {"balloon_dirdy_monument", "pink", 12, 12},
    {"shovel", "blue", 18, 18},
    {"garbage", "blue", 16, 18},
    {"watering", "blue", 18, 16},
    {"seed_rose", "blue", 14, 18},
    {"sprout_field_elm", "blue", 12, 20},
    {"shovel_glow", "marker", 20, 20},
    {"garbage_glow", "marker", 20, 20},
    {"watering_glow", "marker", 20, 20},
    {"seed_flower_glow", "marker", 20, 20},
    {"sprout_elm_glow", "marker", 20, 20},
    {"area_20x20", "marker", 20, 20},
    {"area_p", "marker", 40, 40},
    {"area_m", "marker", 80, 40},
    {"area_n", "marker", 80, 80},
    {"area_g", "marker", 160, 160},
    {"bench", "wood", 76, 30},
    {"trash_normal", "stone", 16, 20},
    {"trash_recicle", "water", 16, 20},
    {"irrigation_a", "water", 24, 24},
    {"water_irrigation_b", "water", 40, 40},
    {"well", "stone", 36, 40},
    {"statue_bear", "stone", 30, 50},
    {"statue_lion", "stone", 34, 44},
    {"statue_peasant", "stone", 26, 60},
    {"fountain_small", "stone", 76, 70},
    {"fountain_small_water", "water", 50, 30},
    {"fountain_dolphin", "stone", 156, 150},
    {"fountain_dolphin_water", "water", 100, 60},
    {"turnstile_inverse", "purple", 30, 40},
    {"wall_front_0", "red", 160, 20},
    {"wall_left_0", "red", 20, 160},
    {"wall_right_0", "red", 20, 160},
    {"entry_01", "purple", 160, 40},
    {"store_hot_dog", "orange", 76, 60},
    {"store_lemonade", "orange", 76, 60},
    {"store_t_shirt", "orange", 76, 60},
    {"store_toy", "orange", 76, 60},
    {"vendor_a", "pink", 14, 24},
    {"vendor_b", "pink", 14, 24},
    {"smoke_vendor", "paper", 20, 20},
};

// Draws placed items on an 800 × 600 display and reads the presented frame back.
class SceneTest : public mediatest::ImageFixture {
protected:
    static constexpr int kSceneWidth = 800, kSceneHeight = 600;

    void SetUp() override {
        ImageFixture::SetUp();
        data->SetDisplay(kSceneWidth, kSceneHeight, false, false, false, false);
        // The build's art first, then stand-ins for what it lacks.
        const fs::path built = fs::path(testharness::BinDir()) / "assets" / "anim";
        const fs::path anim = fs::path(mRoot) / "assets" / "anim";
        fs::create_directories(anim);
        if (fs::exists(built)) fs::copy(built, anim, fs::copy_options::recursive | fs::copy_options::skip_existing);
        for (const char* swatch :
             {"sand", "earth", "paper", "blue", "wood", "stone", "water", "red", "purple", "orange", "pink", "marker"})
            fs::copy_file(testharness::DataDir() + "/world/scene/" + swatch + ".png",
                          anim / ("scene_" + std::string(swatch) + ".png"), fs::copy_options::overwrite_existing);
        for (const Asset& asset : kAssets) {
            if (fs::exists(anim / (std::string(asset.name) + ".xml"))) continue;
            testharness::WriteFile((anim / (std::string(asset.name) + ".xml")).string(),
                                   StandIn(asset.name, asset.swatch, asset.w, asset.h));
        }
        Reindex();
        state = new CGameWindowState();
        CPathManager::Instance();
        CStatistics::Instance().Reset();
        CItemBuild::ResetPlacementCounters();
    }

    void TearDown() override {
        // Empties layer 0 of all 80 × 80 cells before the state that holds them is deleted.
        for (int32_t i = 0; i < 80 * 80; ++i) items::ClearLayer(state->grid.cells[i], 0, true);
        delete state;
        CPathManager::Release();
        CStatistics::Instance().Reset();
        CItemBuild::ResetPlacementCounters();
        ImageFixture::TearDown();
    }

    // Puts the item in the cell's layer, marks the cells it covers (row before column), creates
    // its sprites and records it for drawing and checking.
    template <typename T>
    T* Place(T* item, int32_t x, int32_t y, int32_t layer = 1) {
        state->grid.GetCell(x, y)->SetItem(item, layer);
        item->OccupyCells(y, x, state->grid.cells);
        item->CreateSprites(state->grid.GetCell(x, y));
        placed.push_back(item);
        return item;
    }

    // Writes a binary P6 PPM, dropping alpha from each ARGB pixel. For example, 0xFF5FA04A becomes
    // the bytes 5F A0 4A.
    void WritePicture(const std::vector<uint32_t>& frame, int w, int h) {
        std::string ppm = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
        for (uint32_t argb : frame) {
            ppm.push_back(char((argb >> 16) & 0xFF));
            ppm.push_back(char((argb >> 8) & 0xFF));
            ppm.push_back(char(argb & 0xFF));
        }
        testharness::WriteFile(testharness::TestDir() + "/scene.ppm", ppm);
        if (const char* out = std::getenv("VERDALUNE_SCENE_OUT")) testharness::WriteFile(out, ppm);
    }

    CGameWindowState* state = nullptr;
    std::vector<CItem*> placed;
};

TEST_F(SceneTest, EveryKindOnGrass) {
    worldtest::FakeHudLink hud;
    hud.Install();
    // The held sprite is named "bench" and taken with size 80 below, so the area markers of a held
    // bench are drawn.
    Quel::AnimatedSprite* hand = Quel::AnimatedSprite::Create("anim/bench", 0);
    hand->SetName("bench");

    // Fixed scenery: walls and the entry at their own places.
    Place(new CItemBuild(32, 71), 2, 3);
    Place(new CItemBuild(32, 71), 22, 3);
    Place(new CItemBuild(32, 73), 2, 4);
    Place(new CItemBuild(32, 73), 2, 26);
    Place(new CItemBuild(32, 75), 16, 5);
    auto* turnstile = Place(new CItemBuild(32, 70), 30, 8);

    // A crossing of roads, one of them broken; a patch of holes and a
    // closing one.
    const int32_t roads[][2] = {{6, 10}, {4, 10}, {8, 10}, {6, 8}, {6, 12}};
    // Every road is placed before any is updated, so each update sees all its neighbours. Update
    // takes row then column.
    for (const auto& r : roads) Place(new CItemBuild(31, 51), r[0], r[1]);
    for (const auto& r : roads) state->grid.GetCell(r[0], r[1])->item1->Update(r[1], r[0], state->grid.cells);
    // The road at (8, 10) is switched to broken, shows its balloon and has its shape set again.
    auto* broken = static_cast<CItemBuild*>(state->grid.GetCell(8, 10)->item1);
    broken->broken = true;
    broken->roadBalloon->SetVisible(true);
    broken->SetShape(broken, broken->shapeCode);
    for (const auto& h : {std::pair{12, 8}, std::pair{14, 8}, std::pair{12, 10}}) {
        auto* hole = Place(new CItemHole(200), h.first, h.second);
        // The three holes are made big and updated only after all three stand.
        hole->big = true;
        hole->updatePending = true;
    }
    for (const auto& h : {std::pair{12, 8}, std::pair{14, 8}, std::pair{12, 10}})
        state->grid.GetCell(h.first, h.second)->item1->Update(h.second, h.first, state->grid.cells);
    auto* closing = new CItemHole(216);
    closing->closing = true;
    Place(closing, 16, 8);

    // Litter and tools on the ground.
    Place(new CItemGarbage(50), 12, 14);
    Place(new CItemGarbage(51), 13, 14);
    Place(new CItemTool(11, 0), 15, 14);
    Place(new CItemTool(16, 0), 16, 14);
    Place(new CItemTool(19, 0), 17, 14);
    Place(new CItemTool(12, 28), 18, 14);
    Place(new CItemTool(13, 33), 19, 14);

    // Buildings and decorations.
    Place(new CItemBuild(31, 52), 20, 8);
    Place(new CItemBuild(31, 53), 26, 8);
    Place(new CItemBuild(31, 54), 27, 8);
    Place(new CItemBuild(30, 47), 20, 12);
    Place(new CItemBuild(30, 48), 22, 12);
    auto* dirty = Place(new CItemBuild(30, 49), 24, 12);
    dirty->stage = 4;
    dirty->sprite->SetAnimation(CItemBuild::StageAnimation(49, 4));
    dirty->dirtBalloon->SetVisible(true);
    Place(new CItemBuild(31, 56), 26, 12);
    Place(new CItemBuild(31, 55), 28, 12);
    Place(new CItemBuild(33, 60), 4, 18);
    Place(new CItemBuild(33, 61), 10, 18);
    Place(new CItemBuild(33, 62), 16, 18);
    Place(new CItemBuild(33, 63), 22, 18);
    Place(new CItemBuild(30, 40), 26, 22);
    Place(new CItemBuild(30, 41), 32, 18);
    // The turnstile is marked as the item being dragged.
    state->grid.draggedItem = turnstile;

    // The grass, then the items row by row with the area markers of a held
    // bench showing.
    hud.hand.sprite = hand;
    CHand::Get().Take(hand->GetName(), 80, -1);
    // Holes and roads (build id 51) are drawn first so everything else is drawn over them.
    Frame([&] {
        Quad(0, 0, float(kSceneWidth), float(kSceneHeight), 0xFF5FA04Au);
        for (CItem* item : placed)
            if (dynamic_cast<CItemHole*>(item) || (dynamic_cast<CItemBuild*>(item) && item->id == 51)) item->Draw();
        for (CItem* item : placed)
            if (!dynamic_cast<CItemHole*>(item) && !(dynamic_cast<CItemBuild*>(item) && item->id == 51)) item->Draw();
    });
    // The hand is emptied before its sprite is deleted.
    hud.hand.sprite = nullptr;
    CHand::Get().Reset();
    delete hand;

    std::vector<uint32_t> frame;
    int w = 0, h = 0;
    ASSERT_TRUE(dx::test::ReadPresentedFrame(frame, w, h));
    // The test desktop may crop the 800 x 600 frame; what is shown is checked.
    ASSERT_GT(w, 600);
    ASSERT_GT(h, 450);
    WritePicture(frame, w, h);

    // Every item shows where its main sprite stands: some pixel near it is
    // not grass.
    const mediatest::Rgba grass{0x5F, 0xA0, 0x4A, 0xFF};
    size_t checked = 0;
    for (CItem* item : placed) {
        if (!item->sprite) continue;
        const TVec2 at = item->sprite->GetPosition();
        // Sprites outside the possibly cropped frame are not checked.
        if (at.x < 0 || at.y < 0 || at.x >= float(w) || at.y >= float(h)) continue;
        ++checked;
        bool shows = false;
        // Samples a 5 × 5 grid, 3 pixels apart, within 6 pixels of the sprite's position. Any
        // pixel more than 6 away from the grass colour counts as shown.
        for (int dy = -6; dy <= 6 && !shows; dy += 3)
            for (int dx = -6; dx <= 6 && !shows; dx += 3) {
                const int x = int(at.x) + dx, y = int(at.y) + dy;
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                shows = !mediatest::Near(mediatest::Unpack(frame[size_t(y) * size_t(w) + size_t(x)]), grass, 6);
            }
        EXPECT_TRUE(shows) << item->GetAnimationName().CStr() << " at " << at.x << "," << at.y;
    }
    // More than three quarters of the placed items must have been checked on screen. With the 36
    // items placed here, that means more than 27.
    EXPECT_GT(checked, placed.size() * 3 / 4);
}

}  // namespace

namespace {

TEST_F(SceneTest, AreaMarkersAnswerWhatIsInHand) {
    worldtest::FakeHudLink hud;
    hud.Install();
    auto* statue = Place(new CItemBuild(30, 47), 10, 10);
    auto* irrigation = Place(new CItemBuild(31, 55), 14, 10);
    auto* tool = Place(new CItemTool(11, 0), 18, 10);
    // Each case gives the held name and size, the item under it, whether placement is blocked, and
    // the marker it must show.
    struct Case {
        const char* held;
        int32_t size;
        CItem* item;
        bool blocked;
        const char* marker;
    } cases[] = {
        {"bench", 80, statue, false, "PositiveOccupation"},
        {"bench", 80, statue, true, "NegativeOccupation"},
        {"shovel", 20, statue, false, "PositiveDrag"},
        {"shovel", 20, statue, true, "NegativeDrag"},
        {"trashcan", 20, statue, true, "NegativeOccupation"},
        {"irrigation", 40, statue, false, "PositiveDrag"},
        {"bench", 80, irrigation, true, "NegativeDrag"},
        {"bench", 80, tool, false, "PositiveDrag"},
        {"bench", 80, tool, true, "NegativeDrag"},
    };
    for (const Case& c : cases) {
        Quel::AnimatedSprite* hand = Quel::AnimatedSprite::Create("anim/bench", 0);
        hand->SetName(c.held);
        hud.hand.sprite = hand;
        CHand::Get().Take(c.held, c.size, -1);
        // The blocked flag alone flips a case between its positive and negative marker.
        c.item->placementBlocked = c.blocked;
        // Drawing the item inside a frame is what picks its marker.
        Frame([&] { c.item->Draw(); });
        EXPECT_EQ(c.item->areaSprite->GetAnimation(), TString(c.marker)) << c.held << " over " << c.item->id;
        hud.hand.sprite = nullptr;
        // Each case empties the hand before deleting its sprite, so the next case starts with
        // nothing held.
        CHand::Get().Reset();
        delete hand;
    }
}

}  // namespace
