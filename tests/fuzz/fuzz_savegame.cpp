// Feeds arbitrary bytes to the save file's parser. Whatever it accepts must
// write back to a file that parses again and writes the very same bytes (a
// file that parses may differ from what it writes back only in the fields
// the reader skips, such as the message records' copy of their count).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/world/save/CSaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    save::CSaveFile file;
    std::string error;
    if (!save::ParseSaveFile(data, size, &file, &error)) return 0;
    std::vector<uint8_t> bytes;
    if (!save::WriteSaveFile(file, &bytes, &error)) {
        std::fprintf(stderr, "a parsed file does not write: %s\n", error.c_str());
        std::abort();
    }
    if (bytes.size() != size) {
        std::fprintf(stderr, "written back with %zu bytes instead of %zu\n", bytes.size(), size);
        std::abort();
    }
    save::CSaveFile again;
    if (!save::ParseSaveFile(bytes.data(), bytes.size(), &again, &error)) {
        std::fprintf(stderr, "the written file does not parse: %s\n", error.c_str());
        std::abort();
    }
    std::vector<uint8_t> twice;
    if (!save::WriteSaveFile(again, &twice, &error) || twice != bytes) std::abort();
    return 0;
}
