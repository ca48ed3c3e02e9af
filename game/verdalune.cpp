// Program entry: joins the arguments after the program name into one
// command-line text, as the game's WinMain expects it, and runs it.
#include <string>

#include "game/shell/WinMain.h"

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    // 1: show the window normally.
    return WinMain(nullptr, nullptr, commandLine.c_str(), 1);
}
