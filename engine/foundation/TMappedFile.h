#pragma once
// Read-only mappings of whole files, and files read out of a mapped pack.
#include <cstdint>
#include <memory>

#include "engine/foundation/TFile.h"
#include "platform/win32/Win32Files.h"

// One read-only mapping of a whole file. Destroying it unmaps it.
class TFileMapData {
public:
    TFileMapData();
    ~TFileMapData();
    TFileMapData(const TFileMapData&) = delete;
    TFileMapData& operator=(const TFileMapData&) = delete;

    // Maps a file by engine name ("::" + native path, or a native path).
    bool Open(TString name);
    void Close();
    const unsigned char* GetBase() const { return mView.data; }
    size_t GetSize() const { return mView.size; }

private:
    win::MappedView mView;
};

// One pack of the pack table: its mapping (shared between copies) and name.
class TFileMapHandler {
public:
    TFileMapHandler();
    virtual ~TFileMapHandler();

    bool Open(TString name);
    void Close();
    const unsigned char* GetBase() const;
    size_t GetSize() const;
    TString GetName() const { return mName; }
    // The mapping itself; an open entry holds it so that it outlives a pack
    // opened again meanwhile.
    std::shared_ptr<TFileMapData> GetMapping() const { return mData; }

private:
    std::shared_ptr<TFileMapData> mData;
    TString mName;
};

// An entry of a mapped pack, named by its alias "@pack:offset,size".
class TFlatFileMap : public TFileData {
public:
    TFlatFileMap();
    ~TFlatFileMap() override;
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
    std::shared_ptr<TFileMapData> mMapping;
    int mMode;
    const unsigned char* mData;
    uint32_t mSize;
    uint32_t mPosition;
    bool mEnd;
};
