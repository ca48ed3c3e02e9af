#pragma once
// The file layer. Every file of the engine and the game is named by an engine
// file name, never by a native path:
//
//   "::" + native path          a native path (relative to the current folder)
//   "user:" + relative path     below the per-user data folder
//   "common:" + relative path   below the all-users data folder
//   "desktop:" + relative path  below the desktop folder
//   "assets/" + name            the asset name that follows
//   any other name              an asset name, found through the alias map
//
// Names are lower-cased before use. An engine name resolves to a native
// path, to an entry of a mapped pack file ("@pack:offset,size") or to a
// registered memory block ("&address,size"). Every resolution lives in one
// process-wide alias map, which also holds the asset index built at start-up.
// Main thread only.
#include <cstdio>
#include <map>

#include "engine/foundation/TString.h"

// Open modes.
enum : int {
    kFileReadBinary = 0,    // "rb"
    kFileReadText = 1,      // "rt": a CR before an LF is dropped
    kFileWriteBinary = 2,   // "wb"
    kFileWriteText = 3,     // "wt": written as given (LF line ends)
    kFileAppendBinary = 4,  // "ab"
    kFileAppendText = 5,    // "at"
};

// Seek origins. Note the order: 0 is the current position, 1 the start.
enum : int {
    kSeekCurrent = 0,
    kSeekStart = 1,
    kSeekEnd = 2,
};

// True for the reading modes (0 and 1); any unknown mode reads text.
inline bool IsReadMode(int mode) { return mode < 2 || mode > 5; }
// True for the text modes ("rt", "wt", "at" and unknown modes).
inline bool IsTextMode(int mode) { return mode == 1 || mode == 3 || mode == 5 || mode < 0 || mode > 5; }

// One open file of any kind: disk, pack entry or memory block.
class TFileData {
public:
    virtual ~TFileData();
    // Opens a resolved name in a mode; true on success.
    virtual bool Open(TString resolvedName, int mode) = 0;
    virtual void Close() = 0;
    // Steps back over the last byte read.
    virtual void UngetChar() = 0;
    // Origin kSeekCurrent, kSeekStart or kSeekEnd; 0 on success.
    virtual int Seek(int offset, int origin) = 0;
    virtual int GetSize() = 0;
    virtual int Tell() = 0;
    // Number of bytes read or written.
    virtual int Read(void* buffer, int count) = 0;
    virtual int Write(const void* buffer, int count) = 0;
    virtual bool IsEOF() = 0;
};

// A file on disk, through a C runtime stream. Text modes drop a CR that
// stands before an LF when reading and write bytes unchanged.
class TDiskFileData : public TFileData {
public:
    TDiskFileData();
    ~TDiskFileData() override;
    bool Open(TString resolvedName, int mode) override;
    void Close() override;
    void UngetChar() override;
    int Seek(int offset, int origin) override;
    int GetSize() override;
    int Tell() override;
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    bool IsEOF() override;

private:
    int ReadByte();

    FILE* mStream;
    int mLastChar;  // the last byte read, -1 when none
    bool mText;
};

// A handle to one open file; owns its data.
class TFile {
public:
    TFile();
    ~TFile();
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;

    bool Open(TString name, int mode);
    void Close();
    bool IsOpen() const { return mData != nullptr; }
    bool IsEOF();
    void Seek(int offset, int origin);
    int GetSize();
    int Tell();
    int Read(void* buffer, int count);
    int Write(const void* buffer, int count);
    void UngetChar();

private:
    TFileData* mData;
};

// The C-style functions every subsystem uses.
TFile* FileOpen(const char* name, int mode);  // null on failure
void FileClose(TFile* file);                  // null is ignored
int FileSeek(TFile* file, int offset, int origin);
int FileTell(TFile* file);
int FileRead(TFile* file, void* buffer, int count);
int FileWrite(TFile* file, const void* buffer, int count);
bool FileEOF(TFile* file);
void FileUngetc(TFile* file);
// The next byte as 0 to 255; -1 at the end.
int FileGetc(TFile* file);
// True when the handle has no open file.
bool FileError(TFile* file);
// Reads up to size - 1 bytes, stopping after a CR or an LF, and terminates
// the buffer. Returns null when the file is at its end after the read (so a
// last line without a line end comes back as null), else a pointer to the
// terminating zero.
char* FileGets(TFile* file, char* buffer, int size);
bool FileExists(const char* name);
// Deletes a "user:" or "common:" file or unregisters a memory file.
bool FileDelete(const char* name);

// The resolved name of an engine name, or empty.
TString ResolvePath(TString name, bool forReading);

// Walks the alias map's names under a prefix: start with an empty name and
// call until the result is false. Without includeSubfolders, names with a
// further "/" below the prefix are passed over.
bool ListFiles(TString prefix, TString* name, bool includeSubfolders);

// The three data folder roots, without a trailing separator.
void SetDataFolders(TString userFolder, TString commonFolder, TString desktopFolder);
// The preview flag selects the filter list "prevella.txt" over "final.txt".
void SetPreviewMode(bool preview);

// Builds the asset index: the filter list ("final.txt", or "prevella.txt"
// in preview mode, in the current folder), the packs and files of "assets"
// below the current folder, then the user and common folders.
void InitFileSystem();
// Empties the alias map (teardown).
void ClearFileAliases();

// The process-wide alias map (lower-cased engine name to resolved name).
using TFileAliasMap = std::map<TString, TString>;
TFileAliasMap& GetFileAliasMap();
