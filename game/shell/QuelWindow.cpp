#include "game/shell/QuelWindow.h"

#include <memory>

#include "engine/foundation/TClock.h"
#include "engine/foundation/TLog.h"
#include "engine/media/TAnimatedSprite.h"
#include "engine/media/TAnimatedTexture.h"
#include "engine/script/TLuaBinding.h"
#include "engine/script/TLuaObject.h"
#include "engine/script/TScript.h"
#include "game/shell/QuelDraw2d.h"
#include "game/shell/QuelSprite.h"

namespace Quel {

// ---------------------------------------------------------------- InputHandler

bool InputHandler::OnMouseDown(const TPoint& point) {
    // Gestures are timed by when their events happened: a slow frame between
    // reading a press and reading its release does not lengthen the press.
    const uint32_t now = TWindow::GetInputTime();
    const uint32_t previous = mPressTime;
    const TPoint previousPoint = mPressPoint;
    mPressTime = now;
    mPressPoint = point;
    mNoClick = nullptr;
    mOwner->OnPress(point);
    // A press right on the heels of the last one at the same point cannot
    // become a click. One at another point is a click of its own: a quick
    // hand's clicks at two places polled together (a loaded machine draws
    // a frame late) are handled within the same millisecond.
    if (int32_t(now - previous) <= 1 && point.x == previousPoint.x && point.y == previousPoint.y)
        DropClick("it came within 1 ms of the last press at the same point");
    mButtonDown = true;
    return true;
}

void InputHandler::DropClick(const char* reason) {
    mPressTime = 0;
    if (!mNoClick) mNoClick = reason;
}

bool InputHandler::OnMouseUp(const TPoint& point) {
    mReleaseTime = TWindow::GetInputTime();
    mOwner->OnRelease(point);
    const auto held = int32_t(mReleaseTime - mPressTime);
    if (held <= kClickTime) {
        mOwner->OnClick(point);
    } else if (mButtonDown) {
        // Said in the log: a click the player meant and the game did not take
        // names its reason.
        if (mNoClick) {
            Log("Input: the press at (%d, %d) released at (%d, %d) is no click: %s", mPressPoint.x, mPressPoint.y,
                point.x, point.y, mNoClick);
        } else {
            Log("Input: the press at (%d, %d) released at (%d, %d) is no click: held %d ms, over %d", mPressPoint.x,
                mPressPoint.y, point.x, point.y, held, kClickTime);
        }
    } else {
        // Its press went to another window (one that closed, or one the
        // pointer was over then).
        Log("Input: a release at (%d, %d) without a press on this window is no click", point.x, point.y);
    }
    mGestureTaken = false;
    mButtonDown = false;
    return true;
}

bool InputHandler::OnMouseMove(const TPoint& point) {
    const uint32_t now = TWindow::GetInputTime();
    if (!mButtonDown && !mGestureTaken) {
        // A move in the same millisecond as the press keeps its click.
        if (int32_t(now - mPressTime) >= 1) mPressTime = 0;
        mOwner->OnHover(point);
        return true;
    }
    if (!mGestureTaken) DropClick("the pointer moved with the button down (a drag)");
    mGestureTaken = true;
    mPressTime = 0;
    mOwner->OnDrag(point);
    return true;
}

bool InputHandler::OnMouseHover(const TPoint& point) {
    if (!mGestureTaken && mButtonDown && int32_t(TWindow::GetInputTime() - mPressTime) >= int32_t(kHoldTime)) {
        mOwner->OnHold(point);
        mGestureTaken = true;
        DropClick("the button was held (a hold)");
    }
    return true;
}

bool InputHandler::CancelPress(const TPoint& point) {
    mOwner->OnCancelPress(point);
    DropClick("the press was cancelled");
    return true;
}

bool InputHandler::OnMouseButton(const TPoint& point, int code) {
    if (code == kRightDown) return mOwner->OnRightDown(point);
    if (code == kRightUp) return mOwner->OnRightUp(point);
    return false;
}

// ---------------------------------------------------------------- Window

Window::Window() : mInput(new InputHandler(this)) {}

Window::~Window() {
    delete mInput;
    mInput = nullptr;
    Window::DeleteSprites();
}

void Window::Draw() {
    Draw2d twoD;
    for (Sprite* sprite : mSprites) sprite->Draw();
}

bool Window::OnMouseDown(TPoint point) { return mInput->OnMouseDown(point); }
bool Window::OnMouseButton(TPoint point, int button) { return mInput->OnMouseButton(point, button); }
bool Window::OnMouseUp(TPoint point) { return mInput->OnMouseUp(point); }
bool Window::OnMouseMove(TPoint point) { return mInput->OnMouseMove(point); }
bool Window::OnMouseHover(TPoint point) { return mInput->OnMouseHover(point); }

bool Window::OnClick(const TPoint&) { return false; }
bool Window::OnHold(const TPoint&) { return false; }
bool Window::OnDrag(const TPoint&) { return false; }
bool Window::OnPress(const TPoint&) { return false; }
bool Window::OnRelease(const TPoint&) { return false; }
bool Window::OnHover(const TPoint&) { return false; }
bool Window::OnExtraGesture(const TPoint&) { return false; }
bool Window::OnCancelPress(const TPoint&) { return false; }
bool Window::OnRightDown(const TPoint&) { return false; }
bool Window::OnRightUp(const TPoint&) { return false; }

bool Window::CancelPress(const TPoint& point) { return mInput->CancelPress(point); }

Sprite* Window::FindSprite(TString name) {
    for (Sprite* sprite : mSprites) {
        if (sprite->GetName() == name) return sprite;
    }
    return nullptr;
}

void Window::DeleteSprites() {
    for (Sprite* sprite : mSprites) delete sprite;
    mSprites.clear();
    // Every sprite on the nesting stack was one of them or a descendant:
    // none may parent a later sprite.
    mNesting.clear();
}

// The keys of a sprite table, read in the order "layer", "name", "texture",
// "y", "x". No table (or a value that is not one) gives the defaults.
struct SpriteKeys {
    explicit SpriteKeys(const TLuaTable* table) {
        if (!table) return;
        layer = LuaNumberToInteger<int>(table->GetNumber("layer", 0.0));
        name = table->GetString("name", "");
        texture = table->GetString("texture", "");
        y = float(table->GetNumber("y", 0.0));
        x = float(table->GetNumber("x", 0.0));
    }
    int layer = 0;
    TString name;
    TString texture;
    float x = 0.0f, y = 0.0f;
};

void Window::PlaceSprite(Sprite* sprite, const SpriteKeys& keys) {
    sprite->SetPosition(TVec2(keys.x, keys.y));
    sprite->SetName(keys.name);
    if (mNesting.empty()) {
        mSprites.push_back(sprite);
    } else {
        mNesting.back()->AddChild(sprite);
    }
    mNesting.push_back(sprite);
}

void Window::AddSprite(TLuaTable* table) {
    const SpriteKeys keys(table);
    PlaceSprite(Sprite::CreateFromTexture(keys.texture, keys.layer), keys);
}

void Window::AddAnimatedSprite(TLuaTable* table) {
    const SpriteKeys keys(table);
    std::shared_ptr<TAnimatedSprite> engineSprite = TAnimatedSprite::Create(keys.layer);
    engineSprite->SetImage(TAnimatedTexture::Get(keys.texture, "", ""));
    PlaceSprite(new AnimatedSprite(engineSprite), keys);
}

void Window::PopSprite() {
    if (!mNesting.empty()) mNesting.pop_back();
}

void Window::RunSpriteScript(TString file) {
    auto script = std::make_unique<TScript>();
    lua_State* L = script->GetState();
    BindMember(L, "AddSprite", this, &Window::AddSprite);
    BindMember(L, "AddAnimatedSprite", this, &Window::AddAnimatedSprite);
    BindMember(L, "PopSprite", this, &Window::PopSprite);
    script->RunScript(file);
}

}  // namespace Quel
