#pragma once
// CAnimal: an ambient animal of the garden: a monkey or rabbit of a tree, a
// butterfly of a flower bed, the lake's frog and fish, the bird that crosses
// the garden. Its owner (tree, flower bed, lake, garden screen) creates it
// through the animal link, places its sprite at a cell, updates, draws and
// deletes it. Rabbits alone wander: they hop from corner to corner round the
// tile of their home cell, driven by the two animal states (CAnimalStates.h)
// under CAnimalManager (its construction and state changes live with the
// states, in CAnimalStates.cpp). The animal owns its sprite and waypoints. Main
// thread only.
#include <cstdint>
#include <vector>

#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"
#include "game/world/grid/CMovePath.h"
#include "game/world/links/CAnimalLink.h"

class CAnimalState;
class CMapCell;

namespace Quel {
class AnimatedSprite;
}

// One corner a rabbit hops to.
struct AnimalWaypoint {
    TVec2 point;  // pixels
    int32_t corner = 0;
};

class CAnimal : public CAnimalBase {
public:
    // Move status, kept in the path record's status.
    static constexpr int32_t kToPlan = 0;
    static constexpr int32_t kWalking = 1;
    static constexpr int32_t kDone = 2;
    // Actions.
    static constexpr int32_t kStand = 0;
    static constexpr int32_t kWalk = 1;
    static constexpr float kSpeed = 0.1f;  // pixels per millisecond

    // An animal of the kind (0 monkey, 1 rabbit, 2 bird, 3 frog, 4 fish, 5 to
    // 7 butterfly) without a sprite, at corner 1, waiting.
    explicit CAnimal(int32_t kind);
    // Deletes the sprite and the waypoints.
    ~CAnimal() override;
    CAnimal(const CAnimal&) = delete;
    CAnimal& operator=(const CAnimal&) = delete;

    // "monkey", "rabbit", "bird", "frog", "fish" or "butterfly".
    static const char* KindName(int32_t kind);
    // Creates the sprite of "anim/" + the kind's name, places it by the kind
    // and the cell's occupant, plays the first animation; the cell becomes
    // the home cell.
    void CreateSprite(CMapCell* cell);
    // Walking: one step; standing: the stand animation (a rabbit's by its
    // facing).
    void Update();
    void Draw();
    // Exit of the current state, Enter of the new one.
    void ChangeState(CAnimalState* next);
    // The current state (the shared instance of the state the animal is in).
    CAnimalState* GetState() const;
    // 0 up, 1 down, 2 right, 3 left, from target - position.
    int32_t GetDirection() const;
    // Appends one to three corner waypoints by a roll.
    void Wander();
    void WalkStep();
    void ClearWaypoints();
    // Plays the animation unless it is already playing.
    void Play(const TString& name);
    // The sprite's position ((0, 0) without a sprite).
    TVec2 GetSpritePosition() const;

    Quel::AnimatedSprite* sprite = nullptr;
    TString kindName;
    CMovePath path;
    int32_t kind = 0;
    int32_t action = kStand;
    // Which of the two states the animal is in (0 waiting, 1 moving): the
    // animal keeps which state rather than a pointer, since the shared
    // states are released when a garden ends while their owners' animals
    // may still be deleted later.
    int32_t stateId = 0;
    float speed = kSpeed;
    TVec2 target;
    TVec2 position;
    CMapCell* homeCell = nullptr;
    int32_t corner = 1;
    std::vector<AnimalWaypoint> waypoints;
    int32_t waypointCount = 0;
    int32_t waypointIndex = 0;
    bool needNextWaypoint = true;
    int32_t nextActionTime = 0;
};
