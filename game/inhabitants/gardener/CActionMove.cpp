// CActionMove: walking the gardener to his work, in straight legs and A*
// detours round buildings, with the dust and leaf effects on the way.
#include "engine/foundation/TLog.h"
#include "engine/media/TLuaParticleSystem.h"
#include "game/inhabitants/gardener/CPlayer.h"
#include "game/inhabitants/gardener/GardenerCommon.h"
#include "game/inhabitants/gardener/GardenerStates.h"
#include "game/shell/QuelAStar.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/links/CMarkerLink.h"
#include "game/world/links/CMessageLink.h"
#include "game/world/screen/CGameWindowState.h"

using namespace gardener;

namespace {

// The cell that the footprint mode selects around cell (x, y); the garden's
// selected cell is left as it was.
CMapCell* SnapCell(int32_t x, int32_t y, int32_t mode) {
    CGameWindowState* garden = CGameWindowState::Instance();
    if (!garden || !garden::IsInGrid(x, y)) return nullptr;
    return garden->grid.PeekCell(TVec2(float(x), float(y)), mode);
}

bool IsValidWaypoint(const CMovePath& path, int32_t index) {
    return index >= 0 && index < int32_t(path.waypoints.size());
}

// The words for what now stands on cell (x, y): the plant's own name, a
// tool's or a building's, else "Something".
TString NameOfWhatStands(int32_t x, int32_t y) {
    CGameWindowState* garden = CGameWindowState::Instance();
    if (!garden || !garden::IsInGrid(x, y)) return KindName(-1, -1, -1, "GoalTakenThing");
    const CMapCell* cell = garden->grid.GetCell(x, y);
    const CItem* item = TopItem(cell);
    // A tree stands in the top-left cell of its tile.
    if (!item) item = TopItem(garden->grid.GetCell(garden::TileAnchor(x), garden::TileAnchor(y)));
    if (const auto* plant = dynamic_cast<const CItemPlant*>(item)) {
        const TString label = plant->NameLabel();
        if (label.Length() > 0) return garden->GetLocalizedText(label);
    }
    if (item) return KindName(item->classCode, item->category, item->id, "GoalTakenThing");
    return KindName(cell->occClass, cell->occCategory, cell->occId, "GoalTakenThing");
}

// The walk stopped short of an order's work point: something was put or
// grew there on the way. The world controller has already given back what
// the order held; the order is called off with the reason, naming what
// stands there.
void TellGoalTaken(const CActionRecord& record) {
    const int32_t x = int32_t(record.workPos.x) / garden::kCellPixels;
    const int32_t y = int32_t(record.workPos.y) / garden::kCellPixels;
    const TString what = NameOfWhatStands(x, y);
    Log("Walk: the work point (%d, %d) of order %d is taken by %s on the way; the order is called off", x, y,
        record.code, what.CStr());
    if (record.code != kActionWalk) CMessageLink::WarnOrder("GoalTaken", what);
}

}  // namespace

CActionMove::~CActionMove() { delete effect; }

void CActionMove::Enter(CGardenerBase* gardener, CMapCell* cell) {
    player = AsPlayer(gardener);
    if (!player) return;
    player->position = player->GetSpritePosition();
    if (!effect) effect = new TLuaParticleSystem(nullptr);
    CActionRecord* record = Record();
    CPathManager* paths = CPathManager::Instance();
    CMovePath& path = player->path;
    // Digging up a tree: its tile opens to the gardener.
    if (record && cell && record->code == kActionDig && record->targetDesc.category == kTree)
        CPathManager::StampFootprint(cell->column, cell->row, cell, CPathManager::kGround, 0);
    if (path.idle || !IsValidWaypoint(path, path.current)) {
        start = player->GetSpritePosition();
    } else {
        const TVec2 current = path.waypoints[size_t(path.current)];
        start = garden::CellCentre(int32_t(current.x), int32_t(current.y));
    }
    const TVec2 workPoint = record ? record->workPos : start;
    const TVec2 none;
    if (path.blockedAhead && path.last >= 0) {
        // Past the blocked cells ahead, where the detour search will lead.
        const TVec2 exit = paths->FindExitFromBlockedRun(0, &path);
        destination = garden::CellCentre(int32_t(exit.x), int32_t(exit.y));
        CPathManager::ResetPath(&path);
        if (destination == workPoint) paths->detourPoint = none;
    } else if (paths->detourPoint != none) {
        destination = paths->detourPoint;
        CPathManager::ResetPath(&path);
        paths->detourPoint = none;
    } else {
        destination = workPoint;
    }
}

bool CActionMove::IsPickTargetInvalid(CPlayer* player, CMapCell* cell) {
    const CActionRecord* record = Record();
    const CItem* item = TopItem(cell);
    if (!record || !item || item->category != record->targetDesc.category) return true;
    const CItem* carried = Carried(player);
    return carried && carried->category != record->carriedDesc.category;
}

void CActionMove::UpdateEffect(CPlayer* walker) {
    const int32_t gx = int32_t(walker->stepTarget.x) / garden::kCellPixels;
    const int32_t gy = int32_t(walker->stepTarget.y) / garden::kCellPixels;
    CGameWindowState* garden = CGameWindowState::Instance();
    if (!garden || !garden::IsInGrid(gx, gy)) return;
    const CMapCell* g = garden->grid.GetCell(gx, gy);
    const CMapCell* s1 = SnapCell(gx, gy, GardenGrid::kSelectTile);
    const CMapCell* s2 = SnapCell(gx, gy, GardenGrid::kSelectTileBelow);
    const bool hole = s1 && s1->occClass == CMapCell::kHole;
    const CItem* s2Item = TopItem(s2);
    const bool grownBeside = s2Item && s2Item->stage == 5;
    const bool bush = g->occClass == CMapCell::kPlant && g->occCategory == kBush;
    auto start = [this](const char* script, int32_t kind) {
        if (effect) effect->Load(script);
        effectOn = true;
        effectKind = kind;
    };
    if (hole && effectKind != kDust) {
        start("fx/road.lua", kDust);
    } else if (!hole && bush && grownBeside && effectKind != kLeaves) {
        start("fx/bush.lua", kLeaves);
    } else if ((effectKind == kDust && !hole) || (effectKind == kLeaves && !grownBeside)) {
        effectOn = false;
        effectKind = kNoEffect;
    }
}

bool CActionMove::TakeSearchAnswer(CPlayer* walker) {
    CPathManager* paths = CPathManager::Instance();
    const Quel::AStarListener* listener = paths->listener;
    if (listener && listener->mStatus == Quel::AStarListener::kPending) {
        // The search goes on in steps: wait for its answer. A search that
        // no longer serves this request can never answer it: the walk
        // fails instead of waiting for ever.
        const bool served = paths->search && paths->search->GetCurrentRequest() == listener;
        if (served) paths->search->Update();
        if (served && listener->mStatus == Quel::AStarListener::kPending) return false;
    }
    CMovePath& path = walker->path;
    path = paths->workPath;
    const bool found = listener && listener->mStatus == Quel::AStarListener::kFound && paths->foundNodes &&
                       paths->foundNodes->size() >= 2;
    if (found) {
        path.status = 1;
    } else {
        PathFailure() = true;
        path.status = 2;
    }
    paths->ReleaseSearch();
    awaitingSearch = false;
    path.spareWord = 0;
    paths->ReleaseTurn(walker);
    return true;
}

bool CActionMove::Execute(CGardenerBase* gardener, CMapCell* cell) {
    CPlayer* walker = AsPlayer(gardener);
    if (!walker) return true;
    CPlayerActionManager* queue = Queue();
    CPathManager* paths = CPathManager::Instance();
    CMarkerLink* markers = CMarkerLink::Get();
    CMovePath& path = walker->path;
    queue->stopRequested = false;
    if (queue->walkMergedMarker) {
        // A new walking click moved the goal of this walk: the walk starts
        // again towards it.
        queue->walkMergedMarker = false;
        CActionRecord* record = Record();
        if (record && record->code == kActionWalk && !awaitingSearch) {
            record->workPos = CActionWait::WorkPoint(record->clickPos, record->approachMode, record->targetDesc.id);
            path.blockedAhead = false;
            paths->detourPoint = TVec2();
            CPathManager::ResetPath(&path);
            Enter(gardener, cell);
            walker->action = CPlayer::kStand;
        }
    }
    if (awaitingSearch) {
        TakeSearchAnswer(walker);
        return true;
    }
    CGameLogic* logic = CGameLogic::Instance();
    switch (path.status) {
        case 2: {
            if (logic->undoCurrentRequested || PathFailure()) {
                if (!PathFailure()) return true;  // the world's request comes first
                // No way leads to the work: every order is called off (each
                // was planned from where this one would leave him), he keeps
                // what he carries, and the player hears why.
                if (const CActionRecord* record = Record())
                    Log("Walk: no way leads to the work point of order %d; every order is called off", record->code);
                CMessageLink::WarnOrder("NoPath");
                AbandonQueue();
                queue->calledOff = true;
                queue->ReleaseTargetItem();
                queue->recordStarted = false;
                if (markers) markers->RemoveActionMarker(0);
                queue->ChangeState(CActionWait::Instance());
                return true;
            }
            if (!walker->arrived) {
                walker->action = CPlayer::kStand;
                if (paths->TakeTurn(walker)) {
                    Enter(gardener, cell);
                    path.status = 0;
                }
                return true;
            }
            if (walker->bodySprite) walker->bodySprite->SetColor(TVec4(1, 1, 1, 1));
            const CActionRecord* record = Record();
            if ((record && record->code == kActionWalk) || queue->goalBlocked) {
                if (queue->goalBlocked && record) TellGoalTaken(*record);
                queue->calledOff = queue->goalBlocked;
                queue->goalBlocked = false;
                queue->recordStarted = false;
                if (markers) markers->RemoveActionMarker(0);
            }
            queue->ChangeState(CActionWait::Instance());
            walker->action = CPlayer::kStand;
            return true;
        }
        case 1:
            walker->action = CPlayer::kWalk;
            UpdateEffect(walker);
            return true;
        default:
            break;
    }
    // Status 0: a path is asked for.
    if (!path.blockedAhead) {
        path.status = paths->RequestPath(false, start, destination, &path, walker, 1);
        // The walk continues towards the work point once round the block.
        if (path.blockedAhead)
            if (const CActionRecord* record = Record()) paths->detourPoint = record->workPos;
        path.spareWord = 0;
        paths->ReleaseTurn(walker);
        return true;
    }
    paths->workPath = path;
    paths->RequestPath(true, start, destination, &paths->workPath, walker, 1);
    awaitingSearch = true;
    TakeSearchAnswer(walker);
    return true;
}

void CActionMove::Exit(CGardenerBase* gardener) {
    CPathManager* paths = CPathManager::Instance();
    if (awaitingSearch) {
        // The walk was left before the search answered: it is dropped.
        paths->ReleaseSearch();
        awaitingSearch = false;
    }
    if (CPlayer* walker = AsPlayer(gardener)) {
        // However the walk ends, a search turn he still holds goes back, and
        // no detour is under way any more: the visitors, who wait for the
        // end of his detours, may search again.
        paths->ReleaseTurn(walker);
        walker->path.blockedAhead = false;
        walker->path.spareWord = 0;
        CPathManager::ResetPath(&walker->path);
    }
    delete effect;
    effect = nullptr;
    effectOn = false;
    effectKind = kNoEffect;
}
