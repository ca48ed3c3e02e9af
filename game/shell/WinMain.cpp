#include "game/shell/WinMain.h"

#include "engine/app/TEngineMain.h"
#include "engine/foundation/TEvent.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TSettings.h"
#include "engine/ui/TWindowManager.h"

namespace {
const char* const kGameModeNames[2] = {"cindrel_gamemode1", "cindrel_gamemode2"};
const char* const kMedalNames[2] = {"cindrel_medal1", "cindrel_medal2"};
}  // namespace

void ConfigureGame() {
    SetSetting("viewportscale", "1.4");
    SetSetting("mac_fix_common_and_user_dirs", "1");
    SetSetting("gamename", "Verdalune");
    SetSetting("fixbuttonmask", "1");
    SetSetting("utf8mode", "1");
    SetSetting("automergemask", "1");
    SetSetting("softwaretextureculling", "1");
    SetSetting("hittestchildren", "1");
    SetSetting("animatedparticles", "1");
    // The key of the enciphered preference and hiscore data; the settings
    // file or "options=" may replace it.
    SetSetting("encryptionkey", "mnopqrstZZZZ");
    SetSetting("nbgamehandle", "Verdalune");
    for (int i = 1; i <= 2; ++i) SetSetting(TString::Format("%s%d", "nbgamemodename", i), kGameModeNames[i - 1]);
    for (int i = 1; i <= 2; ++i) SetSetting(TString::Format("%s%d", "nbgamemedalname", i), kMedalNames[i - 1]);
}

int GameMain(TPlatform* platform, const char*) {
    // Until the game's own start-up joins here, the main loop only pumps the
    // engine's events: a close request (the window's close button, or a
    // termination signal) ends the program through the quit event.
    // The display the game will ask for: 800 x 600 in a window.
    platform->SetDisplayMode(800, 600, false);
    Log("GameMain: pumping engine events until the window closes.");
    TEvent event{};
    for (;;) {
        platform->GetEvent(&event);
        if (TWindowManager* manager = TWindowManager::Get()) manager->HandleEvent(&event);
        if (event.type == kEventClose) {
            platform->PostQuitMessage(0);
        } else if (event.type == kEventQuit) {
            Log("GameMain: quit.");
            break;
        }
    }
    return 0;
}

std::string JoinCommandLine(int argc, const char* const* argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i] ? argv[i] : "";
        if (arg.find(' ') != std::string::npos && arg.find('"') == std::string::npos) {
            // "-wd=" is the one switch that reads a quoted value.
            if (arg.rfind("-wd=", 0) == 0)
                arg = "-wd=\"" + arg.substr(4) + '"';
            else
                arg = '"' + arg + '"';
        }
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
