#pragma once
// Connects the Lua runtime to the engine: its log lines go to the engine log, files are read
// through the engine's file layer (path prefixes, packs, text mode) and math.random shares the
// C runtime generator that the engine's seeding uses. Every Lua state the script host opens
// calls this first; calling it again does nothing.
void InstallEngineLuaHooks();
