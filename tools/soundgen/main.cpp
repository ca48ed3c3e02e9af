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

#include "tools/recipe/RecipeLua.h"
#include "tools/soundgen/OggWriter.h"
#include "tools/soundgen/Soundgen.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: soundgen --lib DIR --out DIR [--stamp FILE] recipe.lua...\n"
                 "       soundgen --check FILE.ogg...\n");
    return 2;
}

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
        for (int c = 0; c < ch; ++c) seam = std::max(seam, double(std::abs(s[size_t(c)] - s[s.size() - size_t(ch - c)])));
        std::printf("%s: %.3f s, %ld Hz, %d ch, peak %.2f dBFS, dc %.5f, seam jump %.4f\n", argv[i],
                    double(s.size()) / ch / double(rate), rate, ch, 20 * std::log10(std::max(peak, 1e-9)), dc, seam);
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--check") == 0) return Check(argc, argv);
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
    soundgen::Soundgen gen(lib, out);
    bool ok = true;
    for (const std::string& r : recipes) {
        if (!gen.RunRecipe(r)) {
            std::fprintf(stderr, "soundgen: %s failed\n", r.c_str());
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
