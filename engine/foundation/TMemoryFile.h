#pragma once
// Blocks of memory readable as files. A block is registered under an engine
// file name; its alias "&address,size" is what the name resolves to. The
// block is never copied and must stay valid for the rest of the run.
#include <cstdint>

#include "engine/foundation/TFile.h"

// Registers a block under a name (lower-cased), replacing any earlier value.
void RegisterMemoryFile(const char* name, const void* address, uint32_t size);

// A registered block opened for reading. Text mode drops CR bytes.
class TMemoryFile : public TFileData {
public:
    TMemoryFile();
    ~TMemoryFile() override;
    bool Open(TString alias, int mode) override;
    bool Close() override;
    void UngetChar() override;
    int Seek(int offset, int origin) override;
    int GetSize() override;
    int Tell() override;
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    bool IsEOF() override;

private:
    const unsigned char* mBase;
    uint32_t mPosition;
    uint32_t mSize;
    int mMode;
};

// Shared by the memory and pack-entry kinds: where a seek lands before it is
// bounded (unsigned, so a seek before the start lands beyond the size).
uint32_t SeekTarget(uint32_t position, uint32_t size, int offset, int origin);
// The new position of a seek over
// a block of the given size (a result beyond the size becomes the size; the
// position is unsigned, so a seek before the start lands at the end).
uint32_t SeekInBlock(uint32_t position, uint32_t size, int offset, int origin);
// Shared read over a block: copies up to count bytes from position (text
// mode drops CR bytes without counting them); advances the position and
// returns the number of bytes stored.
int ReadFromBlock(const unsigned char* base, uint32_t size, uint32_t& position, int mode, void* buffer, int count);
