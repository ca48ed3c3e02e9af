#pragma once
// The game's side of program start.
#include <string>

// Writes the game's start-up settings into the global settings.
void ConfigureGame();

// The arguments after the program name as the one command-line text WinMain
// receives. The shell has taken the quotes away: an argument holding a blank
// gets them back, around the folder of "-wd=" (-wd="/my games/verdalune",
// the form that switch reads), else around the whole argument.
std::string JoinCommandLine(int argc, const char* const* argv);

// The program entry: configures the game and runs the engine entry; always 0.
int WinMain(void* instance, void* prevInstance, const char* commandLine, int showCommand);
