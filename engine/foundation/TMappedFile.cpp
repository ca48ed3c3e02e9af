/*
 * Maps whole files read-only and reads entries of mapped packs as files. TFileMapData owns one
 * mapping, and TFileMapHandler shares it through a shared_ptr. TFlatFileMap parses an alias
 * "@pack:offset,size", gets the pack by number from GetPackHandler and holds that pack's mapping
 * while it reads from base + offset. Its reads go through ReadFromBlock, the same block arithmetic
 * that memory files use.
 */
#include "engine/foundation/TMappedFile.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/foundation/TLog.h"
#include "engine/foundation/TMemoryFile.h"
#include "engine/foundation/TPackFile.h"
#include "engine/foundation/TPathUtils.h"

TFileMapData::TFileMapData() = default;

TFileMapData::~TFileMapData() { Close(); }

bool TFileMapData::Open(TString name) {
    // Any earlier mapping is released first, so reopening an object does not keep two views.
    Close();
    if (name.Length() >= 2 && name[0] == ':' && name[1] == ':') name = name.Substring(2);
    TString full = GetFullPath(name.CStr());
    if (full.Length() == 0) return false;
    return win::MapReadOnlyFile(Utf8ToUtf16(full), &mView);
}

void TFileMapData::Close() { win::UnmapReadOnlyFile(&mView); }

TFileMapHandler::TFileMapHandler() : mData(std::make_shared<TFileMapData>()) {}

TFileMapHandler::~TFileMapHandler() = default;

bool TFileMapHandler::Open(TString name) {
    mName = name;
    return mData->Open(name);
}

void TFileMapHandler::Close() { mData->Close(); }

const unsigned char* TFileMapHandler::GetBase() const { return mData->GetBase(); }

size_t TFileMapHandler::GetSize() const { return mData->GetSize(); }

TFlatFileMap::TFlatFileMap() : mMode(0), mData(nullptr), mSize(0), mPosition(0), mEnd(false) {}

TFlatFileMap::~TFlatFileMap() { Close(); }

bool TFlatFileMap::Open(TString alias, int mode) {
    Close();
    const char* text = alias.CStr();
    if (text[0] != '@') return false;
    // atoi reads only the digits after '@' and stops at the colon, so "@3:100,20" selects pack 3.
    TFileMapHandler* pack = GetPackHandler(std::atoi(text + 1));
    if (!pack) return false;
    const unsigned char* base = pack->GetBase();
    if (!base) {
        Log("error reading %s from flat file", text);
        return false;
    }
    const char* colon = std::strchr(text, ':');
    if (!colon) {
        Close();
        return false;
    }
    const char* comma = std::strchr(colon, ',');
    if (!comma) {
        Close();
        return false;
    }
    // The bounds check below never forms offset + size. In a pack of 1000 bytes, offset 900 with
    // size 200 is refused because 200 exceeds the 100 bytes left.
    unsigned long long offset = std::strtoull(colon + 1, nullptr, 10);
    unsigned long long size = std::strtoull(comma + 1, nullptr, 10);
    // The index was checked when the pack was opened; a pack mapped again
    // since may be shorter.
    if (offset > pack->GetSize() || size > pack->GetSize() - offset) {
        Log("error reading %s from flat file: entry lies outside the pack", text);
        Close();
        return false;
    }
    mMapping = pack->GetMapping();
    mData = base + offset;
    mMode = mode;
    mSize = static_cast<uint32_t>(size);
    mPosition = 0;
    mEnd = false;
    return true;
}

bool TFlatFileMap::Close() {
    mMapping.reset();
    mData = nullptr;
    mSize = 0;
    mPosition = 0;
    // A closed entry reports end of file.
    mEnd = true;
    return true;
}

void TFlatFileMap::UngetChar() {
    Seek(-1, kSeekCurrent);
    mEnd = false;
}

int TFlatFileMap::Seek(int offset, int origin) {
    uint32_t target = SeekTarget(mPosition, mSize, offset, origin);
    // A target past the entry's end puts the position at the end and leaves the end flag as it
    // was. Any other target clears the flag.
    if (target > mSize) {
        mPosition = mSize;
    } else {
        mPosition = target;
        mEnd = false;
    }
    return 0;
}

int TFlatFileMap::GetSize() { return static_cast<int>(mSize); }

int TFlatFileMap::Tell() { return static_cast<int>(mPosition); }

int TFlatFileMap::Read(void* buffer, int count) {
    // The end flag is set only when a request reaches past the last byte. With 10 bytes at
    // position 8, reading 2 leaves it clear and reading 3 sets it. The 64-bit sum keeps a large
    // count from wrapping.
    if (count > 0 && static_cast<uint64_t>(mPosition) + static_cast<uint32_t>(count) > mSize) mEnd = true;
    return ReadFromBlock(mData, mSize, mPosition, mMode, buffer, count);
}

// Pack entries are read-only.
int TFlatFileMap::Write(const void*, int) { return 0; }

bool TFlatFileMap::IsEOF() { return mEnd; }
