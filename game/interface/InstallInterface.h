#pragma once
// InstallInterface: installs the garden interface into the game: the HUD
// link of game/world (answered by the HUD controller, CGuiHudLink). Called
// once by the program's entry after the inhabitants are installed, before
// the shell runs.
void InstallInterface();
