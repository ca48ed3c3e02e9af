#pragma once
// TGameApp: the game's one application object. It owns the preferences
// database and the hiscore service, keeps the current and the last game mode
// (1 and 2 are the game modes; 0 or less means no game is running), manages
// the players (user rows of the preferences database with a name and sound
// settings), applies the display and volume preferences, logs scores and
// medals, and offers all of this to the window scripts as global
// functions of the window manager's main script. Main thread only.
#include <map>
#include <set>
#include <utility>

#include "engine/foundation/TString.h"
#include "engine/ui/TWindowGlobals.h"

class TPrefsDB;
class TNbHiscores;
class TWindow;

class TGameApp {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;
    // Preference defaults.
    static constexpr int kDefaultLevel = 750;
    // Play groups: sound effects play in 1000 and 0, music in 1001.
    static constexpr int kEffectsGroup = 1000;
    static constexpr int kDefaultGroup = 0;
    static constexpr int kMusicGroup = 1001;

    // Volumes of the effect groups and of the music group (1.0 is full).
    static void SetEffectsVolume(float volume);
    static void SetMusicVolume(float volume);

    // Deletes an existing instance the way Destroy does, then makes a new one.
    static TGameApp* Create();
    // The instance, or null before Create and after Destroy.
    static TGameApp* Get();
    // Deletes the preferences database, then the hiscore service, then the
    // instance; its script functions become nil.
    static void Destroy();

    TPrefsDB* GetPrefsDB() const { return mPrefs; }
    TNbHiscores* GetHiscores() const { return mHiscores; }

    // 800 x 600, full screen exactly when "fullscreen" (install-wide,
    // default 1) is 1; then the current player's volumes.
    void ApplyDisplaySettings();
    // Sound-effect groups 1000 and 0, music group 1001, and the master
    // volume (0 while the player's sound is off).
    void ApplyUserVolumes();
    // Stores the display's full-screen state as "fullscreen"; false when it
    // could not be kept (logged).
    bool SaveFullScreenState();
    // A player's setting ("soundlevel", "musiclevel", "soundoff"; user -1
    // for "fullscreen"): the value held for this run when the preferences
    // could not keep the last change, else the stored one. SetPlayerInt
    // stores it; false when it could not be kept, and then the value holds
    // until the game ends.
    int GetPlayerInt(const char* key, int defaultValue, int user);
    bool SetPlayerInt(const char* key, int value, int user);
    bool IsFullScreen() const;
    // The name of player "curuser" (read with default 0).
    TString GetCurrentUserName();
    // Whether the current player was made in this run (a first greeting is
    // no "welcome back").
    bool IsCurrentUserNew();

    // Script functions (also called from C++).
    bool ToggleFullScreen();
    // Switches the current player's sound off or on; false when the change
    // could not be kept in the preferences (it is in force for this run).
    bool ToggleSoundMute();
    void SetCurrentGameMode(int mode) { mCurrentGameMode = mode; }
    void SetLastGameMode(int mode) { mLastGameMode = mode; }
    int GetCurrentGameMode() const { return mCurrentGameMode; }
    int GetLastGameMode() const { return mLastGameMode; }
    int GetNumUsers();
    // Appends a player, copies the current player's sound settings to it and
    // makes it current. False when the player could not be kept: nothing of
    // it is stored and the current player stays.
    bool CreateNewUser(TString name);
    // -1 (no player) up to the last player; anything else changes nothing.
    void SetCurrentUser(int index);
    int GetCurrentUser();
    // "" for an index that names no player (nothing is added).
    TString GetUserNameIndex(int index);
    void ChangeCurrentUserName(TString name);
    // Removes the player whole: its row, its hiscore records and its saved
    // garden. The current player stays current unless it is the one
    // removed; then the previous player (or the new last one) becomes
    // current. An index that names no player changes nothing. The row goes
    // in one commit with a note of what it leaves, so that a failure leaves
    // the player whole: false when the row could not be removed (nothing
    // else is then touched). Records or a garden that cannot go at once
    // (a full disk) stay noted and are dropped at the next start (or before
    // a new player takes the name); GetDeleteProblem then tells the player
    // so ("" after a delete that went whole).
    bool DeleteUser(int index);
    TString GetDeleteProblem();
    // Whether a player has this name, ignoring letter case.
    bool IsNameInUse(TString name);
    // Pops modal windows until the top one has no parent.
    void QuitToMainMenu();
    // What the player is told at the start when the preferences could not
    // be kept in their file (a full disk, a folder the game may not write
    // in): that nothing is kept this time, why, and the folder; "" when the
    // file is in use.
    TString GetStorageProblem();
    // Why the last change of the preferences (a new player, a deleted one,
    // an option) could not be kept, in the player's words: the disk is
    // full, a limit was reached, the game may not write in its folder, ...
    TString GetStorageReason();
    // Saves an open garden before the player leaves it, while it still
    // shows (not while its comic or tutorial runs; autosave goes off): ""
    // when it was saved or had nothing to save, else the garden's words for
    // why it could not be, for the player to read before the garden goes.
    TString SaveGardenForLeaving();
    // Leaves an open garden: saved as the quit saves it (not while its comic
    // or tutorial runs, and not again after SaveGardenForLeaving saved it),
    // cleared, its window taken out of the tree. False when no garden is
    // open.
    bool CloseGarden();
    // The garden's pause menu: leaves the open garden for the main menu.
    void QuitGardenToMenu();
    // Whether the open garden runs its tutorial: such a garden is never
    // saved, so leaving it loses it (the pause menu asks first).
    bool IsTutorialGardenOpen();
    void LogHighScore(int score, bool medal1, bool medal2);
    int NumMedalsToSubmit();
    int NumEarnedMedals();
    TString GetMedalName(int index);
    // -1 for an index that names no medal.
    int GetMedalType(int index);
    TString GetMedalGameMode(int index);
    TString GetMedalGameData(int index);
    TString GetNBGameModeName(int index);
    TString GetNBMedalName(int index);
    void EnableCursor(bool shown);

    ~TGameApp();
    TGameApp(const TGameApp&) = delete;
    TGameApp& operator=(const TGameApp&) = delete;

private:
    TGameApp();
    void BindScriptFunctions();
    // "curuser" with the default -1.
    int CurrentUserOrNone();
    // Drops what a deleted player left (hiscore records, saved garden) and
    // takes the name off the note; false when something stays.
    bool DropLeftovers(TString name);
    // At the start: drops what deleted players left, unless a player of
    // the name exists again (the note goes then).
    void DropLeftoversAtStart();
    // The string table's text of a label with up to two arguments.
    static TString Localized(TString label, TString a1 = TString(), TString a2 = TString());

    TPrefsDB* mPrefs = nullptr;
    TNbHiscores* mHiscores = nullptr;
    int mCurrentGameMode = 0;
    int mLastGameMode = 0;
    std::set<TString> mNewNames;  // players made in this run
    // The garden screen SaveGardenForLeaving saved, so that closing it does
    // not save it twice.
    TWindow* mSavedForLeaving = nullptr;
    // Settings the preferences could not keep, by (user, key), for this run.
    std::map<std::pair<int, TString>, int> mHeld;
    TString mDeleteProblem;   // what the last DeleteUser left behind, for the player
    int mLeftoversError = 0;  // why the last DropLeftovers kept something (errno)
    TWindowGlobals mGlobals;
};

// The game-mode and medal names behind ConfigureGame's settings and the
// script functions: entries 0 and 1, "" for any other index.
const char* GameModeName(int index);
const char* MedalName(int index);

// The save file of a player: "user:" + the encoded name + ".sav". The name is
// lower-cased and every byte other than a-z, 0-9, '-' and '_' becomes
// "%xx", so no name can leave the user folder, name another kind of file or
// reach the file of a player whose name differs only in case.
TString PlayerSaveFileName(TString name);
