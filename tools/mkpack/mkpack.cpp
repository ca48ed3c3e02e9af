// mkpack <folder> <pack.nbp>
// Writes every file below the folder into one pack file, each under its path
// relative to the folder ("/" between folders).
#include <cstdio>
#include <string>

#include "engine/foundation/TPackFile.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkpack <folder> <pack.nbp>\n");
        return 2;
    }
    std::string error;
    if (!BuildPackFile(argv[1], argv[2], error)) {
        std::fprintf(stderr, "mkpack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
