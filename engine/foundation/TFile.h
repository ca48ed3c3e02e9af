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
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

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
    // True when every byte written since Open reached the file (a file only
    // read closes with true).
    virtual bool Close() = 0;
    // Steps back over the last byte read.
    virtual void UngetChar() = 0;
    // Origin kSeekCurrent, kSeekStart or kSeekEnd; 0 on success.
    virtual int Seek(int offset, int origin) = 0;
    virtual int GetSize() = 0;
    virtual int Tell() = 0;
    // Number of bytes read or written; a write of fewer bytes than asked also
    // makes the close fail.
    virtual int Read(void* buffer, int count) = 0;
    virtual int Write(const void* buffer, int count) = 0;
    virtual bool IsEOF() = 0;
};

// A file on disk, through a C runtime stream. Text modes drop a CR that
// stands before an LF when reading and write bytes unchanged. A short write,
// a failed flush or a failed close is logged once, with the file's name, and
// makes Close return false; a handle destroyed unclosed logs it too. A read
// that met an error is logged at the close as a failed read, with the
// system's reason.
class TDiskFileData : public TFileData {
public:
    TDiskFileData();
    ~TDiskFileData() override;
    bool Open(TString resolvedName, int mode) override;
    bool Close() override;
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
    TString mName;
    int mLastChar;  // the last byte read, -1 when none
    bool mText;
    bool mWriting;
    bool mWriteFailed;  // a write since Open stored fewer bytes than asked
    int mError;         // errno of the first read or write that failed, 0 when none
};

// A handle to one open file; owns its data.
class TFile {
public:
    TFile();
    ~TFile();
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;

    bool Open(TString name, int mode);
    // True when every byte written reached the file; false also when no file
    // was open.
    bool Close();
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
// Closes and frees the handle; true when every byte written through it
// reached the file (a disk-full, quota or I/O error at the final flush gives
// false). A null handle is ignored and gives false.
bool FileClose(TFile* file);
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
// Moves a damaged file on disk aside (or whatever else stands under its
// name: a named pipe, a folder), never over another file: to the name +
// ".bad", or ".bad1", ".bad2", ... the first that is free. Returns the native
// path it now has, empty when it could not be moved.
TString FileKeepAside(const char* name);

// What FileReadWhole found.
enum class TFileWhole {
    kRead,        // the whole file is in the buffer
    kMissing,     // nothing has the name
    kFolder,      // a folder has the name
    kNotAFile,    // a named pipe, a device or a socket has the name
    kTooLarge,    // more than the bytes allowed
    kUnreadable,  // a read failed (an I/O error, no permission)
};
// Reads a whole file of at most maxBytes. On disk only a regular file is
// read: the name is opened without waiting (a named pipe never blocks the
// caller) and its kind checked; a refusal is logged with the native path.
// The buffer is empty unless the result is kRead; error gets the errno of a
// refusal (0 when read).
TFileWhole FileReadWhole(const char* name, size_t maxBytes, std::vector<uint8_t>* bytes, int* error = nullptr);

// How a whole-file replacement sets the new file's permission bits.
enum class TFileAccess {
    kShared,   // a new file as the process's umask allows; a replaced file keeps its bits
    kPrivate,  // a new file 0600; a replaced file keeps its owner's bits only
};

// Writes a file whole and puts it in place of the old one, so that a reader
// finds either the old file or the new one, never a part: the bytes go to a
// temporary file in the same folder (the name + ".tmp"); every write, the flush, fsync and the
// close are checked; the temporary file is renamed over the old one and the
// folder is synced. On any failure the temporary file is removed, the old
// file is left as it was, one log line names the file and what failed, and
// Commit returns false. Writes may be streamed: call Write as often as
// needed, then Commit once; a writer destroyed uncommitted leaves the old
// file alone.
class TFileReplacer {
public:
    // Takes an engine name for writing ("user:...", "common:...", "::" + a
    // native path); missing folders below a data folder are created.
    explicit TFileReplacer(const char* name, TFileAccess access = TFileAccess::kShared);
    // Takes a native path as given.
    struct NativePath {
        const char* path;
    };
    explicit TFileReplacer(NativePath path, TFileAccess access = TFileAccess::kShared);
    ~TFileReplacer();
    TFileReplacer(const TFileReplacer&) = delete;
    TFileReplacer& operator=(const TFileReplacer&) = delete;

    // False once anything failed; later writes are ignored.
    bool Write(const void* data, size_t size);
    // Flushes, syncs and puts the file in place; true when the new file is
    // there whole. Any later call returns false.
    bool Commit();
    bool Failed() const { return mFailed; }
    // The errno of the first failure (ENOSPC, EFBIG, EACCES, ...), 0 when
    // nothing failed.
    int GetError() const { return mError; }
    // The native path that is replaced.
    const TString& GetPath() const { return mPath; }

private:
    void Start(TFileAccess access);
    bool Drain();
    void Fail(const char* what, int error);
    void Discard();

    TString mPath;
    TString mName;  // the data folder's name written, lower case; empty for others
    TString mTempPath;
    int mFd;
    bool mFailed;
    bool mDone;
    int mError;
    std::vector<unsigned char> mBuffer;
};

// The disk path a name is written to, without remembering the name (a name
// that names nothing on the disk does not come to exist for FileExists);
// empty for a name that resolves to no disk file.
TString NativePathOf(const char* name);

// Replaces a file whole with one buffer, through TFileReplacer; a failure's
// errno goes to error when one is given (0 on success).
bool FileWriteReplace(const char* name, const void* data, size_t size, TFileAccess access = TFileAccess::kShared,
                      int* error = nullptr);
bool NativeFileWriteReplace(const char* path, const void* data, size_t size, TFileAccess access = TFileAccess::kShared);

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
