#pragma once
// TOptions: the options window (type "OptionsWindow"). Its controls come from
// its creation table; the window ties four of them to the preferences: the
// check boxes "fullscreen" and "mutebox" show the display and mute states,
// the sliders "sfxlevelslider" and "musiclevelslider" show the current
// player's levels and change the play groups' volumes while they move, and
// the script function "SaveVolumes" stores both levels. Moving the effects
// slider plays a sample effect at the new level; the full-screen box follows
// the display however it was switched; "RestoreVolumes" puts the sliders back
// to the levels the window opened with (Cancel). Main thread only.
#include <cstdint>
#include <memory>

#include "engine/ui/TWindow.h"
#include "engine/ui/TWindowGlobals.h"

class TSound;

class TOptions : public TWindow {
public:
    static void* Create();
    static TClassId ClassId();

    TOptions();
    ~TOptions() override;
    const char* GetClassName() const override;
    bool IsKindOf(TClassId id) const override;

    // Loads the control states; the window keeps the size and place Init gave it.
    void PostCreate(TWindowStyle* style) override;
    // Slider changes reach the play groups at once.
    bool OnMessage(TMessage* message) override;
    // The full-screen box shows the display's state (Alt+Enter switches it
    // behind the window's back), then the window draws.
    void Draw() override;

    // "SaveVolumes": both slider levels to the current player's preferences,
    // and the display's full-screen state; false when they could not all be
    // kept (a full disk), so that the script can tell the player.
    bool SaveVolumes();
    // "RestoreVolumes": both sliders back to the levels they opened with,
    // heard at once; nothing is stored.
    void RestoreVolumes();

    // The sample effect played while the effects slider moves, at most once
    // in this many milliseconds.
    static constexpr uint32_t kSampleInterval = 150;

    // A preference level (0-1000) as a slider value and back (rounded).
    static float LevelToSlider(int level) { return level / 1000.0f; }
    static int SliderToLevel(float value);

private:
    TWindowGlobals mGlobals;
    std::shared_ptr<TSound> mSample;
    bool mLoaded = false;  // the controls hold the stored states
    uint32_t mLastSample = 0;
    float mOpenedEffects = -1.0f;  // slider values at opening
    float mOpenedMusic = -1.0f;
};
