/*
 * Holds the game's single application object. It owns the preferences store and the hiscore
 * service, exposes its members to scripts through mGlobals, and manages the player rows, volumes,
 * display mode, garden closing and medals. Settings that could not be written are held in mHeld
 * for the run and read ahead of the store. Deleting a player records its name in an install-wide
 * leftovers list, then removes its scores and garden file, retrying at the next start when that
 * fails. Creating a player of the same name first clears those leftovers. Get returns null until
 * Create has run.
 */
#include "game/shell/TGameApp.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TPrefsDB.h"
#include "engine/foundation/TStringTable.h"
#include "engine/media/TSoundManager.h"
#include "engine/services/TGameState.h"
#include "engine/services/TNbHiscores.h"
#include "engine/ui/TMarkupEscape.h"
#include "engine/ui/TWindow.h"
#include "engine/ui/TWindowManager.h"
#include "game/shell/StorageReason.h"
#include "game/shell/TGardenLink.h"

namespace {

TGameApp* gGameApp = nullptr;

const char* const kGameModeNames[2] = {"cindrel_gamemode1", "cindrel_gamemode2"};
const char* const kMedalNames[2] = {"cindrel_medal1", "cindrel_medal2"};

// The medal game data the game records with every medal.
const char* const kMedalGameData = "12345";

// Player names compare case-blind through this, so "Ann" and "ANN" count as one name.
TString FoldCase(TString text) {
    TString folded = text;
    folded.ToLower();
    return folded;
}

void SetMasterVolume(float volume) {
    if (TSoundManager* sound = TSoundManager::Get()) sound->SetMasterVolume(volume);
}

}  // namespace

// Effects and the default group share one level.
void TGameApp::SetEffectsVolume(float volume) {
    if (TSoundManager* sound = TSoundManager::Get()) {
        sound->SetGroupVolume(kEffectsGroup, volume);
        sound->SetGroupVolume(kDefaultGroup, volume);
    }
}

void TGameApp::SetMusicVolume(float volume) {
    if (TSoundManager* sound = TSoundManager::Get()) sound->SetGroupVolume(kMusicGroup, volume);
}

// Only 0 and 1 index the name tables; any other index gives an empty string instead of reading
// past them.
const char* GameModeName(int index) { return index == 0 || index == 1 ? kGameModeNames[index] : ""; }
const char* MedalName(int index) { return index == 0 || index == 1 ? kMedalNames[index] : ""; }

// Builds a file name for any player name. ASCII letters fold to lower case, digits, "-" and "_"
// stay, and every other byte becomes "%" plus two hex digits; for example, "Ann B." gives
// "user:ann%20b%2e.sav". Folding gives names that differ only in case one file, matching
// IsNameInUse.
TString PlayerSaveFileName(TString name) {
    static const char kHex[] = "0123456789abcdef";
    TString encoded = "user:";
    const char* p = name.CStr();
    for (int i = 0; i < name.Length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        const unsigned char lower = static_cast<unsigned char>(std::tolower(c));
        if ((lower >= 'a' && lower <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
            encoded += static_cast<char>(lower);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    return encoded + ".sav";
}

namespace {

// The install-wide list of deleted players whose scores or garden are still
// to be removed: each name with "%" and line ends written as "%25" and
// "%0a", one a line.
const char kLeftoversKey[] = "deletedplayers";

// Reverses JoinLeftovers: "%25" and "%0a" become "%" and a line end, other bytes stay, and empty
// lines are skipped; for example, "a%25b\n\nc" gives "a%b" and "c".
std::vector<TString> SplitLeftovers(const TString& text) {
    std::vector<TString> names;
    std::string name;
    const std::string all(text.CStr());
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] == '\n') {
            if (!name.empty()) names.emplace_back(name.c_str());
            name.clear();
        } else if (all[i] == '%' && all.compare(i, 3, "%25") == 0) {
            name += '%', i += 2;
        } else if (all[i] == '%' && all.compare(i, 3, "%0a") == 0) {
            name += '\n', i += 2;
        } else {
            name += all[i];
        }
    }
    if (!name.empty()) names.emplace_back(name.c_str());
    return names;
}

TString JoinLeftovers(const std::vector<TString>& names) {
    std::string text;
    for (const TString& n : names) {
        // Each name ends with a line end, so an empty list gives an empty text, and escaping keeps
        // a name that holds a line end as one entry.
        for (const char* c = n.CStr(); *c; ++c) text += *c == '%' ? "%25" : *c == '\n' ? "%0a" : std::string(1, *c);
        text += '\n';
    }
    return TString(text.c_str());
}

}  // namespace

TGameApp* TGameApp::Create() {
    // Only one app exists at a time; an earlier one is destroyed first.
    Destroy();
    gGameApp = new TGameApp;
    // The stored player comes back with its hiscore name and volumes.
    gGameApp->SetCurrentUser(gGameApp->CurrentUserOrNone());
    // Leftovers of earlier deletions are retried once at each start.
    gGameApp->DropLeftoversAtStart();
    return gGameApp;
}

TGameApp* TGameApp::Get() { return gGameApp; }

void TGameApp::Destroy() {
    if (!gGameApp) return;
    TGameApp* app = gGameApp;
    // The global is cleared before the delete, so Get returns null while the destructor runs.
    gGameApp = nullptr;
    delete app;
}

TGameApp::TGameApp() {
    BindScriptFunctions();
    // Both read "encryptionkey", which ConfigureGame stored.
    mPrefs = new TPrefsDB(true);
    mHiscores = new TNbHiscores(true);
}

TGameApp::~TGameApp() {
    // The script bindings are cleared before the stores they call into are deleted.
    mGlobals.Clear();
    delete mPrefs;
    mPrefs = nullptr;
    delete mHiscores;
    mHiscores = nullptr;
}

void TGameApp::BindScriptFunctions() {
    mGlobals.Bind("ToggleFullScreen", this, &TGameApp::ToggleFullScreen);
    mGlobals.Bind("ToggleSoundMute", this, &TGameApp::ToggleSoundMute);
    mGlobals.Bind("SetCurrentGameMode", this, &TGameApp::SetCurrentGameMode);
    mGlobals.Bind("SetLastGameMode", this, &TGameApp::SetLastGameMode);
    mGlobals.Bind("GetNumUsers", this, &TGameApp::GetNumUsers);
    mGlobals.Bind("CreateNewUser", this, &TGameApp::CreateNewUser);
    mGlobals.Bind("SetCurrentUser", this, &TGameApp::SetCurrentUser);
    mGlobals.Bind("GetCurrentUser", this, &TGameApp::GetCurrentUser);
    mGlobals.Bind("GetUserNameIndex", this, &TGameApp::GetUserNameIndex);
    mGlobals.Bind("ChangeCurrentUserName", this, &TGameApp::ChangeCurrentUserName);
    mGlobals.Bind("DeleteUser", this, &TGameApp::DeleteUser);
    mGlobals.Bind("IsNameInUse", this, &TGameApp::IsNameInUse);
    mGlobals.Bind("QuitToMainMenu", this, &TGameApp::QuitToMainMenu);
    mGlobals.Bind("QuitGardenToMenu", this, &TGameApp::QuitGardenToMenu);
    mGlobals.Bind("IsTutorialGardenOpen", this, &TGameApp::IsTutorialGardenOpen);
    mGlobals.Bind("SaveGardenForLeaving", this, &TGameApp::SaveGardenForLeaving);
    mGlobals.Bind("GetStorageProblem", this, &TGameApp::GetStorageProblem);
    mGlobals.Bind("GetDeleteProblem", this, &TGameApp::GetDeleteProblem);
    mGlobals.Bind("GetStorageReason", this, &TGameApp::GetStorageReason);
    mGlobals.Bind("LogHighScore", this, &TGameApp::LogHighScore);
    mGlobals.Bind("NumMedalsToSubmit", this, &TGameApp::NumMedalsToSubmit);
    mGlobals.Bind("NumEarnedMedals", this, &TGameApp::NumEarnedMedals);
    mGlobals.Bind("GetMedalName", this, &TGameApp::GetMedalName);
    mGlobals.Bind("GetMedalType", this, &TGameApp::GetMedalType);
    mGlobals.Bind("GetMedalGameMode", this, &TGameApp::GetMedalGameMode);
    mGlobals.Bind("GetMedalGameData", this, &TGameApp::GetMedalGameData);
    mGlobals.Bind("GetNBGameModeName", this, &TGameApp::GetNBGameModeName);
    mGlobals.Bind("GetNBMedalName", this, &TGameApp::GetNBMedalName);
    mGlobals.Bind("CPP_EnableCursor", this, &TGameApp::EnableCursor);
}

TString TGameApp::Localized(TString label, TString a1, TString a2) {
    TPlatform* platform = TPlatform::Get();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    // Without a platform or a string table the label itself comes back, so the text still names
    // the problem.
    return strings ? strings->GetString(label, a1, a2) : label;
}

TString TGameApp::GetStorageProblem() {
    // Empty unless the store reports that it is kept for this run only.
    if (!mPrefs->IsKeptForRunOnly()) return TString();
    // The folder the game could not keep its files in, as the player finds it.
    TString folder = mPrefs->GetPath();
    // Cuts the path at its last "/" to name the folder; a path with no slash after its first
    // character stays whole. For example, "/a/b/prefs" gives "/a/b".
    for (int i = folder.Length() - 1; i > 0; --i) {
        if (folder[i] == '/') {
            folder = folder.Substring(0, i);
            break;
        }
    }
    // The folder is escaped because it is placed into markup text.
    return Localized("storagerunonly", Localized(StorageReasonLabel(mPrefs->GetOpenError())), EscapeMarkup(folder));
}

TString TGameApp::GetStorageReason() { return Localized(StorageReasonLabel(mPrefs->GetWriteError())); }

// Gives -1 when no current player is stored, unlike GetCurrentUserName and ChangeCurrentUserName,
// which fall back to row 0.
int TGameApp::CurrentUserOrNone() { return mPrefs->GetInt("curuser", -1); }

void TGameApp::ApplyDisplaySettings() {
    // The display mode lives in the install-wide row -1, not per player, and defaults to full
    // screen.
    const bool fullScreen = GetPlayerInt("fullscreen", 1, -1) == 1;
    if (TPlatform* platform = TPlatform::Get()) platform->SetDisplayMode(kWidth, kHeight, fullScreen);
    ApplyUserVolumes();
}

void TGameApp::ApplyUserVolumes() {
    const int user = CurrentUserOrNone();
    const int sound = GetPlayerInt("soundlevel", kDefaultLevel, user);
    const int music = GetPlayerInt("musiclevel", kDefaultLevel, user);
    const int off = GetPlayerInt("soundoff", 0, user);
    // Stored levels are thousandths: 750 gives a volume of 0.75.
    SetEffectsVolume(sound / 1000.0f);
    SetMusicVolume(music / 1000.0f);
    // Mute acts on the master volume, so the group levels stay set for when sound returns.
    SetMasterVolume(off != 0 ? 0.0f : 1.0f);
}

bool TGameApp::IsFullScreen() const {
    TPlatform* platform = TPlatform::Get();
    return platform && platform->IsFullScreen();
}

bool TGameApp::SaveFullScreenState() { return SetPlayerInt("fullscreen", IsFullScreen() ? 1 : 0, -1); }

int TGameApp::GetPlayerInt(const char* key, int defaultValue, int user) {
    auto held = mHeld.find({user, TString(key)});
    // A value held after a failed write wins over the store, which still holds the old one.
    return held != mHeld.end() ? held->second : mPrefs->GetInt(key, defaultValue, user);
}

bool TGameApp::SetPlayerInt(const char* key, int value, int user) {
    const std::pair<int, TString> slot(user, TString(key));
    if (mPrefs->SetInt(key, value, user)) {
        // A successful write ends any held value, so the store is read again.
        mHeld.erase(slot);
        return true;
    }
    // Not kept in the file (a full disk): the change holds until the game
    // ends, as the player is told.
    mHeld[slot] = value;
    return false;
}

TString TGameApp::GetCurrentUserName() { return mPrefs->GetValue("name", "", mPrefs->GetInt("curuser", 0)); }

bool TGameApp::IsCurrentUserNew() {
    const int current = CurrentUserOrNone();
    // Only names created during this run are in mNewNames, so a player from an earlier run is not
    // new.
    return current >= 0 && mNewNames.count(GetUserNameIndex(current)) != 0;
}

bool TGameApp::ToggleFullScreen() {
    TPlatform* platform = TPlatform::Get();
    // When the switch fails, the stored state is left as it was.
    if (!platform || !platform->SetFullScreen(!platform->IsFullScreen())) {
        Log("TGameApp::ToggleFullScreen: the display did not switch.");
        return false;
    }
    SaveFullScreenState();
    return true;
}

bool TGameApp::ToggleSoundMute() {
    const int user = CurrentUserOrNone();
    // Flips 0 and 1; the double modulo keeps the result at 0 or 1 even for a negative stored
    // value, so -2 gives 1.
    const int off = ((GetPlayerInt("soundoff", 0, user) + 1) % 2 + 2) % 2;
    TGameState* state = TGameState::GetInstance();
    // The game state hears the new mute first, and when it exists its QueryMuteGame answer decides
    // the master volume.
    if (state) state->SetStateInt("mute", off);
    const bool kept = SetPlayerInt("soundoff", off, user);
    const bool mute = state ? state->QueryMuteGame() : off != 0;
    SetMasterVolume(mute ? 0.0f : 1.0f);
    // Returns whether the change reached storage; the mute applies either way.
    return kept;
}

int TGameApp::GetNumUsers() { return mPrefs->GetNumUsers(); }

bool TGameApp::CreateNewUser(TString name) {
    // What a deleted player of that name left must not pass to the new one.
    for (const TString& gone : SplitLeftovers(mPrefs->GetValue(kLeftoversKey, ""))) {
        if (FoldCase(gone) == FoldCase(name) && !DropLeftovers(gone)) {
            Log("TGameApp::CreateNewUser: %s: what a deleted player of that name left could not be removed.",
                name.CStr());
            return false;
        }
    }
    // The new row goes after the last, so its index is the current count.
    const int index = GetNumUsers();
    const int current = CurrentUserOrNone();
    // The new player starts with the current player's sound settings, held values included.
    const int sound = GetPlayerInt("soundlevel", kDefaultLevel, current);
    const int music = GetPlayerInt("musiclevel", kDefaultLevel, current);
    const int off = GetPlayerInt("soundoff", 0, current);
    // One commit for the whole row: the player is kept whole or not at all.
    const bool kept = mPrefs->SetValue("name", name, index, false) &&
                      mPrefs->SetInt("soundlevel", sound, index, false) &&
                      mPrefs->SetInt("musiclevel", music, index, false) && mPrefs->SetInt("soundoff", off, index);
    if (!kept) {
        Log("TGameApp::CreateNewUser: the new player %s could not be kept.", name.CStr());
        return false;
    }
    // Marked as new before becoming current, so IsCurrentUserNew is true for it at once.
    mNewNames.insert(name);
    SetCurrentUser(index);
    return true;
}

void TGameApp::SetCurrentUser(int index) {
    // -1 clears the current player; an index past the last is ignored without a log.
    if (index < -1 || index >= GetNumUsers()) {
        if (index < -1) Log("TGameApp::SetCurrentUser: refused index %d.", index);
        return;
    }
    mPrefs->SetInt("curuser", index);
    if (index < 0) return;
    // Only a real player reaches here: the hiscore service gets the name as its parameter 1 and
    // the player's volumes apply, while -1 keeps the old volumes.
    mHiscores->SetParam(1, GetUserNameIndex(index));
    ApplyUserVolumes();
}

int TGameApp::GetCurrentUser() { return CurrentUserOrNone(); }

TString TGameApp::GetUserNameIndex(int index) {
    // Reading past the last player would add nameless rows: answer "" instead.
    if (index < 0 || index >= GetNumUsers()) return TString();
    return mPrefs->GetValue("name", "", index);
}

// Writes to row 0 when no current player is stored.
void TGameApp::ChangeCurrentUserName(TString name) { mPrefs->SetValue("name", name, mPrefs->GetInt("curuser", 0)); }

bool TGameApp::DropLeftovers(TString name) {
    // The scores first, then the garden: each goes whole or stays whole.
    // The system's reason of the first that stays is kept for the player.
    mLeftoversError = 0;
    // errno is cleared before each call so that the reason kept belongs to that call.
    errno = 0;
    bool dropped = mHiscores->DeleteUser(name);
    if (!dropped) mLeftoversError = errno;
    const TString garden = PlayerSaveFileName(name);
    errno = 0;
    if (FileExists(garden.CStr()) && !FileDelete(garden.CStr())) {
        Log("TGameApp: the garden of the deleted player %s could not be removed (%s).", name.CStr(),
            std::strerror(errno));
        // The garden's reason is kept only when the scores went, so the reason of the first
        // failure wins.
        if (dropped) mLeftoversError = errno;
        dropped = false;
    }
    if (!dropped) return false;
    // The list is read again from the store, so the removal works on the list as it now stands.
    std::vector<TString> names = SplitLeftovers(mPrefs->GetValue(kLeftoversKey, ""));
    const size_t before = names.size();
    // Removal is by exact match, and every copy of the name goes.
    names.erase(std::remove(names.begin(), names.end(), name), names.end());
    // A list that cannot be shortened only makes the next start look again.
    if (names.size() != before) mPrefs->SetValue(kLeftoversKey, JoinLeftovers(names));
    return true;
}

void TGameApp::DropLeftoversAtStart() {
    // Nothing is retried while the store is kept for this run only.
    if (mPrefs->IsKeptForRunOnly()) return;
    // Iterates a copy of the list; the branch below and DropLeftovers rewrite the stored list, not
    // this copy.
    for (const TString& name : SplitLeftovers(mPrefs->GetValue(kLeftoversKey, ""))) {
        // A gardener of that name now owns what the name has.
        if (IsNameInUse(name)) {
            std::vector<TString> names = SplitLeftovers(mPrefs->GetValue(kLeftoversKey, ""));
            names.erase(std::remove(names.begin(), names.end(), name), names.end());
            mPrefs->SetValue(kLeftoversKey, JoinLeftovers(names));
            continue;
        }
        if (DropLeftovers(name))
            Log("TGameApp: the scores and garden left by the deleted player %s were removed.", name.CStr());
    }
}

bool TGameApp::DeleteUser(int index) {
    mDeleteProblem = TString();
    const int count = GetNumUsers();
    if (index < 0 || index >= count) {
        Log("TGameApp::DeleteUser: no player %d.", index);
        return false;
    }
    const int current = CurrentUserOrNone();
    const TString name = GetUserNameIndex(index);
    // The row goes together with a note of what it leaves (its scores and
    // its garden), in one commit: when it cannot go, the player stays whole;
    // when it goes, what it leaves is dropped now or at the next start, and
    // never reaches a new player of the same name.
    std::vector<TString> names = SplitLeftovers(mPrefs->GetValue(kLeftoversKey, ""));
    // A name already noted is not added twice.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    const bool noted = mPrefs->SetValue(kLeftoversKey, JoinLeftovers(names), -1, false);
    // The store's DeleteUser returns the new row count: an unchanged count means the row stayed,
    // and a note that could not be written is treated the same way.
    const int left = noted ? mPrefs->DeleteUser(index) : count;
    if (left == count) {
        Log("TGameApp::DeleteUser: player %s could not be removed; his garden and scores stay.", name.CStr());
        return false;
    }
    // The settings held for this run move with the rows.
    std::map<std::pair<int, TString>, int> held;
    // Held values of the deleted row are dropped and later rows move up one; for example, deleting
    // row 1 moves a value held for row 3 to row 2, while row -1 stays.
    for (const auto& [slot, value] : mHeld) {
        if (slot.first == index) continue;
        held[{slot.first > index ? slot.first - 1 : slot.first, slot.second}] = value;
    }
    mHeld.swap(held);
    if (!DropLeftovers(name)) {
        Log("TGameApp::DeleteUser: the scores or garden of %s stay until the next start.", name.CStr());
        // The player's message names the deleted player and the reason of the first removal that
        // failed.
        mDeleteProblem =
            Localized("playerleftovers", EscapeMarkup(name), Localized(StorageReasonLabel(mLeftoversError)));
    }
    // Another gardener's row going keeps the current one current (one place
    // earlier when the deleted row came before it); only when the current one
    // itself goes does the one before it, or the new last one, take its place.
    if (current != index && current >= 0 && current < left + 1) {
        SetCurrentUser(index < current ? current - 1 : current);
        return true;
    }
    // Deleting the current row picks the row before it; deleting row 0 picks the new last row, or
    // -1 when no row is left.
    SetCurrentUser(index - 1 >= 0 ? index - 1 : left - 1);
    return true;
}

TString TGameApp::GetDeleteProblem() { return mDeleteProblem; }

bool TGameApp::IsNameInUse(TString name) {
    const TString folded = FoldCase(name);
    const int count = GetNumUsers();
    for (int i = 0; i < count; ++i) {
        // Each call reads every name from the store and compares it case-folded.
        if (FoldCase(GetUserNameIndex(i)) == folded) return true;
    }
    return false;
}

void TGameApp::QuitToMainMenu() {
    TWindowManager* manager = TWindowManager::Get();
    if (!manager) return;
    // Pops modal layers until the top one has no parent; that layer stays.
    for (TWindow* top = manager->GetTopModal(); top && top->GetParent(); top = manager->GetTopModal()) {
        manager->DoPopModal(top->GetIdString());
        // A layer that does not leave the stack would hold the loop.
        if (manager->GetTopModal() == top) break;
    }
}

namespace {

// Takes a closed garden out of the window tree, so that nothing of it (its
// timer above all) outlives the garden's objects.
void RemoveGardenWindow(TWindow* garden) {
    TWindowManager* manager = TWindowManager::Get();
    if (!garden || !manager) return;
    // A garden shown as a modal layer is popped; otherwise it is detached from its parent and
    // destroyed.
    for (TWindow* layer : manager->GetModalStack()) {
        if (layer == garden) {
            manager->DoPopModal(garden->GetIdString());
            return;
        }
    }
    if (TWindow* parent = garden->GetParent()) {
        parent->RemoveChild(garden);
        manager->DestroyWindow(garden);
    }
}

}  // namespace

TString TGameApp::SaveGardenForLeaving() {
    TGardenLink* garden = TGardenLink::Get();
    TWindow* screen = garden ? garden->GetWindow() : nullptr;
    // Cleared first, so a failed or skipped save leaves no screen marked as saved.
    mSavedForLeaving = nullptr;
    // No save while a comic or the tutorial runs; the empty answer then reports nothing to the
    // player.
    if (!screen || garden->IsComicRunning() || garden->IsTutorialRunning()) return TString();
    garden->SetAutosave(false);
    if (garden->SaveGame()) {
        // CloseGarden sees this screen and skips a second save.
        mSavedForLeaving = screen;
        return TString();
    }
    // Not saved: the close tries once more.
    return garden->TakeNotice();
}

bool TGameApp::CloseGarden() {
    TGardenLink* garden = TGardenLink::Get();
    TWindow* screen = garden ? garden->GetWindow() : nullptr;
    // The earlier save counts only if the same garden window is still the open one.
    const bool saved = screen && screen == mSavedForLeaving;
    mSavedForLeaving = nullptr;
    if (!screen) return false;
    if (!saved && !garden->IsComicRunning() && !garden->IsTutorialRunning()) {
        garden->SetAutosave(false);
        if (!garden->SaveGame())
            Log("TGameApp::CloseGarden: the garden was left unsaved: %s", garden->TakeNotice().CStr());
    }
    // The garden's objects are cleared before its window leaves the tree.
    garden->ClearAll();
    RemoveGardenWindow(screen);
    return true;
}

void TGameApp::QuitGardenToMenu() {
    if (!CloseGarden()) Log("QuitGardenToMenu: no garden is open.");
}

bool TGameApp::IsTutorialGardenOpen() {
    TGardenLink* garden = TGardenLink::Get();
    return garden && garden->GetWindow() && garden->IsTutorialRunning();
}

void TGameApp::LogHighScore(int score, bool medal1, bool medal2) {
    // Game mode 1 keeps every score; the other modes one row per player.
    const int scoreType = mCurrentGameMode == 1 ? 0 : 1;
    // The flag is true for every mode but 1.
    mHiscores->LogScore(score, scoreType != 0, nullptr);
    if (medal1) mHiscores->AwardMedal(kMedalNames[0], 0, kMedalGameData);
    if (medal2) mHiscores->AwardMedal(kMedalNames[1], 1, kMedalGameData);
    // The score also goes to the game state, whose "LastGameHiScore" the session metrics block
    // reads.
    if (TGameState* state = TGameState::GetInstance()) state->SetStateInt("LastGameHiScore", score);
}

int TGameApp::NumMedalsToSubmit() { return mHiscores->GetNumMedalsToSubmit(); }

int TGameApp::NumEarnedMedals() { return mHiscores->GetNumEarnedMedals(); }

TString TGameApp::GetMedalName(int index) {
    TString name;
    // Unwanted fields are passed as null; a name the call does not fill stays empty.
    mHiscores->GetMedal(index, &name, nullptr, nullptr, nullptr);
    return name;
}

int TGameApp::GetMedalType(int index) {
    // Stays -1 when GetMedal leaves the type unset.
    int type = -1;
    mHiscores->GetMedal(index, nullptr, &type, nullptr, nullptr);
    return type;
}

TString TGameApp::GetMedalGameMode(int index) {
    TString mode;
    mHiscores->GetMedal(index, nullptr, nullptr, &mode, nullptr);
    return mode;
}

TString TGameApp::GetMedalGameData(int index) {
    TString data;
    mHiscores->GetMedal(index, nullptr, nullptr, nullptr, &data);
    return data;
}

// Indexes other than 0 and 1 give an empty name.
TString TGameApp::GetNBGameModeName(int index) { return GameModeName(index); }

TString TGameApp::GetNBMedalName(int index) { return MedalName(index); }

void TGameApp::EnableCursor(bool shown) {
    if (TPlatform* platform = TPlatform::Get()) platform->ShowCursor(shown);
}
