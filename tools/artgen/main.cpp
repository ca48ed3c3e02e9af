// artgen: makes the game's pictures and animations from recipes.
//   artgen --lib DIR --out DIR [--stamp FILE] recipe.lua...
//       runs each recipe (shared libraries from --lib) and writes its images
//       and animations under --out; the stamp file is written when all succeed
//   artgen --sheet OUT.png ASSETDIR        contact sheet of every image and frame
//   artgen --menu OUT.png ASSETDIR [FRAME] the main menu's scene at a frame
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "tools/artgen/Artgen.h"
#include "tools/artgen/Review.h"
#include "tools/recipe/Generator.h"

namespace {

const char* kUsage =
    "usage: artgen --lib DIR --out DIR [--stamp FILE] recipe.lua...\n"
    "       artgen --sheet OUT.png ASSETDIR\n"
    "       artgen --menu OUT.png ASSETDIR [FRAME]\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--sheet") == 0) return artgen::WriteContactSheet(argv[3], argv[2]) ? 0 : 1;
    if (argc >= 4 && std::strcmp(argv[1], "--menu") == 0)
        return artgen::WriteMenuPreview(argv[3], argv[2], argc >= 5 ? std::atoi(argv[4]) : 0) ? 0 : 1;
    return recipe::GeneratorMain<artgen::Artgen>(argc, argv, kUsage);
}
