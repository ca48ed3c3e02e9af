// Feeds arbitrary bytes to the pack index reader. An index that is accepted
// must only name data inside the pack; every entry is then opened and read
// through the alias map.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TPackFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<TPackEntry> entries;
    std::string error;
    if (!ParsePackIndex(data, size, entries, error)) return 0;
    for (const TPackEntry& e : entries)
        if (e.offset > size || e.size > size - e.offset) std::abort();

    static const std::string path = "/tmp/fuzz_pack_" + std::to_string(getpid()) + ".nbp";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    ClearFileAliases();
    OpenPackFile(TString(("::" + path).c_str()), GetFileAliasMap());
    char buffer[256];
    for (const TPackEntry& e : entries) {
        TFile* file = FileOpen(e.name.c_str(), kFileReadText);
        if (!file) continue;
        while (FileRead(file, buffer, sizeof buffer) > 0) {
        }
        FileClose(file);
    }
    return 0;
}
