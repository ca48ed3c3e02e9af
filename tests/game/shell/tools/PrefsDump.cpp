// Prints what the game stored in a player's preferences, for the front-end
// end-to-end test: the install-wide "curuser" and "fullscreen", then each
// player's index, name and levels, one line each. The values are enciphered
// in the database; this reads them back the way the game does.
//
// Usage: verdalune_prefs_dump DATA_FOLDER INSTALL_KEY
//   DATA_FOLDER: the folder holding prefsdb.dat; INSTALL_KEY: the game's
//   "installkey", the folder the program ran from as it logs it.
#include <cstdio>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TPrefsDB.h"
#include "engine/foundation/TSettings.h"
#include "game/shell/WinMain.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER INSTALL_KEY\n", argv[0]);
        return 2;
    }
    // The game's start-up settings hold the key of the enciphered values; the
    // players are kept per install.
    ConfigureGame();
    SetSetting(Setting("installkey"), argv[2]);
    SetDataFolders(argv[1], argv[1], argv[1]);
    if (!FileExists("user:prefsdb.dat")) {
        std::fprintf(stderr, "no preferences in %s\n", argv[1]);
        return 1;
    }
    TPrefsDB prefs(false);
    std::printf("curuser=%d\n", prefs.GetInt("curuser", -1));
    std::printf("fullscreen=%d\n", prefs.GetInt("fullscreen", 1));
    const int count = prefs.GetNumUsers();
    for (int i = 0; i < count; ++i)
        std::printf("user %d: name=%s soundlevel=%d musiclevel=%d\n", i, prefs.GetValue("name", "", i).CStr(),
                    prefs.GetInt("soundlevel", 750, i), prefs.GetInt("musiclevel", 750, i));
    return 0;
}
