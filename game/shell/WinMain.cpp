/*
 * Sets the game's start-up settings, rebuilds the one command-line text from the arguments, and
 * starts the engine entry with the game's main function. WinMain runs ConfigureGame before
 * EngineMain, so the settings are written before the engine entry runs.
 */
#include "game/shell/WinMain.h"

#include "engine/app/TEngineMain.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TSettings.h"
#include "game/shell/GameMain.h"
#include "game/shell/TGameApp.h"

void ConfigureGame() {
    SetSetting(Setting("viewportscale"), "1.4");
    SetSetting(Setting("mac_fix_common_and_user_dirs"), "1");
    SetSetting(Setting("gamename"), "Verdalune");
    SetSetting(Setting("fixbuttonmask"), "1");
    SetSetting(Setting("utf8mode"), "1");
    SetSetting(Setting("automergemask"), "1");
    SetSetting(Setting("softwaretextureculling"), "1");
    SetSetting(Setting("hittestchildren"), "1");
    SetSetting(Setting("animatedparticles"), "1");
    // The key of the enciphered preference and hiscore data; the settings
    // file or "options=" may replace it.
    SetSetting(Setting("encryptionkey"), "mnopqrstZZZZ");
    SetSetting(Setting("nbgamehandle"), "Verdalune");
    // The setting families count from 1 while the name functions count from 0: i = 1 stores
    // GameModeName(0) and i = 2 stores GameModeName(1).
    for (int i = 1; i <= 2; ++i) SetSetting(SettingFamily("nbgamemodename"), i, GameModeName(i - 1));
    for (int i = 1; i <= 2; ++i) SetSetting(SettingFamily("nbgamemedalname"), i, MedalName(i - 1));
}

std::string JoinCommandLine(int argc, const char* const* argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        // A null argument is taken as empty text.
        std::string arg = argv[i] ? argv[i] : "";
        // Only an argument that has a blank and no quote gets quotes added: "save dir" becomes the
        // quoted "save dir", and one that already holds a quote is passed on unchanged.
        if (arg.find(' ') != std::string::npos && arg.find('"') == std::string::npos) {
            // "-wd=" is the one switch that reads a quoted value.
            if (arg.rfind("-wd=", 0) == 0)
                arg = "-wd=\"" + arg.substr(4) + '"';
            else
                arg = '"' + arg + '"';
        }
        // Arguments are joined by one blank with none in front, so with no arguments after the
        // program name the text is empty.
        if (i > 1) line += ' ';
        line += arg;
    }
    return line;
}

int WinMain(void* instance, void* prevInstance, const char* commandLine, int showCommand) {
    ConfigureGame();
    EngineMain(instance, prevInstance, commandLine, showCommand, GameMain, false);
    return 0;
}
