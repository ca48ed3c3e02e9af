#pragma once
// Review pictures made from generated assets: a contact sheet of every image
// and animation frame, and the main menu's scene composed as the game places
// its sprites.
#include <string>

namespace artgen {

// Every PNG under `assetDir` (masks folded into their images, animation sheets
// shown frame by frame through their descriptions), labelled, on one sheet.
bool WriteContactSheet(const std::string& assetDir, const std::string& outPng);

// The main menu at time `ms` of its animations' default loop: the sky, clouds,
// garden, animated sprites and title, at the positions the menu uses.
bool WriteMenuPreview(const std::string& assetDir, const std::string& outPng, int ms);

}  // namespace artgen
