#pragma once
// Pack files (".nbp"): many asset files bundled in one, read through a
// read-only mapping. Layout, little-endian: "NBPK", u32 entry count, then per
// entry u8 name length, the name, u32 offset of the data from the start of
// the pack and u32 size. Each entry registers its name in the alias map as
// "@pack:offset,size"; packs are applied in ascending name order, so a later
// pack replaces the entries of an earlier one.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/TFile.h"

class TFileMapHandler;

// One entry of a pack's index.
struct TPackEntry {
    std::string name;
    uint32_t offset;
    uint32_t size;
};

// Reads and checks a pack's index from the whole pack's bytes: the magic,
// every entry read whole, every entry's data inside the pack. On failure the
// reason is put in error and false returned.
bool ParsePackIndex(const unsigned char* data, size_t size, std::vector<TPackEntry>& entries, std::string& error);

// Reads one pack's index into the alias map and maps the pack. A pack of the
// same name opened before keeps its slot.
void OpenPackFile(TString name, TFileAliasMap& aliases);
// Opens, in ascending name order, every file of a folder whose name contains
// ".nbp" (case-sensitive).
void OpenPackFiles(TString folder, TFileAliasMap& aliases);

// Writes a pack holding every file below a folder (native paths), each under
// its path relative to the folder with "/" between folders, in name order.
// The pack replaces packPath whole (TFileReplacer): a failed write keeps the
// old pack. On failure the reason is put in error and false returned.
bool BuildPackFile(const char* folder, const char* packPath, std::string& error);

// The pack with a number, or null outside the table.
TFileMapHandler* GetPackHandler(int number);
