#pragma once
// Quel::Window: the base of the game's own screens (main menu, garden,
// overview, statistics, certificates). A TWindow that
//  - turns left-button, move and hover events into press, release, click,
//    hold, drag and hover callbacks, and the right button into right-down and
//    right-up callbacks, through its Quel::InputHandler;
//  - owns an ordered list of top-level Quel::Sprite objects and draws them,
//    in order, as its content;
//  - nests sprites added one after another (from code or from a sprite
//    script) under the sprite added before them until that one is popped.
//
// Gestures, timed in engine milliseconds by when their events happened (a
// press and its release read on either side of a slow frame stay a click):
//  - a release at most 400 ms after the press is a click;
//  - a hover event 400 ms or more after the press, with no drag since, is a
//    hold (once per press);
//  - every move while the button is down is a drag;
//  - a drag, a hold or a cancelled press means the release is no click, and so
//    does a second press within 1 ms of the last one.
// Main thread only.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/foundation/TString.h"
#include "engine/ui/TWindow.h"

class TLuaTable;

namespace Quel {

class Sprite;
class Window;
struct SpriteKeys;

// The gesture state machine of one window.
class InputHandler {
public:
    static constexpr int32_t kClickTime = 400;
    static constexpr uint32_t kHoldTime = 400;
    // Button codes of other-button events.
    static constexpr int kRightUp = 0;
    static constexpr int kRightDown = 1;

    explicit InputHandler(Window* owner) : mOwner(owner) {}
    virtual ~InputHandler() { mOwner = nullptr; }
    InputHandler(const InputHandler&) = delete;
    InputHandler& operator=(const InputHandler&) = delete;

    // Each returns the event's handled result.
    virtual bool OnMouseDown(const TPoint& point);
    virtual bool OnMouseUp(const TPoint& point);
    virtual bool OnMouseMove(const TPoint& point);
    virtual bool OnMouseHover(const TPoint& point);
    // Drops the pending click.
    virtual bool CancelPress(const TPoint& point);
    // Right button down and up answer the owner's callbacks; other buttons and
    // the wheel are not handled, so they bubble on.
    virtual bool OnMouseButton(const TPoint& point, int code);

    uint32_t GetPressTime() const { return mPressTime; }
    uint32_t GetReleaseTime() const { return mReleaseTime; }
    bool IsButtonDown() const { return mButtonDown; }
    bool IsGestureTaken() const { return mGestureTaken; }

private:
    // No click comes of this press: the click time is dropped and the first
    // reason kept for the log.
    void DropClick(const char* reason);

    const char* mNoClick = nullptr;  // why the pending press is no click
    uint32_t mPressTime = 0;
    TPoint mPressPoint{0, 0};  // where the last press came
    uint32_t mReleaseTime = 0;
    bool mGestureTaken = false;
    bool mButtonDown = false;
    Window* mOwner;
};

class Window : public TWindow {
public:
    Window();
    ~Window() override;

    void Draw() override;
    bool OnMouseDown(TPoint point) override;
    bool OnMouseButton(TPoint point, int button) override;
    bool OnMouseUp(TPoint point) override;
    bool OnMouseMove(TPoint point) override;
    bool OnMouseHover(TPoint point) override;

    // Gesture callbacks; only the results of the right-button ones count.
    virtual bool OnClick(const TPoint& point);
    virtual bool OnHold(const TPoint& point);
    virtual bool OnDrag(const TPoint& point);
    virtual bool OnPress(const TPoint& point);
    virtual bool OnRelease(const TPoint& point);
    virtual bool OnHover(const TPoint& point);
    // Never fired by the input handler; left for screens that recognise
    // gestures of their own.
    virtual bool OnExtraGesture(const TPoint& point);
    virtual bool OnCancelPress(const TPoint& point);
    virtual bool OnRightDown(const TPoint& point);
    virtual bool OnRightUp(const TPoint& point);

    // The first top-level sprite of that name (children are not searched).
    virtual Sprite* FindSprite(TString name);
    // Deletes every top-level sprite (with its children) and empties the
    // nesting stack.
    virtual void DeleteSprites();
    // Runs a Lua file in a private state in which "AddSprite",
    // "AddAnimatedSprite" and "PopSprite" act on this window.
    virtual void RunSpriteScript(TString file);
    virtual bool CancelPress(const TPoint& point);
    // Keys "layer", "name", "texture", "x", "y": a sprite (an animation for
    // AddAnimatedSprite), added to the sprite list or as a child of the
    // sprite on top of the nesting stack, then pushed onto the stack.
    virtual void AddSprite(TLuaTable* table);
    virtual void AddAnimatedSprite(TLuaTable* table);
    // Pops the nesting stack; nothing when it is empty.
    virtual void PopSprite();

    InputHandler* GetInputHandler() const { return mInput; }
    const std::vector<Sprite*>& GetSprites() const { return mSprites; }
    size_t GetNestingDepth() const { return mNesting.size(); }

private:
    // Names and places the new sprite and links it in.
    void PlaceSprite(Sprite* sprite, const SpriteKeys& keys);

    InputHandler* mInput;
    std::deque<Sprite*> mNesting;   // not owned
    std::vector<Sprite*> mSprites;  // owned
};

}  // namespace Quel
