// Feeds arbitrary bytes to the save file's parser. Whatever it accepts must
// write back to a file that parses again and writes the very same bytes (a
// file that parses may differ from what it writes back only in the fields
// the reader skips, such as the message records' copy of their count), and
// what a load makes of it must parse too.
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
    // What a load applies, the file moved back and brought into range, is a
    // file the parser takes, which a second pass leaves as it is.
    save::RebaseClock(&again);
    std::vector<std::string> notes;
    save::ClampValues(&again, &notes);
    std::vector<uint8_t> clamped;
    save::CSaveFile mended;
    if (!save::WriteSaveFile(again, &clamped, &error) ||
        !save::ParseSaveFile(clamped.data(), clamped.size(), &mended, &error)) {
        std::fprintf(stderr, "the file brought into range does not parse: %s\n", error.c_str());
        std::abort();
    }
    notes.clear();
    save::ClampValues(&mended, &notes);
    if (!notes.empty()) {
        std::fprintf(stderr, "a second pass changed the file: %s\n", notes.front().c_str());
        std::abort();
    }
    return 0;
}
