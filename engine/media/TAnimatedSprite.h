#pragma once
// TAnimatedSprite: a sprite that shows an animated texture and animates it
// with the animation's Lua script. Each sprite owns a Lua state in which the
// built-in library "ganimationscript" and the animation's script run;
// playing a named function runs it in a coroutine that the platform's task
// list resumes when its wait is over. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/TString.h"
#include "engine/media/TSprite.h"

class TAnimatedTexture;
class TClock;
class TScript;
struct lua_State;

// The animation side of an animated sprite.
struct TAnimatedSpriteState {
    TAnimatedSpriteState();
    ~TAnimatedSpriteState();
    TAnimatedSpriteState(const TAnimatedSpriteState&) = delete;
    TAnimatedSpriteState& operator=(const TAnimatedSpriteState&) = delete;

    // Retires the running thread and main script (off the task list,
    // unscheduled); the previously retired ones are deleted.
    void Stop();

    int frame = 0;
    // The frames (from 0) of the frame list the script plays now (a sway's
    // loop); empty while it shows no list.
    std::vector<int> frameList;
    std::shared_ptr<TAnimatedTexture> animation;
    std::shared_ptr<TClock> clock;  // null: engine time
    std::unique_ptr<TScript> mainScript;
    std::unique_ptr<TScript> thread;
    std::unique_ptr<TScript> retiredMainScript;
    std::unique_ptr<TScript> retiredThread;
};

class TAnimatedSprite : public TSprite {
public:
    static TClassId ClassId();
    const char* GetClassName() const override;
    bool IsKindOf(TClassId id) const override;
    ~TAnimatedSprite() override;
    void Draw(const TDrawSpec& parent, int depth) override;
    TRect GetBounds(const TDrawSpec& parent, int depth) override;
    bool HitTest(int x, int y, const TDrawSpec& parent, int threshold, int depth) override;
    // The image to draw; it becomes the animation too when it is one.
    void SetImage(std::shared_ptr<TTexture> texture) override;

    static std::shared_ptr<TAnimatedSprite> Create(int layer);
    static std::shared_ptr<TAnimatedSprite> AsAnimatedSprite(const std::shared_ptr<TSprite>& sprite);

    // The clock the script's waits follow (shared: the sprite may outlive
    // whatever made it); a running wait keeps its time left.
    void SetClock(std::shared_ptr<TClock> clock);
    // Indexes below -1 are ignored.
    void SetCurrentFrame(int index);
    int GetCurrentFrame() const { return mState.frame; }
    // The frames (from 0) of the frame list the script plays now, which a
    // loop shows one after another; empty while it shows no list (a
    // function that sets single frames, none playing).
    const std::vector<int>& GetFrameList() const { return mState.frameList; }
    // The animation's frame count; 1 without an animation.
    int GetFrameCount() const;
    const std::shared_ptr<TAnimatedTexture>& GetAnimation() const { return mState.animation; }
    // The state the animation's script runs in; null until the first Play.
    const TScript* GetMainScript() const { return mState.mainScript.get(); }
    // The animation frames and scripts refer to becomes the named one; the
    // drawn image stays. True when it loaded.
    bool Load(TString name, TString image, TString mask);
    // Runs the named function of the animation's script in a new coroutine
    // (the previous one is retired) until its first wait.
    void Play(TString function);
    // Stops the scripts; a script that kills its own sprite runs on to its
    // next wait and is not resumed again.
    void Die();
    // Pause stops the frame changes; resuming continues 1 ms later. Depth
    // reaches animated children.
    void Pause(bool pause, int depth);
    // The coroutine waits for its next frame (or an animated child's does).
    bool IsPlaying(int depth);
    // Only a stop finishes a sprite.
    bool IsFinished(int depth);
    // Takes the sprite from its parent.
    void RemoveSprite();
    // A number from low up to, not including, high; equal bounds give low,
    // reversed bounds are swapped.
    uint32_t Random(uint32_t low, uint32_t high);

protected:
    explicit TAnimatedSprite(int layer);

private:
    void InitScript();
    void ApplyFrame() const;
    // The script functions bound to the sprite.
    int WaitLuaNextFrame(lua_State* L);
    // The list of frame numbers (from 1) the script's frames() plays.
    int SetFrameList(lua_State* L);
    TString GetScript();
    void SetAlphaFromScript(float alpha) { SetAlpha(alpha); }
    void SetLayerFromScript(int layer) { SetLayer(layer); }

    TAnimatedSpriteState mState;
};
