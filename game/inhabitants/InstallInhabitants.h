#pragma once
// The inhabitants' one install function. The program's entry
// (game/verdalune.cpp) calls it after InstallWorld; it installs the links
// the inhabitants implement (the gardener and his states, the visitors, the
// animals). Nothing is registered from static initialisers. Main thread, once.
void InstallInhabitants();
