// CGameWindow's draw pass, back to front (lawn, ground layers, the grid row
// by row with the gardener and the visitors in their rows, back wall, held
// item, lake, ground tools, bird, HUD), and the dragged item under the
// pointer with its tint; the rectangle an item's picture covers; the trees
// and buildings that hide the gardener, faint in a spot round him.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/media/TRenderer.h"
#include "game/shell/QuelSprite.h"
#include "game/world/commands/CHand.h"
#include "game/world/commands/GardenCommands.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemGarbage.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/CItemTool.h"
#include "game/world/items/CLakeManager.h"
#include "game/world/links/CAnimalLink.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/links/CGardenerStateLink.h"
#include "game/world/links/CHudLink.h"
#include "game/world/links/CVisitorLink.h"
#include "game/world/screen/CGameWindow.h"

namespace {

const TVec4 kRed(1.0f, 0.6f, 0.6f, 1.0f);
const TVec4 kWhite(1.0f, 1.0f, 1.0f, 1.0f);

bool SameColour(const TVec4& a, const TVec4& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

bool IsRed(const CItem* item) { return CGameWindow::IsTintedRed(item); }
bool IsWhite(const CItem* item) { return item->sprite && SameColour(item->sprite->GetColor(), kWhite); }
void Tint(CItem* item, const TVec4& colour) {
    if (item->sprite) item->sprite->SetColor(colour);
}

bool IsTool(const CItem* item) { return item->classCode == CItem::kTool; }
bool IsUndraggedTool(const CItem* item) { return IsTool(item) && !static_cast<const CItemTool*>(item)->dragged; }
bool IsBuilding(const CItem* item) { return item->classCode == CItem::kBuilding; }
bool IsFixed(const CItem* item) { return IsBuilding(item) && item->category == CItemBuild::kFixed; }
bool IsRoad(const CItem* item) { return item->id == CItemBuild::kRoad; }
bool IsTree(const CItem* item) { return item->classCode == CItem::kPlant && item->category == CItemPlant::kTree; }
bool IsBench(const CItem* item) { return IsBuilding(item) && item->id == CItemBuild::kBench; }
bool IsStore(const CItem* item) { return IsBuilding(item) && item->category == CItemBuild::kStores; }
// A tree or a building standing up from the ground: what may hide the
// gardener when it is drawn after him.
bool StandsTall(const CItem* item) {
    return item && item->sprite && (IsTree(item) || (IsBuilding(item) && !IsRoad(item)));
}

// A store's shop sprite is playing its sale ("Play") and has not finished.
bool StoreSelling(CItem* item) {
    const auto* store = dynamic_cast<const CItemBuild*>(item);
    return store && store->IsSelling();
}

void DrawIfVisible(Quel::AnimatedSprite* sprite) {
    if (sprite && sprite->IsVisible()) sprite->Draw();
}

// Whether the row pass draws the item standing in its cell. Holes, roads,
// the entry and young flowers, bushes and lawn lie flat: the ground pass
// has drawn them. Fixed structures, the well, stores and irrigation are
// drawn after the people of their row.
bool StandsInRowPass(const CItem* item) {
    if (item->classCode == CItem::kHole || item->category == CItemBuild::kFixed || IsRoad(item) ||
        item->id == CItemBuild::kEntry || item->category == CItemBuild::kStores || item->id == CItemBuild::kWell ||
        item->id == CItemBuild::kIrrigation)
        return false;
    return !(item->classCode == CItem::kPlant &&
             (item->category == CItemPlant::kOrchid ||
              (item->category != CItemPlant::kTree && item->id != CItemPlant::kHighGrass && item->stage < 3)));
}

// Buildings the row pass draws after the people of their row.
bool DrawnAfterRowPeople(const CItem* item) {
    return (IsFixed(item) && !IsRoad(item)) || item->id == CItemBuild::kWell || IsStore(item) ||
           item->id == CItemBuild::kIrrigation;
}

// A plant's water and dead balloons hang over it at its own depth: they are
// drawn at the plant's place in the row pass, so whoever covers the plant
// covers its balloons and whoever the plant covers they cover too. Neither
// a building nor another tree's picture hides them (BalloonCoverRow): a
// thirsty plant behind a tree would die unseen.
void DrawBalloons(CItem* item) {
    if (!item || item->classCode != CItem::kPlant) return;
    auto* plant = static_cast<CItemPlant*>(item);
    DrawIfVisible(plant->waterBalloon);
    DrawIfVisible(plant->deadBalloon);
}

// The balloon a building shows over itself while it asks to be tended (a
// broken road's on its top left cell, a dirty statue's or fountain's), null
// when none shows.
Quel::AnimatedSprite* BuildingBalloon(CItem* item, const CMapCell* cell) {
    if (!IsBuilding(item)) return nullptr;
    auto* building = static_cast<CItemBuild*>(item);
    Quel::AnimatedSprite* balloon = nullptr;
    if (IsRoad(item))
        balloon = cell->item1 == item ? building->roadBalloon : nullptr;
    else if (item->id == CItemBuild::kSmallFountain || item->id == CItemBuild::kBigFountain ||
             (item->id >= CItemBuild::kBearStatue && item->id <= CItemBuild::kPeasantStatue))
        balloon = building->dirtBalloon;
    return balloon && balloon->IsVisible() ? balloon : nullptr;
}

// The rectangle a plant's shown balloons cover; false when none shows.
bool BalloonBounds(const CItem* item, TRect* out) {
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

// The gardener's cell (column, row), (-1, -1) without a gardener.
void GardenerCell(const CGameWindowState& state, int32_t* x, int32_t* y) {
    *x = *y = -1;
    CGardenerLink* link = CGardenerLink::Get();
    if (!link || !state.gardener) return;
    const TVec2 at = link->GetPosition(state.gardener);
    *x = int32_t(at.x / 20.0f);
    *y = int32_t(at.y / 20.0f);
}

}  // namespace

CGameWindow::DrawPlace CGameWindow::DrawPlaceOf(const CItem* item, int32_t column, int32_t row) {
    if (item && StandsInRowPass(item)) return DrawPlace{row, 0, column, 0};
    if (item && DrawnAfterRowPeople(item)) return DrawPlace{row, 1, column, 0};
    return DrawPlace{-1, 0, column, 0};
}

int32_t CGameWindow::CoverRow(const CItem* self, const TRect& picture, const DrawPlace& own, int32_t column,
                              int32_t row) {
    int32_t cover = -1;
    // Buildings stand on their top left cell and rise above it.
    for (int32_t y = row; y <= row + 2 * kPictureReach; ++y)
        for (int32_t x = column - 2 * kPictureReach; x <= column + kPictureReach; ++x) {
            if (!garden::IsInGrid(x, y)) continue;
            const CItem* item = grid.GetCell(x, y)->GetItem(0);
            if (!item || item == self || !IsBuilding(item) || IsRoad(item) || !item->sprite) continue;
            if (DrawPlaceOf(item, x, y) > own && TRect::Overlaps(ItemBounds(item), picture)) cover = std::max(cover, y);
        }
    // Trees stand on their block's top left cell, their pictures reaching
    // some rows up and cells aside.
    for (int32_t y = row; y <= row + kTreeRise; ++y)
        for (int32_t x = column - kTreeSide; x <= column + kTreeSide; ++x) {
            if (!garden::IsInGrid(x, y)) continue;
            const CItem* tree = grid.GetCell(x, y)->GetPlant();
            if (!tree || tree == self || !IsTree(tree) || !tree->sprite) continue;
            if (DrawPlaceOf(tree, x, y) > own && TRect::Overlaps(ItemBounds(tree), picture)) cover = std::max(cover, y);
        }
    return cover;
}

int32_t CGameWindow::BalloonCoverRow(const CItem* plant, int32_t column, int32_t row) {
    TRect balloons;
    if (!BalloonBounds(plant, &balloons)) return -1;
    return CoverRow(plant, balloons, DrawPlace{row, 0, column, 1}, column, row);
}

CGameWindow::DrawPlace CGameWindow::BalloonPlace(const CItem* plant, int32_t column, int32_t row) {
    const int32_t cover = BalloonCoverRow(plant, column, row);
    if (cover >= 0) return DrawPlace{cover, kBalloonPass, column, 1};
    // A tree's balloons come after what its row lifts over its picture.
    return IsTree(plant) ? DrawPlace{row, kBalloonPass, column, 1} : DrawPlace{row, 0, column, 1};
}

int32_t CGameWindow::LyingCoverRow(const CItem* item, int32_t column, int32_t row) {
    if (!item || !item->sprite || (item->classCode != CItem::kTool && item->classCode != CItem::kLitter)) return -1;
    TRect picture = ItemBounds(item);
    // Litter is found by its balloon as much as by the piece.
    if (item->classCode == CItem::kLitter)
        if (Quel::AnimatedSprite* balloon = static_cast<const CItemGarbage*>(item)->balloon;
            balloon && balloon->IsVisible())
            picture.Union(picture, balloon->GetBounds(nullptr));
    return CoverRow(item, picture, DrawPlaceOf(item, column, row), column, row);
}

CGameWindow::DrawPlace CGameWindow::LyingPlace(const CItem* item, int32_t column, int32_t row) {
    const int32_t cover = LyingCoverRow(item, column, row);
    return cover < 0 ? DrawPlaceOf(item, column, row) : DrawPlace{cover, 2, column, 0};
}

CGameWindow::DrawPlace CGameWindow::LitterBalloonPlace(const CItem* litter, int32_t column, int32_t row) {
    const int32_t cover = LyingCoverRow(litter, column, row);
    return cover < 0 ? DrawPlace{row, 1, column, 0} : DrawPlace{cover, 2, column, 0};
}

TRect CGameWindow::ItemBounds(const CItem* item) {
    if (!item || !item->sprite) return TRect(1, 1, 0, 0);  // covers nothing
    return item->sprite->GetBounds(nullptr);
}

CMapCell* CGameWindow::TreeTrunkAt(int32_t wx, int32_t wy) {
    // The answer just looked up (or kept) for this point says where on the
    // tree it is.
    CMapCell* tree = TreePictureAt(wx, wy);
    return tree && pointer.trunkLook.onTrunk ? tree : nullptr;
}

CMapCell* CGameWindow::TreePictureAt(int32_t wx, int32_t wy) {
    const int32_t x = wx / garden::kCellPixels, y = wy / garden::kCellPixels;
    if (wx < 0 || wy < 0 || !garden::IsInGrid(x, y)) return nullptr;
    PointerInput::TrunkLook& last = pointer.trunkLook;
    const int32_t now = clock.gameClock;
    if (last.valid && last.x == wx && last.y == wy && now >= last.time && now - last.time < PointerInput::kTrunkLookMs)
        return last.tree;
    last = PointerInput::TrunkLook{true, wx, wy, now, nullptr, false};
    last.tree = FindFrontTree(wx, wy, &last.onTrunk);
    return last.tree;
}

CMapCell* CGameWindow::FindFrontTree(int32_t wx, int32_t wy, bool* onTrunk) {
    *onTrunk = false;
    const int32_t x = wx / garden::kCellPixels, y = wy / garden::kCellPixels;
    // A tree's picture stands on the centre of its block, reaches some five
    // cells to either side and rises up to eleven rows above the block. The
    // lowest block is drawn last, in front, and in a row the right one.
    for (int32_t row = y + kTreeRise; row >= y - 3; --row)
        for (int32_t column = x + kTreeSide - 1; column >= x - kTreeSide; --column) {
            if (!garden::IsInGrid(column, row)) continue;
            CMapCell* cell = grid.GetCell(column, row);
            auto* tree = dynamic_cast<CItemPlant*>(cell->GetPlant());
            if (!tree || !tree->IsTree() || !tree->sprite) continue;
            const TRect b = tree->sprite->GetBounds(nullptr);
            if (wx < b.left || wx >= b.right || wy < b.top || wy >= b.bottom || !tree->sprite->IsOpaqueAt(wx, wy))
                continue;
            // The front picture at the point: its trunk, or its crown over
            // whatever trunk stands behind it.
            *onTrunk = wy > int32_t(tree->sprite->GetPosition().y) - tree->TrunkHeight();
            return cell;
        }
    return nullptr;
}

void CGameWindow::TrackPointedTrunk() {
    const TPoint at{pointer.event[0], pointer.event[1]};
    const TVec2 world = ScreenToWorld(TVec2(float(at.x), float(at.y)));
    pointer.trunkCell = IsHudWidgetAt(at) ? nullptr : TreeTrunkAt(int32_t(world.x), int32_t(world.y));
}

void CGameWindow::TrackPointedBalloon() {
    const TPoint at{pointer.event[0], pointer.event[1]};
    const TVec2 world = ScreenToWorld(TVec2(float(at.x), float(at.y)));
    pointer.pointedBalloon = IsHudWidgetAt(at) ? nullptr : PointedBalloonAt(int32_t(world.x), int32_t(world.y));
}

void CGameWindow::UpdateSeeThroughSpot() {
    const TPoint at{pointer.event[0], pointer.event[1]};
    const int32_t reach = PointerInput::kSeeThroughReach;
    pointer.seeThroughSpot = TRect(at.x - reach, at.y - reach, at.x + reach, at.y + reach);
    pointer.seeThroughSpotShown = !IsHudWidgetAt(at);
    pointer.aimedTree = nullptr;
    if (!pointer.seeThroughSpotShown) return;
    // The tree the held tool aims at (its cell selected, whether or not the
    // tool's hover mark shows there: a tree already being watered, a tool
    // with nothing to do on it), else the tree whose trunk the pointer is
    // on where it stands in front of open lawn or a tree's block. A trunk
    // in front of something else, the tool's aim or the cell under the
    // pointer, lets that show through.
    const TVec2 world = ScreenToWorld(TVec2(float(at.x), float(at.y)));
    const int32_t wx = int32_t(world.x), wy = int32_t(world.y);
    auto treeIn = [](const CMapCell* cell) -> const CItem* {
        if (!cell) return nullptr;
        const CItem* item = cell->GetItem(0);
        if (!item || item->classCode != CItem::kPlant) item = cell->GetPlant();
        return item && IsTree(item) ? item : nullptr;
    };
    const CItem* aimed = treeIn(grid.selectedCell);
    const int32_t cx = wx / garden::kCellPixels, cy = wy / garden::kCellPixels;
    auto open = [](const CMapCell* cell) {
        return !cell || cell->occClass == CMapCell::kEmpty || cell->occCategory == CItemPlant::kTree;
    };
    if (!aimed && wx >= 0 && wy >= 0 && garden::IsInGrid(cx, cy) && open(grid.GetCell(cx, cy)) &&
        open(grid.selectedCell))
        aimed = treeIn(pointer.trunkCell);
    if (!aimed || !aimed->sprite) return;
    pointer.aimedTree = aimed->sprite;
    // Pointing at that tree, nothing behind it matters: it shows plainly
    // with its balloon.
    const TRect b = aimed->sprite->GetBounds(nullptr);
    if (world.x >= float(b.left) && world.x <= float(b.right) && world.y >= float(b.top) && world.y <= float(b.bottom))
        pointer.seeThroughSpotShown = false;
}

void CGameWindow::TrackGardenerCover() {
    const int32_t now = clock.gameClock;
    if (cover.lookValid && cover.looked == cover.drawnOver && now >= cover.lookTime &&
        now - cover.lookTime < GardenerCover::kLookMs)
        return;
    cover.looked = cover.drawnOver;
    cover.lookTime = now;
    cover.lookValid = true;
    cover.hiding.clear();
    CGardenerLink* link = CGardenerLink::Get();
    if (!link || !gardener || cover.looked.empty()) return;
    const TRect him = link->GetPictureBounds(gardener);
    if (him.right <= him.left || him.bottom <= him.top) return;
    // Three points down the middle of his picture: head, body and legs. A
    // picture that is its own (not the clear space round it) at one of them
    // hides him.
    const int32_t x = (him.left + him.right) / 2;
    for (CMapCell* cell : cover.looked) {
        CItem* item = cell->GetItem(0);
        if (!StandsTall(item)) continue;
        for (int32_t quarter = 1; quarter <= 3; ++quarter)
            if (item->sprite->IsOpaqueAt(x, him.top + (him.bottom - him.top) * quarter / 4)) {
                cover.hiding.push_back(cell);
                break;
            }
    }
}

void CGameWindow::UpdateGardenerSpot() {
    cover.gardenerDrawn = false;
    cover.drawnOver.clear();
    cover.hidingSprites.clear();
    CGardenerLink* link = CGardenerLink::Get();
    cover.picture = link && gardener ? link->GetPictureBounds(gardener) : TRect();
    const TRect& him = cover.picture;
    if (him.right <= him.left || him.bottom <= him.top) return;
    for (CMapCell* cell : cover.hiding)
        if (const CItem* item = cell->GetItem(0); StandsTall(item)) {
            cover.hidingSprites.push_back(item->sprite);
            // A squirrel or an orchid on the crown turns faint with it:
            // drawn plainly, it would float over the faint crown.
            if (item->classCode == CItem::kPlant)
                static_cast<const CItemPlant*>(item)->AddSpritesDrawnOver(&cover.hidingSprites);
        }
    if (cover.hidingSprites.empty()) return;
    // The spot's core (its inner 60 %) holds his whole height.
    const TVec2 camera = view.camera ? *view.camera : TVec2(400.0f, 300.0f);
    const TVec2 centre =
        Quel::WorldToScreen(TVec2(float(him.left + him.right) * 0.5f, float(him.top + him.bottom) * 0.5f), camera);
    const int32_t reach = (him.bottom - him.top) * 5 / 6 + 2;
    const int32_t cx = int32_t(centre.x), cy = int32_t(centre.y);
    cover.spot = TRect(cx - reach, cy - reach, cx + reach, cy + reach);
}

void CGameWindow::NoteDrawnOverGardener(CMapCell* cell) {
    if (!cover.gardenerDrawn || !cell) return;
    const CItem* item = cell->GetItem(0);
    if (!StandsTall(item)) return;
    const TRect b = item->sprite->GetBounds(nullptr);
    const TRect& him = cover.picture;
    if (b.left < him.right && him.left < b.right && b.top < him.bottom && him.top < b.bottom)
        cover.drawnOver.push_back(cell);
}

void CGameWindow::Draw() {
    if (mCleared) return;
    UpdateSeeThroughSpot();
    UpdateGardenerSpot();
    TRenderer* renderer = TRenderer::Get();
    const bool in2d = renderer && renderer->Begin2d();
    for (Quel::Sprite* tile : mGrassTiles)
        if (tile) tile->Draw();
    for (CItem* item : grid.items) item->Draw();

    CHudLink* hud = CHudLink::Get();
    CVisitorLink* visitors = CVisitorLink::Get();
    CGardenerLink* gardenerLink = CGardenerLink::Get();
    CItem* moving = CHand::Get().item;
    BeginTooltipPass();
    int32_t gx = -1, gy = -1;
    GardenerCell(*this, &gx, &gy);

    // A cell waiting for the gardener keeps waiting into the next row: the
    // gardener on the lower row of a tree's block walks behind that tree.
    CMapCell* deferred = nullptr;
    // What a tree or building drawn later would cover waits for that one's
    // row and is drawn after the row's buildings, in the order of the draw
    // places: a plant's balloons (also under litter or a tool lying on the
    // plant), and a tool or litter lying in the garden, which the player
    // must find to pick it up, with litter's balloon.
    struct Covered {
        DrawPlace place;
        CMapCell* cell;  // the tool's or litter's cell; null for balloons
        CItem* item;
        bool lifted = false;  // balloons over what covers their plant
        // A building's own balloon (a broken road's, a dirty statue's or
        // fountain's) drawn over what covers it; null for the others.
        Quel::AnimatedSprite* balloon = nullptr;
    };
    std::vector<Covered> covered;
    int32_t passRow = 0;  // the row the pass draws
    auto balloons = [&](CItem* item, int32_t x, int32_t y) {
        if (item && item->classCode != CItem::kPlant) item = grid.GetCell(x, y)->GetPlant();
        if (!item) return;
        // Balloons drawn after the pictures the row lifts over a crown: those
        // of a plant a later tree or building covers, and a tree's own, which
        // a tool or litter lying behind its crown would hide.
        // (A cell drawn late, after the gardener, is drawn in a later row.)
        const int32_t cover = BalloonCoverRow(item, x, y);
        if (cover >= 0)
            covered.push_back(Covered{DrawPlace{std::max(cover, passRow), kBalloonPass, x, 1}, nullptr, item, true});
        else if (IsTree(item))
            covered.push_back(Covered{DrawPlace{std::max(y, passRow), kBalloonPass, x, 1}, nullptr, item, false});
        else
            DrawBalloons(item);
    };
    auto drawCell = [&](CMapCell* cell) {
        CItem* item = cell->GetItem(0);
        NoteDrawnOverGardener(cell);
        if (const int32_t row = LyingCoverRow(item, cell->column, cell->row); row >= 0) {
            // The plant it lies on stays in its place.
            CItem* lower = cell->GetItem(1);
            if (lower && lower != item && lower->classCode == CItem::kPlant) lower->Draw();
            covered.push_back(Covered{DrawPlace{row, 2, cell->column, 0}, cell, item});
        } else {
            DrawCellItems(cell);
        }
        balloons(item, cell->column, cell->row);
    };
    auto coveredCell = [&](const CMapCell* cell) {
        return std::any_of(covered.begin(), covered.end(), [cell](const Covered& c) { return c.cell == cell; });
    };
    std::vector<const Covered*> due;
    for (int32_t y = 2; y < garden::kGridSize; ++y) {
        passRow = y;
        for (int32_t x = 0; x < garden::kGridSize; ++x) {
            CMapCell* cell = grid.GetCell(x, y);
            if (cell->marker && cell->reservations >= 0 && !cell->reserved) cell->DeleteMarker();
            if (cell->marker) cell->marker->Draw();
            CItem* item = cell->GetItem(0);
            if (!item) continue;
            if (!StandsInRowPass(item)) {
                balloons(item, x, y);
                continue;
            }
            if (IsDrawnAfterGardener(x, y) || (x == gx && y == gy && IsUndraggedTool(item))) {
                deferred = cell;
                continue;
            }
            if (item != moving && (IsUndraggedTool(item) || item->classCode == CItem::kLitter ||
                                   (IsBuilding(item) && !IsFixed(item)) || IsTree(item))) {
                HighlightItem(item, y, x);
                UpdateItemTooltip(item);
            }
            drawCell(cell);
        }
        if (gy == y) {
            if (gardenerLink && gardener) gardenerLink->UpdatePlayer(gardener);
            cover.gardenerDrawn = true;
            if (deferred && deferred->column > 0 && deferred->row > 0) {
                if (CItem* item = deferred->GetItem(0)) HighlightItem(item, deferred->row, deferred->column);
                drawCell(deferred);
            }
        }
        if (visitors) visitors->DrawVisitorsOnRow(y);
        for (int32_t x = 0; x < garden::kGridSize; ++x) {
            CItem* item = grid.GetCell(x, y)->GetItem(0);
            if (!item) continue;
            if (item != moving && IsBuilding(item) && !IsFixed(item) && !IsRoad(item)) HighlightItem(item, y, x);
            if (DrawnAfterRowPeople(item)) {
                NoteDrawnOverGardener(grid.GetCell(x, y));
                item->Draw();
            } else if (Quel::AnimatedSprite* balloon = BuildingBalloon(item, grid.GetCell(x, y))) {
                // A tree or building drawn later whose picture reaches over
                // the balloon would hide what the player must mend or clean.
                const int32_t cover = CoverRow(item, balloon->GetBounds(nullptr), DrawPlace{y, 1, x, 1}, x, y);
                if (cover >= 0)
                    covered.push_back(Covered{DrawPlace{cover, kBalloonPass, x, 1}, nullptr, item, true, balloon});
                else
                    balloon->Draw();
            } else if (item->classCode == CItem::kLitter && !coveredCell(grid.GetCell(x, y))) {
                DrawIfVisible(static_cast<CItemGarbage*>(item)->balloon);
            }
        }
        due.clear();
        for (const Covered& c : covered)
            if (c.place.row == y) due.push_back(&c);
        std::stable_sort(due.begin(), due.end(),
                         [](const Covered* a, const Covered* b) { return a->place < b->place; });
        for (const Covered* c : due) {
            if (c->balloon) {
                pointer.liftedBalloonsDrawn = true;
                DrawIfVisible(c->balloon);
                pointer.liftedBalloonsDrawn = false;
                continue;
            }
            if (!c->cell) {
                // Over the crown or building that covers the plant they do
                // not give way to the pointer: they would uncover only
                // that, and vanish as the player reaches for them. A tree's
                // own give way with the tree.
                pointer.liftedBalloonsDrawn = c->lifted;
                DrawBalloons(c->item);
                pointer.liftedBalloonsDrawn = false;
                continue;
            }
            // The gardener may have picked it up since its own row.
            if (c->cell->GetItem(0) != c->item) continue;
            c->item->Draw();
            if (c->item->classCode == CItem::kLitter) DrawIfVisible(static_cast<CItemGarbage*>(c->item)->balloon);
        }
    }

    for (Quel::Sprite* piece : mWallTiles)
        if (piece) piece->Draw();
    // The held item follows the pointer over the garden only: over the
    // shop or another HUD widget it is not shown where the garden last saw
    // the pointer.
    const bool heldShown = HeldItemShown();
    if (hud && heldShown) {
        const CHandItem hand = hud->GetHandItem();
        if (hand.sprite && hand.feedback) {
            hand.feedback->Draw();
            hand.sprite->Draw();
        }
    }
    CLakeManager::Instance()->Draw(heldShown);
    DrawGroundTools();
    EndTooltipPass();
    if (birds.flying && birds.bird)
        if (CAnimalLink* animals = CAnimalLink::Get()) animals->Draw(birds.bird);
    if (hud) hud->Draw();
    if (in2d) renderer->End2d();
}

void CGameWindow::DrawCellItems(CMapCell* cell) {
    CItem* lower = cell->GetItem(1);
    CItem* upper = cell->GetItem(2);
    // A plant (high grass too) shows under litter or a tool lying on it.
    if (lower && upper && lower->classCode == CItem::kPlant) {
        lower->Draw();
        upper->Draw();
    } else if (CItem* top = cell->GetItem(0)) {
        top->Draw();
    }
}

bool CGameWindow::IsDrawnAfterGardener(int32_t column, int32_t row) {
    CGardenerStateLink* link = CGardenerStateLink::Get();
    if (!link || !gardener) return false;
    int32_t gx = -1, gy = -1;
    GardenerCell(*this, &gx, &gy);
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    if (queue->state && queue->state == link->GetState(EGardenerState::kChooseDigDrop)) {
        const CActionRecord* record = queue->currentRecord;
        const CMapCell* cell = grid.GetCell(column, row);
        if (!record || record->targetDesc.category != CItemPlant::kTree || cell->occClass != CMapCell::kHole ||
            record->cell != cell)
            return false;
        return gx >= column && gx <= column + 1 && gy >= row && gy <= row + 1;
    }
    for (int32_t x = column; x <= column + 1; ++x)
        for (int32_t y = row; y <= row + 1; ++y)
            if (garden::IsInGrid(x, y) && grid.GetCell(x, y)->occCategory == CItemPlant::kTree && gx == x && gy == y)
                return true;
    return false;
}

void CGameWindow::PickItemUnderPointer() {
    CItem* moving = CHand::Get().item;
    if (grid.draggedItem && garden::IsInGrid(grid.draggedCellX, grid.draggedCellY))
        HighlightItem(grid.draggedItem, grid.draggedCellY, grid.draggedCellX);
    // Only tools and the player's buildings can be picked in the modes.
    for (int32_t y = 2; y < garden::kGridSize && !grid.draggedItem; ++y)
        for (int32_t x = 0; x < garden::kGridSize && !grid.draggedItem; ++x) {
            CItem* item = grid.GetCell(x, y)->GetItem(0);
            if (item && item != moving &&
                (IsUndraggedTool(item) || (IsBuilding(item) && !IsFixed(item) && !IsRoad(item))))
                HighlightItem(item, y, x);
        }
}

bool CGameWindow::IsTintedRed(const CItem* item) { return item->sprite && SameColour(item->sprite->GetColor(), kRed); }

bool CGameWindow::IsNearTreeTrunk(int32_t row, int32_t column, int32_t pointerRow, int32_t pointerColumn) {
    return (pointerRow == row || pointerRow == row + 1) && pointerColumn >= column - 2 && pointerColumn <= column + 3;
}

void CGameWindow::DrawGroundTools() {
    for (CItem* item : grid.groundTools) {
        auto* tool = static_cast<CItemTool*>(item);
        if (tool->dragged && tool->sprite) {
            const TVec2 at = tool->sprite->GetPosition();
            const int32_t x = int32_t(at.x / 20.0f), y = int32_t(at.y / 20.0f);
            HighlightItem(tool, y, x);
            UpdateItemTooltip(tool);
            tool->Draw();
        }
        tool->DrawSparkles();
    }
}

void CGameWindow::HighlightItem(CItem* item, int32_t row, int32_t column) {
    if (!item || !item->sprite) return;
    const bool modes = pointer.dragMode || pointer.deleteMode;
    const TRect bounds = item->sprite->GetBounds(nullptr);
    const TRect& p = pointer.worldRect;
    const bool inside =
        p.left >= bounds.left && p.left <= bounds.right && p.top >= bounds.top && p.top <= bounds.bottom;
    const CMapCell* cell = garden::IsInGrid(column, row) ? grid.GetCell(column, row) : nullptr;
    const bool reserved = cell && cell->reserved;
    auto* building = dynamic_cast<CItemBuild*>(item);
    const bool benchTaken = IsBench(item) && building && building->occupied;
    const bool busy = commands::InUseRefusal(item, cell) != nullptr;
    const bool marked = item->ghostSprite && item->ghostSprite->IsHighlighted();

    if (IsTree(item)) {
        // Where the pointer is now, as the main loop last saw it. The
        // garden's own pointer point stops where the garden last had the
        // pointer: over a HUD widget, or after a window over the garden
        // closed under a resting pointer, it would keep the crown hovered
        // (and every tree faint) with the pointer far from any tree.
        const TPoint screen{pointer.event[0], pointer.event[1]};
        const TVec2 world = ScreenToWorld(TVec2(float(screen.x), float(screen.y)));
        const int32_t wx = int32_t(world.x), wy = int32_t(world.y);
        const bool overCrown = wx >= bounds.left && wx <= bounds.right && wy >= bounds.top && wy <= bounds.bottom &&
                               !IsHudWidgetAt(screen);
        const int32_t px = int32_t(world.x / 20.0f), py = int32_t(world.y / 20.0f);
        const bool dead = static_cast<CItemPlant*>(item)->dead;
        const bool nearTrunk = IsNearTreeTrunk(row, column, py, px);
        if (overCrown && !nearTrunk && !dead && !pointer.treeCrownHovered)
            pointer.treeCrownHovered = true;
        else if (pointer.treeCrownHovered && (!overCrown || nearTrunk || dead))
            pointer.treeCrownHovered = false;
    }

    if (!grid.draggedItem) {
        if (!((inside && modes) || (marked && !modes))) return;
        if (!CHand::Get().IsEmpty()) return;
        const bool pickable = IsTool(item) || (item->classCode == CItem::kLitter && !modes) ||
                              (IsBuilding(item) && !IsFixed(item) && !IsRoad(item));
        if (!pickable) return;
        grid.draggedItem = item;
        grid.draggedCellX = column;
        grid.draggedCellY = row;
        if (IsTool(item)) {
            grid.draggedToolPicked = true;
            MarkDraggedTool();
        }
        if (!busy)
            Tint(item, kWhite);
        else if (modes)
            Tint(item, kRed);
        return;
    }
    if (grid.draggedItem != item) return;
    if (marked && reserved && IsRed(item)) {
        Tint(item, kWhite);
        return;
    }
    if (IsBench(item) && !benchTaken && IsRed(item)) {
        Tint(item, kWhite);
        if (item->areaSprite) item->areaSprite->SetAnimation("PositiveDrag");
        return;
    }
    if (IsBench(item) && benchTaken && IsWhite(item)) {
        Tint(item, kRed);
        if (item->areaSprite) item->areaSprite->SetAnimation("NegativeDrag");
        return;
    }
    if (IsStore(item) && StoreSelling(item) && IsWhite(item)) {
        Tint(item, kRed);
        if (item->areaSprite) item->areaSprite->SetAnimation("NegativeDrag");
        return;
    }
    if (IsStore(item) && !reserved && !(building && building->inUse) && !StoreSelling(item) && IsRed(item)) {
        Tint(item, kWhite);
        if (item->areaSprite) item->areaSprite->SetAnimation("PositiveDrag");
        return;
    }
    const bool released = (!reserved && IsRed(item) && !busy) || (!TRect::Overlaps(p, bounds) && modes) ||
                          (item->ghostSprite && !marked && !modes);
    if (released) {
        ReleaseDraggedItem();
        Tint(item, kWhite);
    }
}
