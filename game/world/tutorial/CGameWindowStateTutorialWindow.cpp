// The tutorial window's skip prompt and the item tooltip: when the tooltip
// shows an item's name and follows the pointer, and which label names which
// item. The windows themselves are the garden screen's (the virtual window
// operations of CGameWindowState).
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItem.h"
#include "game/world/links/CHudLink.h"
#include "game/world/screen/CGameWindowState.h"

namespace {

constexpr int32_t kTooltipDelay = 2000;
// The panel's gap from the pointer.
constexpr int32_t kTooltipGap = 10;
constexpr int32_t kAnyId = -1;
// The text that stands for "no tooltip".
const char* const kBlankTooltip = " ";

// The tooltip label of each tool and building kind; the labels keep the
// kinds' own names, the string table gives the words.
struct TooltipRow {
    int32_t classCode;
    int32_t category;
    int32_t id;
    const char* label;
};
constexpr TooltipRow kTooltips[] = {
    {1, 11, kAnyId, "ToolTip_shovel"},
    {1, 12, 21, "ToolTip_grass_seeds"},
    {1, 12, 22, "ToolTip_hedge_bush_seeds"},
    {1, 12, 23, "ToolTip_sago_palm_bush_seeds"},
    {1, 12, 24, "ToolTip_hosta_gold_bush_seeds"},
    {1, 12, 25, "ToolTip_daisy_seeds"},
    {1, 12, 26, "ToolTip_lupin_seeds"},
    {1, 12, 27, "ToolTip_narcissus_seeds"},
    {1, 12, 28, "ToolTip_rose_seeds"},
    {1, 12, 29, "ToolTip_sunflower_seeds"},
    {1, 12, 30, "ToolTip_tulip_seeds"},
    {1, 12, 31, "ToolTip_zantedeschia_seeds"},
    {1, 12, 32, "ToolTip_african_lily_seeds"},
    {1, 13, 33, "ToolTip_field_elm_sprout"},
    {1, 13, 34, "ToolTip_palm_tree_sprout"},
    {1, 13, 35, "ToolTip_jacaranda_sprout"},
    {1, 13, 36, "ToolTip_maple_sprout"},
    {1, 13, 37, "ToolTip_cedar_do_lebanon_sprout"},
    {1, 14, kAnyId, "ToolTip_brick"},
    {1, 15, kAnyId, "ToolTip_squeege"},
    {1, 16, kAnyId, "ToolTip_garbage_bag"},
    {1, 17, kAnyId, "ToolTip_big_garbage_bag"},
    {1, 19, kAnyId, "ToolTip_watering_can"},
    {1, 20, kAnyId, "ToolTip_big_watering_can"},
    {3, 30, 40, "ToolTip_small_water_fountain"},
    {3, 30, 41, "ToolTip_big_water_fountain"},
    {3, 30, 47, "ToolTip_bear_statue"},
    {3, 30, 48, "ToolTip_lion_statue"},
    {3, 30, 49, "ToolTip_peasante_statue"},
    {3, 31, 52, "ToolTip_bench"},
    {3, 31, 53, "ToolTip_trash_can"},
    {3, 31, 54, "ToolTip_recycling_can"},
    {3, 31, 55, "ToolTip_irrigator"},
    {3, 31, 56, "ToolTip_well"},
    {3, 33, 60, "ToolTip_hot_dog_stand"},
    {3, 33, 61, "ToolTip_juice_stand"},
    {3, 33, 62, "ToolTip_t-shirt_stand"},
    {3, 33, 63, "ToolTip_toy_stand"},
};

// The sprite's bounds against the pointer's rectangle, edges included.
bool Overlaps(const TRect& a, const TRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// One axis of the panel's place: after the pointer when it fits before the
// far edge (exclusive), else before the pointer, else against the far edge
// but never past the near one.
int32_t BesidePointer(int32_t pointer, int32_t size, int32_t nearEdge, int32_t farEdge) {
    if (pointer + kTooltipGap + size <= farEdge) return pointer + kTooltipGap;
    if (pointer - kTooltipGap - size >= nearEdge) return pointer - kTooltipGap - size;
    return farEdge - size > nearEdge ? farEdge - size : nearEdge;
}

}  // namespace

const char* CGameWindowState::TooltipLabel(int32_t classCode, int32_t category, int32_t id) {
    // By class code too: a flower's category is the big watering can's.
    for (const TooltipRow& row : kTooltips)
        if (row.classCode == classCode && row.category == category && (row.id == kAnyId || row.id == id))
            return row.label;
    return nullptr;
}

TPoint CGameWindowState::ToolTipCorner(TPoint pointer, TPoint size, const TRect& screen) {
    return TPoint{BesidePointer(pointer.x, size.x, screen.left, screen.right),
                  BesidePointer(pointer.y, size.y, screen.top, screen.bottom)};
}

void CGameWindowState::SetupSkipWindow() {
    tutorial.skipPromptMode = !tutorial.skipPromptMode;
    ShowSkipPrompt(tutorial.skipPromptMode);
    if (!tutorial.skipPromptMode) ShowTutorialStep(tutorial.step);
}

void CGameWindowState::WriteTooltip(TString text) {
    SetToolTipText(text);
    // The panel shows while it names something.
    ShowToolTip(!(text == TString(kBlankTooltip)) && text.Length() > 0);
}

void CGameWindowState::UpdateItemTooltip(CItem* item) {
    if (!item) return;
    const TRect bounds = ItemBounds(item);
    if (!pointer.dragMode && !pointer.deleteMode && Overlaps(bounds, pointer.worldRect)) {
        if (item == pointer.tooltipItem && !pointer.tooltipRestart) {
            if (clock.gameClock >= pointer.tooltipHoverTime + kTooltipDelay) {
                // Kept whole on the game's picture.
                const TPoint at = ToolTipCorner(TPoint{pointer.event[0], pointer.event[1]}, ToolTipSize(),
                                                TRect(0, 0, garden::kViewWidth, garden::kViewHeight));
                MoveToolTip(at.x, at.y);
                pointer.tooltipHoverTime = 0;
                ShowToolTooltip(item);
            }
        } else {
            pointer.tooltipItem = item;
            pointer.tooltipHoverTime = clock.gameClock;
            WriteTooltip(TString(kBlankTooltip));
            pointer.tooltipRestart = false;
        }
    }
    // The pointer has left the item: its delay starts again when it comes back.
    if (item == pointer.tooltipItem && !Overlaps(bounds, pointer.worldRect)) {
        pointer.tooltipHoverTime = clock.gameClock;
        WriteTooltip(TString(kBlankTooltip));
    }
    // Checked after the hover test: an item that became the named one in
    // this call was met too, or the pass's end would forget it again and
    // its delay would start over on every frame.
    if (item == pointer.tooltipItem) pointer.tooltipItemSeen = true;
}

void CGameWindowState::EndTooltipPass() {
    if (!pointer.tooltipItem || pointer.tooltipItemSeen) return;
    pointer.tooltipItem = nullptr;
    WriteTooltip(TString(kBlankTooltip));
}

void CGameWindowState::ShowToolTooltip(CItem* item) {
    if (!item) return;
    if (const char* label = TooltipLabel(item->classCode, item->category, item->id))
        WriteTooltip(GetLocalizedText(TString(label)));
}
