#pragma once
// TOptions: the options window (type "OptionsWindow"). Its controls come from
// its creation table; the window ties four of them to the preferences: the
// check boxes "fullscreen" and "mutebox" show the display and mute states,
// the sliders "sfxlevelslider" and "musiclevelslider" show the current
// player's levels and change the play groups' volumes while they move, and
// the script function "SaveVolumes" stores both levels. Main thread only.
#include "engine/ui/TWindow.h"
#include "engine/ui/TWindowGlobals.h"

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

    // "SaveVolumes": both slider levels to the current player's preferences.
    void SaveVolumes();

    // A preference level (0-1000) as a slider value and back (rounded).
    static float LevelToSlider(int level) { return level / 1000.0f; }
    static int SliderToLevel(float value);

private:
    TWindowGlobals mGlobals;
};
