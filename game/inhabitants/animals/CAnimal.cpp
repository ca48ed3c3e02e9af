// CAnimal: placement, walking and the rabbit's corner wander (its
// construction and state changes are in CAnimalStates.cpp).
#include "game/inhabitants/animals/CAnimal.h"

#include <cmath>

#include "game/inhabitants/WalkDirection.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/screen/CGardenTime.h"

namespace {

// Indexed by WalkDirection's result: 0 up, 1 down, 2 right, 3 left.
const char* const kWalks[] = {"WalkUp", "WalkDown", "WalkRight", "WalkLeft"};
// A standing rabbit faces the way it last hopped; after a hop down it faces
// the viewer.
const char* const kRabbitStands[] = {"StandUp", "StandFront", "StandRight", "StandLeft"};

// An occupant id and a pixel offset from the cell's top-left corner, which is 20 pixels per column
// and row.
struct Offset {
    int32_t id, dx, dy;
};
// Monkeys sit in the crown of their tree, by the tree's id.
constexpr Offset kMonkeys[] = {{90, 36, -35}, {91, 19, -97}, {92, 39, -17}, {93, 30, -42}, {94, 34, -58}};
// Butterflies over their flower, by the flower's id (others: the default).
constexpr Offset kButterflyA[] = {{82, 10, -7}, {83, 7, -13}, {85, 6, -16}, {86, 8, -12}};
// Used when the flower's id is not in the table.
const TVec2 kButterflyADefault(10, -10);
constexpr Offset kButterflyB[] = {{84, -1, -18}, {85, 0, -24}, {86, -2, -15}, {87, -4, -12}};
const TVec2 kButterflyBDefault(0, -10);

// A linear search. On a hit it writes the offset and returns true. On a miss it leaves the offset
// untouched and returns false, and the caller picks its fallback.
template <size_t N>
bool Find(const Offset (&table)[N], int32_t id, TVec2* offset) {
    for (const Offset& o : table)
        if (o.id == id) {
            *offset = TVec2(float(o.dx), float(o.dy));
            return true;
        }
    return false;
}

// The corners a wander roll sends the rabbit to, by its corner and the
// roll's third (0 to 33, 34 to 66, 67 to 100); -1 ends a list.
constexpr int32_t kWanderRoutes[4][3][3] = {
    {{2, -1, -1}, {1, -1, -1}, {1, 3, -1}},
    {{0, -1, -1}, {3, -1, -1}, {0, 2, -1}},
    {{0, -1, -1}, {0, 1, -1}, {0, 1, 3}},
    {{1, -1, -1}, {1, 0, -1}, {1, 0, 2}},
};

}  // namespace

// Any kind other than 0 to 4 gets "butterfly", including numbers out of range.
const char* CAnimal::KindName(int32_t kind) {
    switch (kind) {
        case kAnimalMonkey:
            return "monkey";
        case kAnimalRabbit:
            return "rabbit";
        case kAnimalBird:
            return "bird";
        case kAnimalFrog:
            return "frog";
        case kAnimalFish:
            return "fish";
        default:
            return "butterfly";
    }
}

// The animal owns its sprite, so it deletes it here.
CAnimal::~CAnimal() {
    delete sprite;
    sprite = nullptr;
    waypoints.clear();
}

TVec2 CAnimal::GetSpritePosition() const { return sprite ? sprite->GetPosition() : TVec2(); }

void CAnimal::Play(const TString& name) {
    if (sprite) sprite->SetAnimation(name);
}

// The sprite is created only on the first call, so later calls just place it again. A null cell
// leaves the sprite unplaced and the home cell unchanged.
void CAnimal::CreateSprite(CMapCell* cell) {
    kindName = KindName(kind);
    if (!sprite) sprite = Quel::AnimatedSprite::Create(TString("anim/") + kindName, 0);
    if (!sprite || !cell) return;
    sprite->SetName(kindName);
    // For example, a rabbit at column 3, row 4 has its corner at (60, 80) and is placed at (110,
    // 70).
    const float cx = float(20 * cell->column), cy = float(20 * cell->row);
    TVec2 offset;
    TVec2 at;
    switch (kind) {
        case kAnimalMonkey:
            // A monkey whose tree id is not listed keeps the default-constructed position.
            if (Find(kMonkeys, cell->occId, &offset)) at = TVec2(cx + offset.x, cy + offset.y);
            break;
        case kAnimalRabbit:
            at = TVec2(cx + 50, cy - 10);
            break;
        case kAnimalBird:
            break;
        case kAnimalFrog:
        case kAnimalFish:
            at = TVec2(cx + 20, cy + 20);
            break;
        // Kind 6 uses the second butterfly table; kinds 5 and 7 fall to the default case and use
        // the first.
        case 6:
            if (!Find(kButterflyB, cell->occId, &offset)) offset = kButterflyBDefault;
            at = TVec2(cx + offset.x, cy + offset.y);
            break;
        default:
            if (!Find(kButterflyA, cell->occId, &offset)) offset = kButterflyADefault;
            at = TVec2(cx + offset.x, cy + offset.y);
            break;
    }
    sprite->SetPosition(at);
    // The walk position mirrors the placed point, so the first hop starts here.
    position = at;
    sprite->SetAnimation(kind == kAnimalRabbit ? "StandFront" : "StandRight");
    homeCell = cell;
}

void CAnimal::Update() {
    if (action == kWalk) {
        WalkStep();
    } else if (action == kStand) {
        // Runs every frame while standing; Play does nothing when the clip is already on.
        Play(kind == kAnimalRabbit ? kRabbitStands[GetDirection()] : "Stand");
    }
}

void CAnimal::Draw() {
    if (sprite) sprite->Draw();
}

// Arrival does not snap the position to the target, so a standing rabbit still points at its last
// corner and keeps facing that way.
int32_t CAnimal::GetDirection() const { return WalkDirection(position, target); }

// The corners are 0 top-left, 1 top-right, 2 bottom-left and 3 bottom-right round the home cell.
// For example, at corner 1 a roll of 70 falls in third 2, giving the route top-left then
// bottom-left. Waypoints are appended, and waypointCount counts them.
void CAnimal::Wander() {
    if (!homeCell) return;
    const int32_t roll = CGardenTime::Roll(0, 100);
    const int32_t third = roll <= 33 ? 0 : (roll <= 66 ? 1 : 2);
    const int32_t c = homeCell->column, r = homeCell->row;
    const TVec2 corners[4] = {garden::CellCentre(c - 1, r - 1), garden::CellCentre(c + 2, r - 1),
                              garden::CellCentre(c - 1, r + 2), garden::CellCentre(c + 2, r + 2)};
    // The mask keeps the table index in 0 to 3.
    for (int32_t next : kWanderRoutes[corner & 3][third]) {
        if (next < 0) break;
        waypoints.push_back(AnimalWaypoint{corners[next], next});
        ++waypointCount;
    }
}

void CAnimal::ClearWaypoints() {
    waypoints.clear();
    waypointCount = 0;
    waypointIndex = 0;
    // Setting the flag makes the next WalkStep fetch the first waypoint.
    needNextWaypoint = true;
}

void CAnimal::WalkStep() {
    // The sprite takes the position reached on the previous step.
    if (sprite) sprite->SetPosition(position);
    if (needNextWaypoint) {
        needNextWaypoint = false;
        // With no waypoint left, the walk ends.
        if (waypointIndex >= int32_t(waypoints.size())) {
            ClearWaypoints();
            action = kStand;
            return;
        }
        target = waypoints[size_t(waypointIndex)].point;
        // The corner is taken when a waypoint is fetched, so the next Wander plans from the corner
        // now being walked to.
        corner = waypoints[size_t(waypointIndex)].corner;
        ++waypointIndex;
    }
    const TVec2 d = target - position;
    TVec2 step = d;
    step.Normalize();
    // The step is the unit direction times frame milliseconds times speed: a 16 ms frame at 0.1
    // gives 1.6 pixels.
    step *= float(CGardenTime::Frame()) * speed;
    // The corner counts as reached once the remaining distance is no more than one step.
    if (d.Length() <= step.Length()) {
        // The corner is reached; the next step heads for the next one.
        --waypointCount;
        needNextWaypoint = true;
        if (waypointCount <= 0) {
            ClearWaypoints();
            action = kStand;
        }
        return;
    }
    position += step;
    Play(kWalks[GetDirection()]);
}
