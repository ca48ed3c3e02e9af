#pragma once
// The game's side of program start.
class TPlatform;

// Writes the game's start-up settings into the global settings.
void ConfigureGame();

// The game's main function, called by the engine entry once the engine is up.
int GameMain(TPlatform* platform, const char* commandLine);

// The program entry: configures the game and runs the engine entry; always 0.
int WinMain(void* instance, void* prevInstance, const char* commandLine, int showCommand);
