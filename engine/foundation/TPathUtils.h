#pragma once
// Path and text helpers at the system boundary: the UTF-8/UTF-16
// conversions, full paths, the desktop and data folders, and the folder
// enumeration used by the asset scan and the pack discovery.
#include "engine/foundation/TString.h"
#include "platform/win32/Win32Files.h"

// The UTF-8 form of a terminated UTF-16 text (empty for null).
TString Utf16ToUtf8(const char16_t* text);

// The UTF-16 form of a text in one process-wide buffer that stays valid only
// until the next call: copy it or hand it straight to one system call. An
// empty text frees the buffer and gives a static empty string.
const char16_t* Utf8ToUtf16(TString text);

// The absolute, normalised form of a path; empty when it cannot be formed.
TString GetFullPath(const char* path);

// The desktop folder into out (at most size bytes, no trailing separator).
// Returns 0, the needed length when the folder with a separator does not fit,
// or -1 on failure.
int GetSpecialFolder(char* out, int size);

// Builds and creates the game's data folder: the per-user (or, with
// allUsers, the all-users) application-data folder, then the "publisher"
// setting (default "Nimbrel"), then the game name, with a trailing "/".
// Returns 0, the needed length when it does not fit (nothing is created),
// or -1 on failure.
int GetUserDataFolder(bool allUsers, const char* gameName, char* out, int size);

// Enumerates one folder. "." and ".." are never returned; entries come in
// the order the system lists them; a missing folder yields nothing.
class TDirIterator {
public:
    explicit TDirIterator(const char* folder);
    ~TDirIterator();
    TDirIterator(const TDirIterator&) = delete;
    TDirIterator& operator=(const TDirIterator&) = delete;

    // Closes any open enumeration and starts on another folder.
    void Start(const char* folder);
    // The next entry. Without isFolder only files are returned; with it files
    // and folders, and the flag tells which.
    bool Next(TString& name, bool* isFolder = nullptr);

private:
    void Close();

    win::HFIND mFind;
    win::WIN32_FIND_DATAW mData;
};
