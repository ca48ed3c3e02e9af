#pragma once
// The engine entry: the one function through which a game starts the engine.
class TPlatform;

// The game's main function: gets the platform and the command-line text; its
// result is ignored.
typedef int (*TGameMainFunction)(TPlatform* platform, const char* commandLine);

// Runs the whole program: test hook, switches, platform, folders, log,
// engine initialisation, plug-in modules, the game's main function, then
// teardown in order. The command line is the process's arguments after the
// program name as one text.
void EngineMain(void* instance, void* prevInstance, const char* commandLine, int showCommand,
                TGameMainFunction gameMain, bool allowMultiple);

// Calls the game's main function with the platform and the command line.
int RunGameMain(TPlatform* platform, const char* commandLine, TGameMainFunction gameMain);
