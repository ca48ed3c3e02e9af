#pragma once
// TMainMenu: the game's animated title screen (type "MainMenu"). Its buttons
// and texts come from its creation table; behind them the menu draws a fixed
// scene of twelve sprites (garden background, title, three drifting clouds,
// seven looping flower, tree and blink animations), plays the menu music,
// swaps the cursor image while the mouse button is down and greets the
// current player. Script functions: "SetWelcomeName", "CPP_SetLoading"
// (presses "gamemode1" a few updates later) and "CPP_RemoveFile" (deletes a
// player's saved garden). Main thread only.
#include <memory>

#include "engine/media/TLuaParticleSystem.h"
#include "engine/ui/TModalWindow.h"
#include "engine/ui/TWindowGlobals.h"
#include "game/shell/QuelWindow.h"

class TSound;
namespace Quel {
class Sprite;
class AnimatedSprite;
}  // namespace Quel

class TMainMenu : public Quel::Window {
public:
    // Cloud drift per update (pixels) and the x at which each wraps.
    static constexpr float kCloudSpeed[3] = {0.1f, 0.05f, 0.025f};
    static constexpr float kCloudWrapAt[3] = {-235.0f, -185.0f, -80.0f};
    static constexpr float kCloudRestartX[3] = {1050.0f, 1000.0f, 900.0f};
    static constexpr float kCloudRestartY = 119.5f;
    // Updates with the loading flag set before "gamemode1" is pressed.
    static constexpr int kLoadingDelay = 5;

    static void* Create();
    static TClassId ClassId();

    TMainMenu();
    // Deletes the sprites and stops the menu music.
    ~TMainMenu() override;
    const char* GetClassName() const override;
    bool IsKindOf(TClassId id) const override;

    void PostCreate(TWindowStyle* style) override;
    void Draw() override;
    bool Update() override;
    bool OnPress(const TPoint& point) override;
    bool OnRelease(const TPoint& point) override;

    // Script functions.
    void SetWelcomeName();
    void SetLoading(bool loading);
    void RemoveFile(TString playerName);

    // The scene's sprites in draw order, for tests: clouds 1-3, garden,
    // tree, daisy left back, daisy right back, flower left, flower right,
    // title, daisy, blink.
    static constexpr int kSpriteCount = 14;
    Quel::Sprite* GetSprite(int drawIndex) const;
    bool IsLoading() const { return mLoading; }

private:
    Quel::AnimatedSprite* mDaisy = nullptr;
    Quel::AnimatedSprite* mBlink = nullptr;
    Quel::AnimatedSprite* mFlowerLeft = nullptr;
    Quel::AnimatedSprite* mFlowerRight = nullptr;
    Quel::AnimatedSprite* mTree = nullptr;  // the crown, which sways
    Quel::Sprite* mTrunk = nullptr;         // the tree below its crown, which does not
    Quel::AnimatedSprite* mDaisyRightBack = nullptr;
    Quel::AnimatedSprite* mDaisyLeftBack = nullptr;
    Quel::Sprite* mClouds[3] = {nullptr, nullptr, nullptr};
    Quel::Sprite* mGarden = nullptr;       // the garden down to screen row 539
    Quel::Sprite* mGardenFront = nullptr;  // its rows below
    Quel::Sprite* mTitle = nullptr;
    TFrameTimer mFrameTimer;
    // Blossom petals drifting down over the scene, and the engine time of
    // their last update.
    std::unique_ptr<TLuaParticleSystem> mPetals;
    uint32_t mPetalTime = 0;
    bool mLoading = false;
    int32_t mLoadingTicks = 0;
    std::shared_ptr<TSound> mMusic;
    std::shared_ptr<TSound> mSwapSound;
    TWindowGlobals mGlobals;
};
