#pragma once
// CNpc: one park visitor: its sprites, timers and wishes, its walk and what
// it has noticed. The visitor manager (CNPCActionManager) builds a fixed pool
// of them at a garden's start, releases them onto the streets one by one and
// never deletes one during play; a visitor walks the streets, enters through
// the turnstile, visits, leaves and walks the streets again. Its behaviour is
// its current CNState.
//
// Its fields are grouped by concern: who it is and where it stands, then
// one record each for the walk, the wishes, the timers, the service and
// seat, and the looks.
//
// Ownership: the visitor owns its body, highlight, coin and 17 balloon
// sprites (still pictures, each its balloon's rest frame), its route points
// and its candidates. The state, the occupied cell and candidate items are
// only referred to. Time, frame length and random numbers come from
// CGardenTime. Main thread only.
//
// Files: CNpc.cpp (construction, timers, wishes, routes), CNpcWalk.cpp
// (wander goals, goal points, the per-tick walk), CNpcLook.cpp (body,
// facing, animations, balloons, drawing; the only file with sprites' looks).
#include <cstdint>
#include <vector>

#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"
#include "game/inhabitants/visitors/CNpcValues.h"
#include "game/world/grid/CMovePath.h"
#include "game/world/links/CVisitorLink.h"

class CItem;
class CItemBuild;
class CMapCell;
class CNState;

namespace Quel {
class AnimatedSprite;
class Sprite;
}  // namespace Quel

// One noticed item (owned by the visitor's candidate list).
struct CNpcCandidate {
    CItem* item = nullptr;  // null once the item is gone
    TVec2 cell;             // the item's anchor cell
    int32_t value = 0;      // attractiveness of the item's kind for this visitor type
    int32_t index = 0;      // position in the list when added
    bool visible = true;
};

// One point of a street, walk-in or walk-out route (pixels) and the street
// side the visitor takes on reaching it.
struct CNpcRoutePoint {
    TVec2 point;
    int32_t side = 0;
};

class CNpc : public CVisitorBase {
public:
    enum Type : int32_t { kMan = 0, kWoman = 1, kOldMan = 2, kGirl = 3 };
    enum Variant : int32_t { kOrdinary = 0, kSpecial = 1 };
    enum Temperament : int32_t { kNervous = 0, kCalm = 1, kLazy = 2, kHurried = 3, kNormal = 4 };
    enum Action : int32_t {
        kStand = 0,
        kWalk = 1,
        kContemplate = 2,
        kComplain = 3,
        kSit = 5,
        kBuy = 6,
        kDropLitter = 7,
        kIdle = 8,
    };
    enum WishMode : int32_t {
        kOutside = 0,
        kEnteringGarden = 1,
        kLeaving = 2,
        kWandering = 3,
        kContemplating = 4,
        kComplaining = 5,
        kSearchingNeed = 6,
        kCalledForService = 7,
        kUsingItem = 8,
        kMode9 = 9,  // tested by the states, never assigned
        kMode10 = 10,
        kSpendingMoney = 11,
        kSearchingTrashCan = 12,
        kDroppingLitter = 13,
    };
    enum Need : int32_t { kHungry = 0, kTired = 1, kThirsty = 2, kTShirt = 3, kToy = 4, kNoNeed = 5 };
    enum Expression : int32_t {
        kNoExpression = 0,
        kExpression1 = 1,  // named by the deadline rule, never assigned
        kBuying = 2,
        kExclamation = 3,
        kHappy = 4,
        kAngry = 5,
    };
    enum Facing : int32_t { kBack = 0, kFront = 1, kRight = 2, kLeft = 3 };
    enum Balloon : int32_t {
        kBalloonExclamation = 0,
        kBalloonBench,
        kBalloonLemonade,
        kBalloonHotDog,
        kBalloonTShirt,
        kBalloonToy,
        kBalloonHappy,
        kBalloonAnger,
        kBalloonAngerDeadPlant,
        kBalloonAngerDirtyMonument,
        kBalloonAngerLitter,
        kBalloonAngerRoad,
        kBalloonAngerBench,
        kBalloonAngerLemonade,
        kBalloonAngerHotDog,
        kBalloonAngerTShirt,
        kBalloonAngerToy,
        kBalloonCount
    };
    // Path status of a visitor's walk: to be searched, walking, stopped.
    static constexpr int32_t kPathToSearch = 0;
    static constexpr int32_t kPathWalking = 1;
    static constexpr int32_t kPathStopped = 2;
    // The exit point inside the gate, pixels.
    static constexpr float kExitX = 670.0f;
    static constexpr float kExitY = 130.0f;

    // A visitor of the type at street tile (tileX, tileY) (40-pixel tiles),
    // on the street side, with the manager's id and a copy of the values.
    // Draws its temperament and speed class. No body yet (CreateBody).
    CNpc(int32_t type, int32_t variant, float tileX, float tileY, int32_t side, int32_t id, const CNpcValues& values);
    ~CNpc() override;
    CNpc(const CNpc&) = delete;
    CNpc& operator=(const CNpc&) = delete;

    // The body asset of a type and variant ("anim/man_a", ...); null for a
    // type outside 0..3.
    static const char* BodyAsset(int32_t type, int32_t variant);
    // The 17 balloons' assets in balloon order.
    static const char* BalloonAsset(int32_t balloon);
    // The body animation for an action and facing (empty: unchanged).
    static TString AnimationName(int32_t action, int32_t facing, bool reactStanding);

    // Body and highlight sprites (on release and on restore).
    void CreateBody();
    // Under the pointer as one the player can serve: the highlight shows
    // over the body, or no longer.
    void SetHovered(bool on);
    int32_t GetWishDeadline() const { return timers.wishDeadline; }
    void SetAnimationAsset(TString name) { look.assetName = name; }
    TString GetAnimationAsset() const { return look.assetName; }
    void SetLeaveTime(int32_t ms);

    // Timers (deadlines from now).
    void StartStayTimer();
    void StartNeedGiveUpTimer();
    void ResetLitterDeadline();
    void ResetContemplateDeadline();
    void ResetComplaintDeadline();
    void StartShowMoneyTimer();
    void SetNeedSearchDeadline();
    void SetExpressionDeadline();
    void SetWishDeadline();
    bool WantsToComplain();
    bool WantsToContemplate();
    // The good a kiosk sells for the need: its number in the item
    // catalogue's goods list (-1 for a need no kiosk serves), and its name
    // there (null for such a need).
    static int32_t NeedGood(int32_t need);
    static const char* KioskGood(int32_t need);

    // Exit of the current state, the new state, its Enter.
    void ChangeState(CNState* next);
    // Clears the visit plan: flags, need, target, candidates.
    void ClearVisitPlan();
    // Gives back the bench seat this visitor holds (seat 1 or 2), whether it
    // sits on it or was still on its way: the other seat stays as it is, and
    // the bench is free once neither is held. Nothing for a visitor that
    // holds no seat. seat := 3.
    void LeaveSeat(CItemBuild* bench);
    // Deletes every candidate; the target is the caller's to clear.
    void ClearCandidates();
    // Sight (CNpcSight.cpp): candidates of noticed items, the view test and
    // the choice of a target. Candidates whose item is gone are skipped. A
    // candidate's value is the item's attractiveness to this visitor's type
    // (the manager's table).
    void AddCandidate(CItem* item, const TVec2& cell, int32_t value);
    void UpdateCandidateVisibility(const TVec2& viewStart, const TVec2& viewEnd, const TVec2& nearStart,
                                   const TVec2& nearEnd, CMapCell* cells);
    bool CanSeeItem(const TVec2& corner1, const TVec2& corner2, const CNpcCandidate* candidate, CMapCell* cells);
    bool IsInViewRect(const TVec2& corner1, const TVec2& corner2, const TVec2& point) const;
    // Removes the next unseen candidate; true once the pass reached the end.
    bool DropNextUnseenCandidate();
    void ChooseTarget();
    bool HasCandidateFor(const CItem* item) const;
    bool HasNoCandidates() const { return wishes.candidates.empty(); }
    // The target's item, null when none or gone.
    CItem* TargetItem() const;

    // Routes.
    void AddRoutePoint(const TVec2& point, int32_t side);
    void ClearRoute();
    bool IsRouteEmpty() const { return walk.route.empty(); }
    TVec2 GetRoutePoint() const;
    int32_t GetRouteSide() const;
    void BuildOutsideRoute();

    // Walking in the garden (the wander goal is the manager's pick).
    void ChooseGoalPoint();
    bool HasNoApproachCells() const { return walk.approachCells.empty(); }
    // Leaves the search queue, resets the path and drops the queued mark.
    void LeaveSearch();
    // Back to wandering after a walk that cannot go on.
    void FallBackToWandering();
    // Drops the visit plan and wanders on: a fresh stay and need search,
    // standing, in the resting state.
    void ResumeWandering();
    void UpdateWalk();

    // Look.
    void UpdateAction();
    void UpdateStill();
    void UpdateStanding();
    bool UpdateFacing();
    void PlayAnimation();
    // The balloon rule: which balloon shows and when it changes.
    bool UpdateBalloon();
    // Places the balloon over the head by type.
    void PlaceBalloon();
    void ShowBalloon(int32_t balloon);
    void ClearBalloon() { look.balloon = nullptr; }
    // The visitor pays: the coin rises over its head and the HUD counts the
    // good (the park's ticket unless it buys).
    void ShowSaleDollar();
    void Draw();
    // Whether the visitor is the garden's served visitor.
    bool IsServed() const;
    // Releases the occupied cell's visitor reference.
    void ReleaseCell();
    // The cell under the body, null outside the grid.
    CMapCell* BodyCell(CMapCell* cells) const;
    // The body sprite's position; the visitor's own before it has a body.
    TVec2 BodyPosition() const;
    void SetBodyPosition(const TVec2& at);

    // Route and walk: the street, walk-in and walk-out route, the walk in the
    // garden (goal, approach cells, path) and the zone the visitor wanders in.
    struct WalkRecord {
        std::vector<CNpcRoutePoint*> route;  // owned
        int32_t routeRemaining = 0;
        int32_t routeIndex = 0;
        TVec2 nextWaypoint;
        bool needWaypoint = true;
        bool onOutsideRoute = false;
        int32_t streetSide = 0;
        int32_t outsidePhase = 0;
        bool passedTurnstile = false;
        bool leaving = false;
        float speed = 0.0f;
        std::vector<TVec2> approachCells;
        TVec2 goalPoint;
        bool arrivedAtGoal = false;
        CMovePath path;
        int32_t zone = -1;
        int32_t zonePlace = 0;
        int32_t zoneVisits[16] = {};
        int32_t zoneFloor = 100;
        int32_t goalsInZone = 0;
    };

    // Needs and wishes: what the visitor wants now, the items it noticed and the
    // one it chose, and how its visit went.
    struct WishRecord {
        int32_t wishMode = kOutside;
        int32_t need = kNoNeed;
        bool needPending = false;
        bool actionPlanned = false;
        bool planAttempted = false;
        std::vector<CNpcCandidate*> candidates;  // owned
        CNpcCandidate* target = nullptr;         // one of the candidates
        int32_t candidateCount = 0;
        int32_t lastCandidateIndex = -1;
        int32_t candidateScanIndex = 0;
        int32_t happiness = 0;
    };

    // Stay and deadlines: the garden clock's times at which the visitor leaves,
    // gives up a need, reacts, drops litter or shows its coin.
    struct TimerRecord {
        int32_t stayDeadline = 0;
        int32_t wishDeadline = 0;
        int32_t needSearchDeadline = 0;
        int32_t needGiveUpDeadline = 0;
        int32_t expressionDeadline = 0;
        int32_t contemplateDeadline = 0;
        int32_t complaintDeadline = 0;
        int32_t litterDeadline = 0;
        int32_t showMoneyDeadline = 0;
        bool waitPeriodArmed = false;
    };

    // Service and seat: the player's service mark, the use of a bench or kiosk,
    // the ticket, and the litter the visitor carries and where it drops it.
    struct ServiceRecord {
        bool calledForService = false;
        bool hovered = false;
        int32_t useAction = 0;
        bool useWaiting = false;
        int32_t seat = 3;  // the bench seat held: 1 or 2, 3 for none
        bool ticketShown = false;
        bool carriesLitter = false;
        int32_t litterCategory = 51;
        // The cell this visitor drops its litter in (each visitor its own).
        int32_t dropCellX = 0;
        int32_t dropCellY = 0;
    };

    // Looks: the sprites and what they show (action, facing, expression).
    struct LookRecord {
        Quel::AnimatedSprite* bodySprite = nullptr;
        // A still picture of the body's current frame, drawn over it while served.
        Quel::Sprite* highlightSprite = nullptr;
        Quel::Sprite* balloon = nullptr;  // the balloon shown, one of balloons
        // The coin over the head: made by a sale, deleted once its rise ends.
        Quel::AnimatedSprite* moneySprite = nullptr;
        Quel::Sprite* balloons[kBalloonCount] = {};  // in balloon order
        TString assetName;
        int32_t action = kStand;
        int32_t facing = kBack;
        int32_t expression = kNoExpression;
        bool reactStanding = false;
        bool animationStarted = false;
    };

    // Who the visitor is, what it does now and where it stands.
    int32_t id = 0;
    int32_t type = kMan;
    int32_t variant = kOrdinary;
    int32_t temperament = kNervous;
    CNpcValues values;
    CNState* state = nullptr;
    // The cell the visitor occupies (its visitor reference), null when none.
    CMapCell* cell = nullptr;
    // The visitor's own position, pixels; the body follows it.
    TVec2 position;

    WalkRecord walk;
    WishRecord wishes;
    TimerRecord timers;
    ServiceRecord service;
    LookRecord look;

private:
    void CreateBalloons();
    void DeleteSprites();
    // The highlight takes the body's picture, frame and position.
    void MirrorHighlight();
};
