// Program entry: hands the arguments after the program name, as one
// command-line text, to the game's WinMain.
#include <string>

#include "game/inhabitants/InstallInhabitants.h"
#include "game/interface/InstallInterface.h"
#include "game/shell/WinMain.h"
#include "game/world/InstallWorld.h"

int main(int argc, char** argv) {
    // Each garden library installs its window types and links, lowest first.
    InstallWorld();
    InstallInhabitants();
    InstallInterface();
    std::string commandLine = JoinCommandLine(argc, argv);
    // 1: show the window normally.
    return WinMain(nullptr, nullptr, commandLine.c_str(), 1);
}
