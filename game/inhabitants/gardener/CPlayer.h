#pragma once
// CPlayer: the gardener. The garden screen creates him through the gardener
// link and owns him; his states (the CState singletons of this folder) drive
// him through his action code. After every state tick the command queue asks
// him to play the animation of his action, which for walking also takes one
// walking step along his path; the garden's draw draws him with the particle
// effect of the work he is doing.
//
// Ownership: the body sprite and the carried item are his (the states hand
// the item over to cells and back). Main thread only.
#include <cstdint>

#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"
#include "game/world/grid/CMovePath.h"
#include "game/world/links/CGardenerLink.h"

class CItem;

namespace Quel {
class AnimatedSprite;
}

class CPlayer : public CGardenerBase {
public:
    // Action codes, each played by its animation.
    enum Action : int32_t {
        kStand = 0,
        kWalk = 1,
        kPick = 2,
        kDrop = 3,
        kDig = 4,
        kSow = 5,
        kWaterUp = 6,
        kWaterDown = 7,
        kBuild = 8,
        kRefill = 9,
        kClean = 10,
        kRepair = 11,
        kThrowGarbage = 12,
    };
    // Walking speed, pixels per millisecond.
    static constexpr float kSpeed = 0.3f;

    // The body sprite of "anim/mainchar" at (410, 450) standing, an idle
    // path (reset, last waypoint -1), empty hands.
    CPlayer();
    // Deletes the carried item and the body sprite.
    ~CPlayer() override;
    CPlayer(const CPlayer&) = delete;
    CPlayer& operator=(const CPlayer&) = delete;

    // Plays the animation of the action (walking: one walking step).
    void PlayActionAnimation();
    // One walking step towards the path's current waypoint.
    void WalkStep();
    // 0 up, 1 down, 2 right, 3 left, from the step's heading.
    int32_t GetWalkDirection() const;
    // The animation suffix of what he carries; false when its category has
    // none (the current animation then goes on).
    bool GetToolSuffix(TString* suffix) const;
    // The body, then the effect of his work.
    void Draw();

    // The body sprite's position, world pixels ((0, 0) without a sprite).
    TVec2 GetSpritePosition() const;
    void SetSpritePosition(const TVec2& point);
    // Whether the body's current animation has ended.
    bool IsAnimationFinished() { return IsClipFinished(bodySprite); }
    // Whether a sprite's animation has ended (a missing sprite has); the
    // states ask it of his body and of the cans he empties his bag into.
    // Tests replace it to hold a clip open.
    virtual bool IsClipFinished(Quel::AnimatedSprite* sprite);

    Quel::AnimatedSprite* bodySprite = nullptr;
    CMovePath path;
    int32_t action = kStand;
    bool arrived = false;
    float speed = kSpeed;
    TVec2 stepTarget;
    TVec2 position;
    CItem* carriedItem = nullptr;
    // Set by the path manager when a route offers no way off blocked ground.
    bool stopFlag = false;

private:
    // Plays the animation unless it is already playing.
    void Play(const TString& name);
};
