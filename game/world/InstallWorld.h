#pragma once
// The garden world's one install function. The program's entry
// (game/verdalune.cpp) calls it before WinMain, ahead of InstallInhabitants
// and InstallInterface; it registers the world's window types with
// SetGameWindowFactory and installs what the world implements of the
// shell's links. Nothing is registered from static initialisers. Main
// thread, once.
void InstallWorld();
