#pragma once
// The garden screen drawn by the renderer with the build's own art: the art's
// files copied into a test's asset folder, an 800 x 600 display, and a full
// grown elm in the block of cell (20, 20) (its picture spans world x 353 to
// 507 and y 230 to 448: the crown the upper half, the trunk rising from the
// block's centre (420, 420)) or a tree of another kind in another block;
// the garden screen drawn and a pixel read back.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TPlatform.h"
#include "engine/media/TPlatformData.h"
#include "engine/media/TRenderer.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/screen/CGameWindow.h"
#include "platform/directx/DxTest.h"
#include "tests/harness/TestHarness.h"

namespace worldtest {

// Copies the build's pictures of these "anim/" files into the asset folder
// and aliases their names there; false, with nothing copied, when the build
// has not made them.
inline bool UseBuiltArt(const std::string& assets, std::initializer_list<const char*> files) {
    namespace fs = std::filesystem;
    const fs::path built = fs::path(testharness::BinDir()) / "assets" / "anim";
    for (const char* file : files)
        if (!fs::exists(built / file)) return false;
    fs::create_directories(assets + "anim");
    for (const char* file : files) {
        fs::copy_file(built / file, assets + "anim/" + file, fs::copy_options::overwrite_existing);
        GetFileAliasMap()[(std::string("anim/") + file).c_str()] = (assets + "anim/" + file).c_str();
    }
    return true;
}

// The main window with an 800 x 600 display and the renderer drawing into it.
inline void OpenDrawnDisplay(TPlatform* platform) {
    dx::test::SetDisplayModes({{1024, 768, 32}, {800, 600, 32}});
    platform->CreateMainWindow();
    TRenderer::Get();
    TPlatformData::Get()->SetDisplay(800, 600, false, false, false, false);
}

// A tree of the kind, grown full in the block whose top left cell is
// (x, y); the grid owns it.
inline CItemPlant* GrownTree(CGameWindow& garden, int32_t id, int32_t x, int32_t y) {
    auto* tree = new CItemPlant(21, id);
    tree->stage = 5;
    CMapCell* block = garden.grid.GetCell(x, y);
    block->SetItem(tree, 1);
    block->occClass = tree->classCode;
    block->occCategory = tree->category;
    block->occId = tree->id;
    tree->OccupyCells(y, x, garden.grid.cells);
    tree->CreateSprites(block);
    tree->SetAnimation(tree->StageAnimationName(5));
    return tree;
}

// The elm, grown full in the block of cell (20, 20); the grid owns it.
inline CItemPlant* GrownElm(CGameWindow& garden) { return GrownTree(garden, 90, 20, 20); }

struct Rgb {
    int r, g, b;
};

// Draws the garden screen once under its clip, as the window manager does,
// presents the frame and answers its pixel at `probe`; -1 in each channel
// when no frame was presented.
inline Rgb DrawnPixel(CGameWindow& garden, const TPoint& probe) {
    TRenderer* renderer = TRenderer::Get();
    if (!renderer->BeginDraw(false)) return Rgb{-1, -1, -1};
    renderer->PushClipRect(TRect(0, 0, 800, 600));
    garden.Draw();
    renderer->PopClipRect();
    renderer->EndDraw(true);
    std::vector<uint32_t> frame;
    int w = 0, h = 0;
    if (!dx::test::ReadPresentedFrame(frame, w, h) || probe.x >= w || probe.y >= h) return Rgb{-1, -1, -1};
    const uint32_t argb = frame[size_t(probe.y) * size_t(w) + size_t(probe.x)];
    return Rgb{int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)};
}

}  // namespace worldtest
