#pragma once
// TPrefsDB: the player's preferences and the game's install-wide values, kept
// in "user:prefsdb.dat" (an SQLite file). Values are stored under string keys
// for the whole install (user -1) or for one of its users (0, 1, ...), and are
// enciphered with the game's key ("encryptionkey") so that the file cannot be
// edited by hand; keys are stored in plain text. One file may hold several
// installs; the install is chosen by "install.txt", else the setting
// "installkey", else "unknown". Main thread only.
//
// Tables (the former views):
//   metaglobals(key, value)             "lastkey": the current install key
//   install(id, key)                    one row per install
//   globals(install, key, value)        install-wide values
//   users(id, install, position)        the install's users, in order
//   user(user, key, value)              each user's values
//
// Changes are written when committed: with auto-commit on, at construction
// when a new install was added, by SetValue/SetInt with commit, by DeleteUser
// and at destruction. Changes never committed are dropped when the file is
// closed.
#include "engine/foundation/TCipher.h"
#include "engine/foundation/TString.h"

class TPrefsStore;

class TPrefsDB {
public:
    // Opens or creates the file and selects the install.
    explicit TPrefsDB(bool autoCommit);
    ~TPrefsDB();
    TPrefsDB(const TPrefsDB&) = delete;
    TPrefsDB& operator=(const TPrefsDB&) = delete;

    // The value stored under the key for the user (-1: install-wide), or the
    // default when there is none. Reading never creates a user.
    TString GetValue(TString key, TString defaultValue, int user = -1);
    // Stores the value; a user index past the last user creates the users up
    // to it. Commits when commit is true and auto-commit is on. False when
    // the value could not be stored or committed (a full disk): the failure
    // is logged with the file and the key, and every change since the last
    // commit is dropped, so the file and the users read back as they were.
    bool SetValue(TString key, TString value, int user = -1, bool commit = true);
    // GetValue read as an integer (non-numeric text reads as 0).
    int GetInt(TString key, int defaultValue, int user = -1);
    bool SetInt(TString key, int value, int user = -1, bool commit = true);

    // Number of users of the current install.
    int GetNumUsers();
    // Removes a user and its values; later users move down by one. Returns the
    // number of users afterwards (unchanged when the index is not a user, or
    // when the removal could not be committed: the user stays whole).
    int DeleteUser(int index);

    // The current install key (enciphered install name).
    TString GetInstallKey() const;

    // True when the file could not be opened or made (a full disk, a folder
    // the game may not write in): the values live in memory for this run
    // and nothing is kept. GetOpenError tells why (an errno: ENOSPC,
    // EACCES, ...; 0 when the file is in use); GetPath is the file's native
    // path (empty without a user folder).
    bool IsKeptForRunOnly() const;
    int GetOpenError() const;
    // Why the last change that failed could not be kept (an errno: ENOSPC,
    // EFBIG, EACCES, EROFS, ...; 0 before any failure).
    int GetWriteError() const;
    TString GetPath() const;

private:
    friend class TPrefsStore;

    TString mKeyText;
    TCipher mCipher;
    bool mAutoCommit;
    TPrefsStore* mStore;
};
