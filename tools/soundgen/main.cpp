// soundgen: makes the game's sound effects and music from recipes.
//   soundgen --lib DIR --out DIR [--stamp FILE] recipe.lua...
//       runs each recipe (shared libraries from --lib) and writes its Ogg
//       Vorbis files under --out; the stamp file is written when all succeed
//   soundgen --check FILE.ogg...
//       prints each file's length, peak (dBFS), DC offset and the jump
//       between its last and first samples (for loops)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/recipe/Generator.h"
#include "tools/recipe/RecipeLua.h"
#include "tools/soundgen/OggWriter.h"
#include "tools/soundgen/Soundgen.h"

namespace {

const char* kUsage =
    "usage: soundgen --lib DIR --out DIR [--stamp FILE] recipe.lua...\n"
    "       soundgen --check FILE.ogg...\n";

int Check(int argc, char** argv) {
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        std::string data;
        std::vector<float> s;
        int ch = 0;
        long rate = 0;
        if (!recipe::ReadFile(argv[i], data) || !soundgen::DecodeOgg(data, s, ch, rate) || ch < 1 || s.empty()) {
            std::fprintf(stderr, "%s: cannot decode\n", argv[i]);
            status = 1;
            continue;
        }
        double peak = 0, dc = 0, seam = 0;
        for (float v : s) {
            peak = std::max(peak, double(std::abs(v)));
            dc += v;
        }
        dc /= double(s.size());
        for (int c = 0; c < ch; ++c)
            seam = std::max(seam, double(std::abs(s[size_t(c)] - s[s.size() - size_t(ch - c)])));
        std::printf("%s: %.3f s, %ld Hz, %d ch, peak %.2f dBFS, dc %.5f, seam jump %.4f\n", argv[i],
                    double(s.size()) / ch / double(rate), rate, ch, 20 * std::log10(std::max(peak, 1e-9)), dc, seam);
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--check") == 0) return Check(argc, argv);
    return recipe::GeneratorMain<soundgen::Soundgen>(argc, argv, kUsage);
}
