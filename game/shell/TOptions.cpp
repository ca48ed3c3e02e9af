#include "game/shell/TOptions.h"

#include <cmath>

#include "engine/foundation/TClock.h"
#include "engine/foundation/TPrefsDB.h"
#include "engine/media/TSound.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TMessage.h"
#include "engine/ui/TSlider.h"
#include "game/shell/TGameApp.h"

namespace {

// The child of that name when it is of the class, else null.
template <class T>
T* FindControl(TWindow* window, const char* name) {
    TWindow* found = window->FindChild(name, -1);
    return found && found->IsKindOf(T::ClassId()) ? static_cast<T*>(found) : nullptr;
}

TPrefsDB* Prefs() {
    TGameApp* app = TGameApp::Get();
    return app ? app->GetPrefsDB() : nullptr;
}

int CurrentUser(TPrefsDB* prefs) { return prefs->GetInt("curuser", -1); }

}  // namespace

void* TOptions::Create() { return new TOptions; }

TClassId TOptions::ClassId() { return reinterpret_cast<TClassId>(&TOptions::Create); }

TOptions::TOptions() {
    mGlobals.Bind("SaveVolumes", this, &TOptions::SaveVolumes);
    mGlobals.Bind("RestoreVolumes", this, &TOptions::RestoreVolumes);
    mSample = TSound::Get("audio/sfx/button_press.ogg", true, TGameApp::kEffectsGroup);
}

TOptions::~TOptions() = default;

const char* TOptions::GetClassName() const { return "TOptions"; }

bool TOptions::IsKindOf(TClassId id) const { return id == ClassId() || TWindow::IsKindOf(id); }

int TOptions::SliderToLevel(float value) { return static_cast<int>(std::lround(value * 1000.0)); }

void TOptions::PostCreate(TWindowStyle*) {
    TGameApp* app = TGameApp::Get();
    TPrefsDB* prefs = Prefs();
    if (!app || !prefs) return;
    // What the player set last, kept or held for this run.
    const int user = CurrentUser(prefs);
    if (TButton* box = FindControl<TButton>(this, "fullscreen")) box->SetToggleState(app->IsFullScreen());
    if (TButton* box = FindControl<TButton>(this, "mutebox"))
        box->SetToggleState(app->GetPlayerInt("soundoff", 0, user) == 1);
    // Not quiet: the sliders' change messages set the play groups.
    if (TSlider* slider = FindControl<TSlider>(this, "sfxlevelslider"))
        slider->SetValue(LevelToSlider(app->GetPlayerInt("soundlevel", TGameApp::kDefaultLevel, user)), false);
    if (TSlider* slider = FindControl<TSlider>(this, "musiclevelslider"))
        slider->SetValue(LevelToSlider(app->GetPlayerInt("musiclevel", TGameApp::kDefaultLevel, user)), false);
    if (TSlider* slider = FindControl<TSlider>(this, "sfxlevelslider")) mOpenedEffects = slider->GetValue();
    if (TSlider* slider = FindControl<TSlider>(this, "musiclevelslider")) mOpenedMusic = slider->GetValue();
    mLoaded = true;
}

void TOptions::Draw() {
    TGameApp* app = TGameApp::Get();
    TButton* box = FindControl<TButton>(this, "fullscreen");
    if (app && box && box->GetToggleState() != app->IsFullScreen()) box->SetToggleState(app->IsFullScreen());
    TWindow::Draw();
}

void TOptions::RestoreVolumes() {
    // Not quiet: the change messages put the play groups back too.
    TSlider* effects = FindControl<TSlider>(this, "sfxlevelslider");
    if (effects && mOpenedEffects >= 0.0f) effects->SetValue(mOpenedEffects, false);
    TSlider* music = FindControl<TSlider>(this, "musiclevelslider");
    if (music && mOpenedMusic >= 0.0f) music->SetValue(mOpenedMusic, false);
}

bool TOptions::OnMessage(TMessage* message) {
    if (message->mType != kSliderValChanged) return false;
    const bool effects = message->mName == TString("sfxlevelslider");
    if (!effects && message->mName != TString("musiclevelslider")) return false;
    TSlider* slider = FindControl<TSlider>(this, message->mName.CStr());
    if (!slider) return false;
    if (!effects) {
        TGameApp::SetMusicVolume(slider->GetValue());
        return true;
    }
    TGameApp::SetEffectsVolume(slider->GetValue());
    // The level is heard while it is set (the music plays anyway); not while
    // the window loads its levels, and not for every pixel of a drag.
    const uint32_t now = GetEngineTime();
    if (mLoaded && mSample && (mLastSample == 0 || now - mLastSample >= kSampleInterval)) {
        mLastSample = now == 0 ? 1 : now;
        mSample->Play(false);
    }
    return true;
}

bool TOptions::SaveVolumes() {
    TPrefsDB* prefs = Prefs();
    TGameApp* app = TGameApp::Get();
    if (!prefs || !app) return false;
    // A level the preferences cannot keep holds for the run (the player is
    // told so).
    bool kept = true;
    if (TSlider* slider = FindControl<TSlider>(this, "sfxlevelslider"))
        kept = app->SetPlayerInt("soundlevel", SliderToLevel(slider->GetValue()), CurrentUser(prefs)) && kept;
    if (TSlider* slider = FindControl<TSlider>(this, "musiclevelslider"))
        kept = app->SetPlayerInt("musiclevel", SliderToLevel(slider->GetValue()), CurrentUser(prefs)) && kept;
    // The full-screen box stored the display's state when it was switched;
    // storing it again tells whether that change is kept too.
    kept = app->SaveFullScreenState() && kept;
    return kept;
}
