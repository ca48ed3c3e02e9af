// DrawOrder: the draw pass's order of the garden's pictures, which the aim
// reads to find the front picture at a point.
#include "game/world/aim/DrawOrder.h"

#include <algorithm>

#include "game/shell/QuelSprite.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemGarbage.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/screen/CGameWindowState.h"

namespace {

bool IsBuilding(const CItem* item) { return item->classCode == CItem::kBuilding; }
bool IsRoad(const CItem* item) { return item->id == CItemBuild::kRoad; }
bool IsTree(const CItem* item) { return item->classCode == CItem::kPlant && item->category == CItemPlant::kTree; }

// The rectangle a plant's shown balloons cover; false when none shows.
bool BalloonBounds(const CItem* item, TRect* out) {
    // A null item or a non-plant shows no balloons and leaves out untouched.
    if (!item || item->classCode != CItem::kPlant) return false;
    const auto* plant = static_cast<const CItemPlant*>(item);
    bool any = false;
    for (Quel::AnimatedSprite* balloon : {plant->waterBalloon, plant->deadBalloon}) {
        if (!balloon || !balloon->IsVisible()) continue;
        const TRect b = balloon->GetBounds(nullptr);
        *out = any ? TRect(std::min(out->left, b.left), std::min(out->top, b.top), std::max(out->right, b.right),
                           std::max(out->bottom, b.bottom))
                   : b;
        any = true;
    }
    return any;
}

}  // namespace

bool DrawOrder::StandsInRowPass(const CItem* item) {
    // Category and id are tested without checking the class first, so any item with these values
    // lies flat.
    if (item->classCode == CItem::kHole || item->category == CItemBuild::kFixed || IsRoad(item) ||
        item->id == CItemBuild::kEntry || item->category == CItemBuild::kStores || item->id == CItemBuild::kWell ||
        item->id == CItemBuild::kIrrigation)
        return false;
    // Orchids never stand in the row pass, and other plants stand only from stage 3, except trees
    // and high grass, which stand at every stage. A flower at stage 2 lies flat; at stage 3 it
    // stands.
    return !(item->classCode == CItem::kPlant &&
             (item->category == CItemPlant::kOrchid ||
              (item->category != CItemPlant::kTree && item->id != CItemPlant::kHighGrass && item->stage < 3)));
}

bool DrawOrder::DrawnAfterRowPeople(const CItem* item) {
    // Roads are left out of the fixed buildings because they lie flat.
    return (IsBuilding(item) && item->category == CItemBuild::kFixed && !IsRoad(item)) ||
           item->id == CItemBuild::kWell || (IsBuilding(item) && item->category == CItemBuild::kStores) ||
           item->id == CItemBuild::kIrrigation;
}

// Row comes first in the defaulted comparison, so row -1 sorts before every row. An item standing
// at column 5, row 7 gives {7,0,5,0}; one lying flat, or a null item, gives {-1,0,5,0}.
DrawOrder::Place DrawOrder::PlaceOf(const CItem* item, int32_t column, int32_t row) {
    if (item && StandsInRowPass(item)) return Place{row, 0, column, 0};
    if (item && DrawnAfterRowPeople(item)) return Place{row, 1, column, 0};
    return Place{-1, 0, column, 0};
}

int32_t DrawOrder::CoverRow(const CItem* self, const TRect& picture, const Place& own, int32_t column, int32_t row) {
    // The greatest covering row is kept, because the lowest cover is drawn last. With
    // kPictureReach 4, buildings are searched in rows row..row+8 and columns column-8..column+4.
    int32_t cover = -1;
    // Buildings stand on their top left cell and rise above it.
    for (int32_t y = row; y <= row + 2 * kPictureReach; ++y)
        for (int32_t x = column - 2 * kPictureReach; x <= column + kPictureReach; ++x) {
            if (!garden::IsInGrid(x, y)) continue;
            const CItem* item = mGarden.grid.GetCell(x, y)->GetItem(0);
            if (!item || item == self || !IsBuilding(item) || IsRoad(item) || !item->sprite) continue;
            // Only items placed after own can hide the picture; anything drawn earlier is already
            // under it.
            if (PlaceOf(item, x, y) > own && TRect::Overlaps(mGarden.ItemBounds(item), picture))
                cover = std::max(cover, y);
        }
    // Trees stand on their block's top left cell, their pictures reaching
    // some rows up and cells aside.
    for (int32_t y = row; y <= row + kTreeRise; ++y)
        for (int32_t x = column - kTreeSide; x <= column + kTreeSide; ++x) {
            if (!garden::IsInGrid(x, y)) continue;
            // Trees are found through the cell's plant, not its first item.
            const CItem* tree = mGarden.grid.GetCell(x, y)->GetPlant();
            if (!tree || tree == self || !IsTree(tree) || !tree->sprite) continue;
            if (PlaceOf(tree, x, y) > own && TRect::Overlaps(mGarden.ItemBounds(tree), picture))
                cover = std::max(cover, y);
        }
    return cover;
}

int32_t DrawOrder::BalloonCoverRow(const CItem* plant, int32_t column, int32_t row) {
    TRect balloons;
    if (!BalloonBounds(plant, &balloons)) return -1;
    // The balloons are compared at the plant's own row with layer 1, just after the plant itself.
    return CoverRow(plant, balloons, Place{row, 0, column, 1}, column, row);
}

DrawOrder::Place DrawOrder::BalloonPlace(const CItem* plant, int32_t column, int32_t row) {
    const int32_t cover = BalloonCoverRow(plant, column, row);
    // A covered balloon moves to the cover row in pass 3, after the pass-2 items lifted there:
    // cover 9 at column 4 gives {9,3,4,1}.
    if (cover >= 0) return Place{cover, kBalloonPass, column, 1};
    // A tree's balloons come after what its row lifts over its picture.
    return IsTree(plant) ? Place{row, kBalloonPass, column, 1} : Place{row, 0, column, 1};
}

int32_t DrawOrder::LyingCoverRow(const CItem* item, int32_t column, int32_t row) {
    // Items that are not tools or litter, or that have no sprite, are never lifted.
    if (!item || !item->sprite || (item->classCode != CItem::kTool && item->classCode != CItem::kLitter)) return -1;
    TRect picture = mGarden.ItemBounds(item);
    // Litter is found by its balloon as much as by the piece.
    if (item->classCode == CItem::kLitter)
        if (Quel::AnimatedSprite* balloon = static_cast<const CItemGarbage*>(item)->balloon;
            balloon && balloon->IsVisible())
            picture.Union(picture, balloon->GetBounds(nullptr));
    return CoverRow(item, picture, PlaceOf(item, column, row), column, row);
}

DrawOrder::Place DrawOrder::LyingPlace(const CItem* item, int32_t column, int32_t row) {
    const int32_t cover = LyingCoverRow(item, column, row);
    // A tool at column 3, row 5 covered from row 8 gives {8,2,3,0}; uncovered, it keeps its own
    // place.
    return cover < 0 ? PlaceOf(item, column, row) : Place{cover, 2, column, 0};
}

DrawOrder::Place DrawOrder::LitterBalloonPlace(const CItem* litter, int32_t column, int32_t row) {
    const int32_t cover = LyingCoverRow(litter, column, row);
    // Uncovered, the balloon goes in pass 1 of the litter's row. Covered, it gets exactly the
    // litter's lifted place.
    return cover < 0 ? Place{row, 1, column, 0} : Place{cover, 2, column, 0};
}
