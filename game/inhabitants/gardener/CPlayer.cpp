// CPlayer: life, animation, walking step and the walk direction.
#include "game/inhabitants/gardener/CPlayer.h"

#include <cmath>

#include "game/inhabitants/WalkDirection.h"
#include "game/inhabitants/gardener/GardenerStates.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItem.h"
#include "game/world/screen/CGardenTime.h"

namespace {

// The animation of each action code from 2 on.
const char* const kWorkClips[] = {"Pick",          "Drop",   "Dig",   "Sow",           "WateringUp",  "WateringDown",
                                  "BuildTreeRoad", "Refill", "Clean", "BuildTreeRoad", "ThrowGarbage"};
// Indexed by GetWalkDirection's result, so the order must stay up, down, right, left to match its
// 0 to 3.
const char* const kDirections[] = {"Up", "Down", "Right", "Left"};

}  // namespace

CPlayer::CPlayer() {
    bodySprite = Quel::AnimatedSprite::Create("anim/mainchar", 0);
    // Creation can yield no sprite, so every member that touches bodySprite checks it for null
    // first.
    if (bodySprite) {
        // Two cells below the middle of the lawn the tutorial uses: there
        // his picture hides none of the tools a new garden lays out (at
        // (410, 410) it stood in front of the brick).
        bodySprite->SetPositionXY(410.0f, 450.0f);
        bodySprite->SetAnimation("Stand");
    }
    // ResetPath is followed by clearing both flags explicitly: WalkStep reads path.arrived to
    // decide whether to walk the waypoints or head straight for the move state's destination.
    CPathManager::ResetPath(&path);
    path.blockedAhead = false;
    path.arrived = false;
}

// The carried item is deleted here, so a state that hands it to a cell must clear carriedItem
// first, as DiscardCarried does.
CPlayer::~CPlayer() {
    delete carriedItem;
    carriedItem = nullptr;
    delete bodySprite;
    bodySprite = nullptr;
}

TVec2 CPlayer::GetSpritePosition() const { return bodySprite ? bodySprite->GetPosition() : TVec2(); }

void CPlayer::SetSpritePosition(const TVec2& point) {
    if (bodySprite) bodySprite->SetPosition(point);
}

// A missing sprite counts as finished, so a state waiting on a clip moves on instead of waiting
// forever.
bool CPlayer::IsClipFinished(Quel::AnimatedSprite* sprite) { return !sprite || sprite->IsFinished(); }

void CPlayer::Play(const TString& name) {
    if (bodySprite) bodySprite->SetAnimation(name);
}

// Empty hands give an empty suffix and true, so the plain "Stand" or "Walk..." clip plays.
// Categories 21 and 22 share "Gift", and 16 depends on the bag's state. For example, a shovel (11)
// while standing gives "StandShovel", and while walking right gives "WalkRightShovel".
bool CPlayer::GetToolSuffix(TString* suffix) const {
    *suffix = "";
    if (!carriedItem) return true;
    switch (carriedItem->category) {
        case 11:
            *suffix = "Shovel";
            return true;
        case 12:
            *suffix = "Seed";
            return true;
        case 13:
            *suffix = "Tree";
            return true;
        case 14:
            *suffix = "Brick";
            return true;
        case 15:
            *suffix = "Squeege";
            return true;
        case 16:
            *suffix = carriedItem->state == 1 ? "FullGarbage" : "EmptyGarbage";
            return true;
        case 19:
            *suffix = "Watering";
            return true;
        case 21:
        case 22:
            *suffix = "Gift";
            return true;
        case 23:
            *suffix = "HotDog";
            return true;
        case 24:
            *suffix = "Lemonade";
            return true;
        default:
            return false;
    }
}

void CPlayer::PlayActionAnimation() {
    if (action == kWalk) {
        WalkStep();
        return;
    }
    if (action == kStand) {
        TString suffix;
        if (GetToolSuffix(&suffix)) Play(TString("Stand") + suffix);
        return;
    }
    // Work codes 2 to 12 index kWorkClips by offset from kPick, so kRepair (11) plays entry 9, the
    // same "BuildTreeRoad" as kBuild. Codes outside 0 to 12 play nothing.
    if (action >= kPick && action <= kThrowGarbage) Play(kWorkClips[action - kPick]);
}

// Reads stepTarget, so it is meaningful only after WalkStep has set it for this step.
int32_t CPlayer::GetWalkDirection() const { return WalkDirection(position, stepTarget); }

void CPlayer::WalkStep() {
    SetSpritePosition(position);
    CPathManager* paths = CPathManager::Instance();
    const CActionMove* move = CActionMove::Existing();
    // With path.arrived set, the gardener aims at the move state's destination itself (or stays
    // put without one) instead of asking the path manager for a waypoint.
    if (path.arrived)
        stepTarget = move ? move->destination : position;
    else
        stepTarget = paths->GetWaypointPosition(CPathManager::kGardener, &path);
    TVec2 d = stepTarget - position;
    TVec2 step = d;
    step.Normalize();
    // The step length is frame time times speed. For example, a 16 ms frame at 0.3 px/ms gives 4.8
    // px. The step is taken only while the remaining distance exceeds it.
    step *= float(CGardenTime::Frame()) * speed;
    if (d.Length() > step.Length()) {
        position += step;
        TString suffix;
        if (GetToolSuffix(&suffix)) Play(TString("Walk") + kDirections[GetWalkDirection()] + suffix);
        return;
    }
    // The waypoint is reached: the path goes on, or stops at its end or
    // before blocked ground.
    const bool wasDetour = path.blockedAhead;
    const bool special = path.arrived;
    paths->CheckBlockedAhead(0, &path);
    if (path.blockedAhead && !wasDetour)
        if (CActionRecord* record = CPlayerActionManager::Instance()->currentRecord)
            paths->detourPoint = record->workPos;
    // Arrival is decided only in path status 2. Otherwise the step ends without moving, and the
    // next call asks for a waypoint again.
    if (path.status != 2) return;
    // Both indices are bounds-checked before use. Waypoints at equal positions count as the last
    // one even when their indices differ.
    const bool atLast = path.last >= 0 && path.last < int32_t(path.waypoints.size()) && path.current >= 0 &&
                        path.current < int32_t(path.waypoints.size()) &&
                        path.waypoints[size_t(path.last)] == path.waypoints[size_t(path.current)];
    const bool noPending = paths->detourPoint == TVec2();
    // Set here and never cleared in this file. The special case counts as arrival even when
    // waypoints remain.
    if (CGameLogic::Instance()->undoCurrentRequested || special || (noPending && atLast)) arrived = true;
    // The special target is used once: the next step walks waypoints again.
    if (special) path.arrived = false;
    // Only the sprite is placed on the target; position keeps its value until the next step writes
    // it back to the sprite.
    SetSpritePosition(stepTarget);
}
