/*
 * Provides the block arithmetic shared by memory files and pack entries. Memory blocks are
 * registered in the alias map as "&address,size" and read through TMemoryFile. Positions are
 * unsigned 32-bit and are clamped to the block, and text-mode reads drop CR bytes.
 */
#include "engine/foundation/TMemoryFile.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>

uint32_t SeekTarget(uint32_t position, uint32_t size, int offset, int origin) {
    // Offsets are added as unsigned numbers, so a negative one wraps back. Position 10 with offset
    // -3 gives 7, and a 100-byte block sought from its end with -10 gives 90.
    if (origin == kSeekCurrent) return position + static_cast<uint32_t>(offset);
    if (origin == kSeekStart) return static_cast<uint32_t>(offset);
    return size + static_cast<uint32_t>(offset);
}

uint32_t SeekInBlock(uint32_t position, uint32_t size, int offset, int origin) {
    uint32_t target = SeekTarget(position, size, offset, origin);
    // A target past the block is clamped to its size, so 150 in a 100-byte block becomes 100.
    return target > size ? size : target;
}

int ReadFromBlock(const unsigned char* base, uint32_t size, uint32_t& position, int mode, void* buffer, int count) {
    if (!base || !buffer || count <= 0 || position >= size) return 0;
    uint32_t wanted = static_cast<uint32_t>(count);
    if (static_cast<uint64_t>(position) + wanted > size) wanted = size - position;
    auto* out = static_cast<unsigned char*>(buffer);
    if (mode == kFileReadText) {
        // CR bytes are stored but not counted, so the next byte overwrites them.
        uint32_t counted = 0;
        // With "a\r\nb" and a count of 4, four bytes are consumed and 3 are returned. A CR is
        // stored only at an index below wanted, so the buffer never receives more than count
        // bytes.
        while (counted < wanted && position < size) {
            unsigned char c = base[position++];
            out[counted] = c;
            if (c != '\r') ++counted;
        }
        return static_cast<int>(counted);
    }
    std::memcpy(out, base + position, wanted);
    position += wanted;
    return static_cast<int>(wanted);
}

void RegisterMemoryFile(const char* name, const void* address, uint32_t size) {
    if (!name || !address) return;
    TString key(name);
    key.ToLower();
    // Registering a name again replaces its block. The address is written in decimal, the base
    // that Open reads back with strtoull.
    GetFileAliasMap()[key] = TString::Format("&%" PRIuPTR ",%" PRIu32, reinterpret_cast<uintptr_t>(address), size);
}

TMemoryFile::TMemoryFile() : mBase(nullptr), mPosition(0), mSize(0), mMode(0) {}

TMemoryFile::~TMemoryFile() { Close(); }

bool TMemoryFile::Open(TString alias, int mode) {
    // Memory blocks can only be read.
    if (mode != kFileReadBinary && mode != kFileReadText) return false;
    const char* text = alias.CStr();
    if (text[0] != '&') return false;
    uintptr_t address = std::strtoull(text + 1, nullptr, 10);
    if (address == 0) return false;
    const char* comma = std::strchr(text, ',');
    if (!comma) {
        Close();
        return false;
    }
    mBase = reinterpret_cast<const unsigned char*>(address);
    mSize = static_cast<uint32_t>(std::strtoul(comma + 1, nullptr, 10));
    mPosition = 0;
    mMode = mode;
    return true;
}

bool TMemoryFile::Close() {
    mBase = nullptr;
    mPosition = 0;
    mSize = 0;
    return true;
}

void TMemoryFile::UngetChar() { Seek(-1, kSeekCurrent); }

int TMemoryFile::Seek(int offset, int origin) {
    mPosition = SeekInBlock(mPosition, mSize, offset, origin);
    return 0;
}

int TMemoryFile::GetSize() { return static_cast<int>(mSize); }

int TMemoryFile::Tell() { return static_cast<int>(mPosition); }

int TMemoryFile::Read(void* buffer, int count) { return ReadFromBlock(mBase, mSize, mPosition, mMode, buffer, count); }

int TMemoryFile::Write(const void*, int) { return 0; }

// Unlike a pack entry, a memory file reports its end as soon as the last byte is read, and at once
// for an empty block.
bool TMemoryFile::IsEOF() { return mPosition == mSize; }
