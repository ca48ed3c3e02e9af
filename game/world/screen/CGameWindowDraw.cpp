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
#include "game/world/aim/DrawOrder.h"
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

// The gardener's cell (column, row), (-1, -1) without a gardener.
void GardenerCell(const CGameWindowState& state, int32_t* x, int32_t* y) {
    *x = *y = -1;
    CGardenerLink* link = CGardenerLink::Get();
    if (!link || !state.gardener) return;
    const TVec2 at = link->GetPosition(state.gardener);
    *x = int32_t(at.x / 20.0f);
    *y = int32_t(at.y / 20.0f);
}

// A cell's items as the row pass draws them.
void DrawCellItems(CMapCell* cell) {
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

// Whether the cell waits to be drawn after the garden.gardener: he stands in a
// tree's block (or at the hole of the tree he asks about), whose picture
// is in front of him.
bool IsDrawnAfterGardener(CGameWindowState& garden, int32_t column, int32_t row) {
    CGardenerStateLink* link = CGardenerStateLink::Get();
    if (!link || !garden.gardener) return false;
    int32_t gx = -1, gy = -1;
    GardenerCell(garden, &gx, &gy);
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    if (queue->state && queue->state == link->GetState(EGardenerState::kChooseDigDrop)) {
        const CActionRecord* record = queue->currentRecord;
        const CMapCell* cell = garden.grid.GetCell(column, row);
        if (!record || record->targetDesc.category != CItemPlant::kTree || cell->occClass != CMapCell::kHole ||
            record->cell != cell)
            return false;
        return gx >= column && gx <= column + 1 && gy >= row && gy <= row + 1;
    }
    for (int32_t x = column; x <= column + 1; ++x)
        for (int32_t y = row; y <= row + 1; ++y)
            if (garden::IsInGrid(x, y) && garden.grid.GetCell(x, y)->occCategory == CItemPlant::kTree && gx == x &&
                gy == y)
                return true;
    return false;
}

}  // namespace

TRect CGameWindow::ItemBounds(const CItem* item) {
    if (!item || !item->sprite) return TRect(1, 1, 0, 0);  // covers nothing
    return item->sprite->GetBounds(nullptr);
}

void GardenerCover::Track(const CGameWindowState& garden) {
    const int32_t now = garden.clock.gameClock;
    if (lookValid && looked == drawnOver && now >= lookTime && now - lookTime < kLookMs) return;
    looked = drawnOver;
    lookTime = now;
    lookValid = true;
    hiding.clear();
    CGardenerLink* link = CGardenerLink::Get();
    if (!link || !garden.gardener || looked.empty()) return;
    const TRect him = link->GetPictureBounds(garden.gardener);
    if (him.right <= him.left || him.bottom <= him.top) return;
    // Three points down the middle of his picture: head, body and legs. A
    // picture that is its own (not the clear space round it) at one of them
    // hides him.
    const int32_t x = (him.left + him.right) / 2;
    for (CMapCell* cell : looked) {
        CItem* item = cell->GetItem(0);
        if (!StandsTall(item)) continue;
        for (int32_t quarter = 1; quarter <= 3; ++quarter)
            if (item->sprite->IsOpaqueAt(x, him.top + (him.bottom - him.top) * quarter / 4)) {
                hiding.push_back(cell);
                break;
            }
    }
}

void GardenerCover::PlaceSpot(const CGameWindowState& garden) {
    gardenerDrawn = false;
    drawnOver.clear();
    hidingSprites.clear();
    CGardenerLink* link = CGardenerLink::Get();
    picture = link && garden.gardener ? link->GetPictureBounds(garden.gardener) : TRect();
    const TRect& him = picture;
    if (him.right <= him.left || him.bottom <= him.top) return;
    for (CMapCell* cell : hiding)
        if (const CItem* item = cell->GetItem(0); StandsTall(item)) {
            hidingSprites.push_back(item->sprite);
            // A squirrel or an orchid on the crown turns faint with it:
            // drawn plainly, it would float over the faint crown.
            if (item->classCode == CItem::kPlant)
                static_cast<const CItemPlant*>(item)->AddSpritesDrawnOver(&hidingSprites);
        }
    if (hidingSprites.empty()) return;
    // The spot's core (its inner 60 %) holds his whole height.
    const TVec2 camera = garden.view.camera ? *garden.view.camera : TVec2(400.0f, 300.0f);
    const TVec2 centre =
        Quel::WorldToScreen(TVec2(float(him.left + him.right) * 0.5f, float(him.top + him.bottom) * 0.5f), camera);
    const int32_t reach = (him.bottom - him.top) * 5 / 6 + 2;
    const int32_t cx = int32_t(centre.x), cy = int32_t(centre.y);
    spot = TRect(cx - reach, cy - reach, cx + reach, cy + reach);
}

void GardenerCover::NoteDrawnOver(CMapCell* cell) {
    if (!gardenerDrawn || !cell) return;
    const CItem* item = cell->GetItem(0);
    if (!StandsTall(item)) return;
    const TRect b = item->sprite->GetBounds(nullptr);
    const TRect& him = picture;
    if (b.left < him.right && him.left < b.right && b.top < him.bottom && him.top < b.bottom) drawnOver.push_back(cell);
}

void CGameWindow::Draw() {
    if (mCleared) return;
    aim.PlaceSeeThroughSpot();
    DrawOrder order(*this);
    cover.PlaceSpot(*this);
    TRenderer* renderer = TRenderer::Get();
    const bool in2d = renderer && renderer->Begin2d();
    for (Quel::Sprite* tile : mGrassTiles)
        if (tile) tile->Draw();
    // The ground: the beds' soil under their grown plants, then the holes,
    // sown holes and young plants.
    bed.Survey(grid);
    bed.DrawSoil();
    for (CItem* item : grid.items) bed.DrawGround(item);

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
        DrawOrder::Place place;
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
        const int32_t cover = order.BalloonCoverRow(item, x, y);
        if (cover >= 0)
            covered.push_back(Covered{DrawOrder::Place{std::max(cover, passRow), DrawOrder::kBalloonPass, x, 1},
                                      nullptr, item, true});
        else if (IsTree(item))
            covered.push_back(
                Covered{DrawOrder::Place{std::max(y, passRow), DrawOrder::kBalloonPass, x, 1}, nullptr, item, false});
        else
            DrawBalloons(item);
    };
    auto drawCell = [&](CMapCell* cell) {
        CItem* item = cell->GetItem(0);
        cover.NoteDrawnOver(cell);
        if (const int32_t row = order.LyingCoverRow(item, cell->column, cell->row); row >= 0) {
            // The plant it lies on stays in its place.
            CItem* lower = cell->GetItem(1);
            if (lower && lower != item && lower->classCode == CItem::kPlant) lower->Draw();
            covered.push_back(Covered{DrawOrder::Place{row, 2, cell->column, 0}, cell, item});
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
            if (!DrawOrder::StandsInRowPass(item)) {
                balloons(item, x, y);
                continue;
            }
            if (IsDrawnAfterGardener(*this, x, y) || (x == gx && y == gy && IsUndraggedTool(item))) {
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
            if (DrawOrder::DrawnAfterRowPeople(item)) {
                cover.NoteDrawnOver(grid.GetCell(x, y));
                item->Draw();
            } else if (Quel::AnimatedSprite* balloon = BuildingBalloon(item, grid.GetCell(x, y))) {
                // A tree or building drawn later whose picture reaches over
                // the balloon would hide what the player must mend or clean.
                const int32_t cover =
                    order.CoverRow(item, balloon->GetBounds(nullptr), DrawOrder::Place{y, 1, x, 1}, x, y);
                if (cover >= 0)
                    covered.push_back(
                        Covered{DrawOrder::Place{cover, DrawOrder::kBalloonPass, x, 1}, nullptr, item, true, balloon});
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
