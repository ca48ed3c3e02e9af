// artgen: makes the game's pictures and animations from recipes.
//   artgen --lib DIR --out DIR [--stamp FILE] recipe.lua...
//       runs each recipe (shared libraries from --lib) and writes its images
//       and animations under --out; the stamp file is written when all succeed
//   artgen --sheet OUT.png ASSETDIR        contact sheet of every image and frame
//   artgen --menu OUT.png ASSETDIR [FRAME] the main menu's scene at a frame
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/artgen/Artgen.h"
#include "tools/artgen/Review.h"
#include "tools/recipe/RecipeLua.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: artgen --lib DIR --out DIR [--stamp FILE] recipe.lua...\n"
                 "       artgen --sheet OUT.png ASSETDIR\n"
                 "       artgen --menu OUT.png ASSETDIR [FRAME]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--sheet") == 0)
        return artgen::WriteContactSheet(argv[3], argv[2]) ? 0 : 1;
    if (argc >= 4 && std::strcmp(argv[1], "--menu") == 0)
        return artgen::WriteMenuPreview(argv[3], argv[2], argc >= 5 ? std::atoi(argv[4]) : 0) ? 0 : 1;
    std::string lib, out, stamp;
    std::vector<std::string> recipes;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--lib" || a == "--out" || a == "--stamp") && i + 1 < argc) {
            (a == "--lib" ? lib : a == "--out" ? out : stamp) = argv[++i];
        } else if (a.rfind("--", 0) == 0) {
            return Usage();
        } else {
            recipes.push_back(a);
        }
    }
    if (lib.empty() || out.empty() || recipes.empty()) return Usage();
    artgen::Artgen gen(lib, out);
    bool ok = true;
    for (const std::string& r : recipes) {
        if (!gen.RunRecipe(r)) {
            std::fprintf(stderr, "artgen: %s failed\n", r.c_str());
            ok = false;
        }
    }
    if (ok && !stamp.empty()) {
        std::string list;
        for (const std::string& w : gen.Written()) list += w + "\n";
        ok = recipe::WriteFileAtomic(stamp, list);
    }
    return ok ? 0 : 1;
}
