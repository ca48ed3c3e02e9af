#include "engine/foundation/TFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/TLog.h"
#include "engine/foundation/TMappedFile.h"
#include "engine/foundation/TMemoryFile.h"
#include "engine/foundation/TPackFile.h"
#include "engine/foundation/TPathUtils.h"
#include "engine/foundation/TSettings.h"
#include "engine/foundation/TSystemCursor.h"

namespace {

std::set<TString>& FilterSet() {
    static std::set<TString> filter;
    return filter;
}

struct DataFolders {
    TString user;
    TString common;
    TString desktop;
};

DataFolders& Folders() {
    static DataFolders folders;
    return folders;
}

bool gPreviewMode = false;

// Folders deeper than this below a scanned root are not indexed (a link
// loop would otherwise be followed until paths grow too long).
constexpr int kMaxScanDepth = 64;
// A filter list this size or larger is ignored.
constexpr int kMaxFilterListSize = 100000;

bool StartsWith(const TString& text, const char* prefix) {
    size_t n = std::strlen(prefix);
    return static_cast<size_t>(text.Length()) >= n && std::strncmp(text.CStr(), prefix, n) == 0;
}

// True when a path below a data folder would leave it: a ".." anywhere, or
// an absolute part.
bool EscapesFolder(const TString& rest) { return rest.Find("..") >= 0 || rest[0] == '/' || rest[0] == '\\'; }

bool NativeFileExists(const TString& path) {
    win::DWORD attrs = win::GetFileAttributesW(Utf8ToUtf16(path));
    return attrs != win::INVALID_FILE_ATTRIBUTES && !(attrs & win::FILE_ATTRIBUTE_DIRECTORY);
}

bool NativeFolderExists(const TString& path) {
    win::DWORD attrs = win::GetFileAttributesW(Utf8ToUtf16(path));
    return attrs != win::INVALID_FILE_ATTRIBUTES && (attrs & win::FILE_ATTRIBUTE_DIRECTORY);
}

// The data folder root and prefix length of a "user:", "common:" or
// "desktop:" name; false for any other name.
bool DataFolderOf(const TString& name, TString& root, int& prefixLength) {
    DataFolders& f = Folders();
    if (StartsWith(name, "user:")) {
        root = f.user, prefixLength = 5;
    } else if (StartsWith(name, "common:")) {
        root = f.common, prefixLength = 7;
    } else if (StartsWith(name, "desktop:")) {
        root = f.desktop, prefixLength = 8;
    } else {
        return false;
    }
    return true;
}

// Creates each missing folder named in path below root, one level after the
// other; the last part of path is the file and is not created.
void CreateFoldersBelow(const TString& root, const TString& path) {
    if (root.Length() == 0 || !StartsWith(path, root.CStr())) return;
    int start = root.Length() + 1;
    for (int slash = path.FindChar('/', 0, start); slash >= 0; slash = path.FindChar('/', 0, slash + 1)) {
        TString folder = path.Substring(0, slash);
        if (!NativeFolderExists(folder)) win::CreateDirectoryW(Utf8ToUtf16(folder), nullptr);
    }
}

void ReadAssetFilter(const char* text, int length) {
    std::set<TString>& filter = FilterSet();
    int i = 0;
    while (i < length) {
        while (i < length && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
        int start = i;
        while (i < length && text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\n') ++i;
        if (i == start) break;
        TString piece(text + start, i - start);
        piece.ToLower();
        if (piece == TString("-*"))
            filter.clear();
        else
            filter.insert(piece);
    }
}

void LoadAssetFilter() {
    FilterSet().clear();
    const char* listName = gPreviewMode ? "prevella.txt" : "final.txt";
    FILE* f = win::_wfopen(Utf8ToUtf16(TString(listName)), u"rb");
    if (!f) return;
    std::vector<char> text;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        long size = std::ftell(f);
        if (size > 0 && size < kMaxFilterListSize && std::fseek(f, 0, SEEK_SET) == 0) {
            text.resize(static_cast<size_t>(size));
            text.resize(std::fread(text.data(), 1, text.size(), f));
        }
    }
    std::fclose(f);
    ReadAssetFilter(text.data(), static_cast<int>(text.size()));
}

void ScanAssetFolder(const TString& folder, const TString& prefix, int depth) {
    if (depth > kMaxScanDepth) {
        Log("ScanAssetFolder: %s is nested too deep; not indexed", folder.CStr());
        return;
    }
    TFileAliasMap& aliases = GetFileAliasMap();
    TString lowerPrefix = prefix;
    lowerPrefix.ToLower();
    // The key of an entry: prefix + the folder's path relative to the asset
    // folder + the entry's name. Native paths keep their case.
    TString relative;
    if (lowerPrefix.Length() == 0) {
        relative = StartsWith(folder, "assets") ? folder.Substring(7) : folder;
        relative.ToLower();
        if (relative.Length() > 0) relative += '/';
    }
    TDirIterator it(folder.CStr());
    TString name;
    bool isFolder = false;
    while (it.Next(name, &isFolder)) {
        TString key = lowerPrefix + relative + name;
        key.ToLower();
        if (FilterSet().count(key)) continue;
        if (isFolder) {
            if (name == TString(".svn")) continue;
            TString subPrefix = lowerPrefix.Length() ? lowerPrefix + name + "/" : TString();
            ScanAssetFolder(folder + "/" + name, subPrefix, depth + 1);
        } else {
            aliases[key] = folder + "/" + name;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// TDiskFileData

TFileData::~TFileData() = default;

TDiskFileData::TDiskFileData()
    : mStream(nullptr), mLastChar(-1), mText(false), mWriting(false), mWriteFailed(false), mError(0) {}

TDiskFileData::~TDiskFileData() { Close(); }

bool TDiskFileData::Open(TString resolvedName, int mode) {
    Close();
    if (resolvedName.Length() == 0) return false;
    static const char16_t* const kModes[] = {u"rb", u"rt", u"wb", u"wt", u"ab", u"at"};
    const char16_t* modeText = (mode >= 0 && mode <= 5) ? kModes[mode] : u"rt";
    // The wide name is copied first: both conversions share one buffer.
    std::u16string wideName(Utf8ToUtf16(resolvedName));
    mStream = win::_wfopen(wideName.c_str(), modeText);
    mName = resolvedName;
    mText = IsReadMode(mode) && IsTextMode(mode);
    mWriting = !IsReadMode(mode);
    mLastChar = -1;
    mWriteFailed = false;
    mError = 0;
    return mStream != nullptr;
}

bool TDiskFileData::Close() {
    if (!mStream) return true;
    // The stream buffers writes: a full disk or a quota often shows only at
    // the final flush, so the flush and the close are checked separately.
    const char* failure = mWriteFailed ? "a write stored fewer bytes than asked" : nullptr;
    int error = mWriteFailed ? (mError ? mError : ENOSPC) : 0;
    errno = 0;
    if (mWriting && std::fflush(mStream) != 0 && !failure) failure = "the flush failed", error = errno;
    // The error a read or write met was taken when it happened: errno has
    // moved on since.
    if (std::ferror(mStream) && !failure) failure = "the stream reported an error", error = mError;
    errno = 0;
    if (std::fclose(mStream) != 0 && !failure) failure = "the close failed", error = errno;
    mStream = nullptr;
    mLastChar = -1;
    mWriteFailed = false;
    mError = 0;
    if (failure)
        Log("File: %s %s failed: %s (%s)", mWriting ? "writing" : "reading", mName.CStr(), failure,
            error ? std::strerror(error) : "no cause given");
    // A file only read has lost nothing: its reader learnt of the error from
    // the short read.
    return failure == nullptr || !mWriting;
}

int TDiskFileData::ReadByte() {
    int c = std::fgetc(mStream);
    if (c == '\r' && mText) {
        int next = std::fgetc(mStream);
        if (next == '\n') return '\n';
        if (next != EOF) std::ungetc(next, mStream);
    }
    return c;
}

void TDiskFileData::UngetChar() {
    if (mStream && mLastChar >= 0) std::ungetc(mLastChar, mStream);
    mLastChar = -1;
}

int TDiskFileData::Seek(int offset, int origin) {
    if (!mStream) return -1;
    int whence = origin == kSeekCurrent ? SEEK_CUR : origin == kSeekEnd ? SEEK_END : SEEK_SET;
    mLastChar = -1;
    return std::fseek(mStream, offset, whence);
}

int TDiskFileData::GetSize() {
    if (!mStream) return 0;
    long here = std::ftell(mStream);
    std::fseek(mStream, 0, SEEK_END);
    long end = std::ftell(mStream);
    std::fseek(mStream, here, SEEK_SET);
    return static_cast<int>(end);
}

int TDiskFileData::Tell() { return mStream ? static_cast<int>(std::ftell(mStream)) : 0; }

int TDiskFileData::Read(void* buffer, int count) {
    if (!mStream || !buffer || count <= 0) return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    int n = 0;
    if (mText) {
        while (n < count) {
            int c = ReadByte();
            if (c == EOF) break;
            out[n++] = static_cast<unsigned char>(c);
        }
    } else {
        errno = 0;
        n = static_cast<int>(std::fread(out, 1, static_cast<size_t>(count), mStream));
    }
    if (n < count && std::ferror(mStream) && !mError) mError = errno;
    if (n > 0) mLastChar = out[n - 1];
    return n;
}

int TDiskFileData::Write(const void* buffer, int count) {
    if (!mStream || !buffer || count <= 0) return 0;
    errno = 0;
    int n = static_cast<int>(std::fwrite(buffer, 1, static_cast<size_t>(count), mStream));
    if (n != count) {
        mWriteFailed = true;
        if (!mError) mError = errno;
    }
    return n;
}

bool TDiskFileData::IsEOF() { return mStream ? std::feof(mStream) != 0 : true; }

// ---------------------------------------------------------------------------
// TFile

TFile::TFile() : mData(nullptr) {}

TFile::~TFile() { Close(); }

bool TFile::Open(TString name, int mode) {
    Close();
    TString resolved = ResolvePath(name, mode < 2);
    if (resolved.Length() == 0) return false;
    if (resolved[0] == '@') {
        mData = new TFlatFileMap();
    } else if (resolved[0] == '&') {
        mData = new TMemoryFile();
    } else {
        if (mode >= 2) {
            CreateFoldersBelow(Folders().user, resolved);
            CreateFoldersBelow(Folders().common, resolved);
        }
        mData = new TDiskFileData();
    }
    if (mData->Open(resolved, mode)) return true;
    delete mData;
    mData = nullptr;
    // A name remembered for writing must not stay known when nothing could
    // be written: the next look-up asks the disk again.
    TString key = name;
    key.ToLower();
    TString root;
    int prefixLength;
    if (DataFolderOf(key, root, prefixLength)) GetFileAliasMap().erase(key);
    return false;
}

bool TFile::Close() {
    if (!mData) return false;
    bool ok = mData->Close();
    delete mData;
    mData = nullptr;
    return ok;
}

bool TFile::IsEOF() { return mData ? mData->IsEOF() : true; }

void TFile::Seek(int offset, int origin) {
    if (mData) mData->Seek(offset, origin);
}

int TFile::GetSize() { return mData ? mData->GetSize() : 0; }

int TFile::Tell() { return mData ? mData->Tell() : -1; }

int TFile::Read(void* buffer, int count) { return mData ? mData->Read(buffer, count) : 0; }

int TFile::Write(const void* buffer, int count) { return mData ? mData->Write(buffer, count) : 0; }

void TFile::UngetChar() {
    if (mData) mData->UngetChar();
}

// ---------------------------------------------------------------------------
// C-style functions

TFile* FileOpen(const char* name, int mode) {
    if (!name) return nullptr;
    TFile* file = new TFile();
    if (file->Open(TString(name), mode)) return file;
    delete file;
    return nullptr;
}

bool FileClose(TFile* file) {
    if (!file) return false;
    bool ok = file->Close();
    delete file;
    return ok;
}

int FileSeek(TFile* file, int offset, int origin) {
    if (!file || !file->IsOpen()) return -1;
    file->Seek(offset, origin);
    return 0;
}

int FileTell(TFile* file) { return file ? file->Tell() : -1; }

int FileRead(TFile* file, void* buffer, int count) { return file ? file->Read(buffer, count) : 0; }

int FileWrite(TFile* file, const void* buffer, int count) { return file ? file->Write(buffer, count) : 0; }

bool FileEOF(TFile* file) { return file ? file->IsEOF() : true; }

void FileUngetc(TFile* file) {
    if (file) file->UngetChar();
}

int FileGetc(TFile* file) {
    if (!file || file->IsEOF()) return -1;
    unsigned char c;
    if (file->Read(&c, 1) != 1) return -1;
    return c;
}

bool FileError(TFile* file) { return !file || !file->IsOpen(); }

char* FileGets(TFile* file, char* buffer, int size) {
    if (!file || !buffer || size <= 0) return nullptr;
    int n = 0;
    while (n < size - 1) {
        unsigned char c;
        if (file->Read(&c, 1) != 1) break;
        buffer[n++] = static_cast<char>(c);
        if (c == '\r' || c == '\n') break;
    }
    buffer[n] = 0;
    if (file->IsEOF()) return nullptr;
    return buffer + n;
}

bool FileExists(const char* name) { return name && ResolvePath(TString(name), true).Length() > 0; }

bool FileDelete(const char* name) {
    if (!name) return false;
    TString key(name);
    key.ToLower();
    TString resolved = ResolvePath(key, true);
    if (resolved.Length() == 0 || resolved[0] == '@') return false;
    if (resolved[0] == '&') {
        GetFileAliasMap().erase(key);
        return true;
    }
    if (!StartsWith(key, "user:") && !StartsWith(key, "common:")) return false;
    if (key.Find("..") >= 0) return false;
    if (!win::DeleteFileW(Utf8ToUtf16(resolved))) return false;
    GetFileAliasMap().erase(key);
    return true;
}

namespace {

// The native path of a name as a write would resolve it, without
// remembering the resolution (a name that names nothing on the disk must not
// come to exist for FileExists).
TString LookUpNative(const TString& key) {
    TFileAliasMap& aliases = GetFileAliasMap();
    const bool known = aliases.count(key) != 0;
    TString native = ResolvePath(key, false);
    if (!known) aliases.erase(key);
    return native;
}

}  // namespace

TString NativePathOf(const char* name) {
    TString key(name ? name : "");
    key.ToLower();
    const TString native = LookUpNative(key);
    if (native.Length() > 0 && (native[0] == '@' || native[0] == '&')) return TString();
    return native;
}

TFileWhole FileReadWhole(const char* name, size_t maxBytes, std::vector<uint8_t>* bytes, int* error) {
    bytes->clear();
    if (error) *error = 0;
    auto failed = [&](TFileWhole result, int cause) {
        if (error) *error = cause;
        bytes->clear();
        return result;
    };
    TString key(name ? name : "");
    key.ToLower();
    // A data-folder name is looked at on the disk itself, whatever kind of
    // entry holds it; other names may be pack entries or memory files.
    TString native = LookUpNative(key);
    if (native.Length() > 0 && native[0] != '@' && native[0] != '&') {
        struct stat st {};
        if (::lstat(native.CStr(), &st) != 0) return failed(TFileWhole::kMissing, errno);
        // Opened without waiting: a named pipe or a device must not hold the
        // caller; only a regular file is read.
        const int fd = ::open(native.CStr(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return failed(errno == ENOENT ? TFileWhole::kMissing : TFileWhole::kUnreadable, errno);
        struct stat opened {};
        TFileWhole result = TFileWhole::kRead;
        int cause = 0;
        if (::fstat(fd, &opened) != 0) {
            result = TFileWhole::kUnreadable, cause = errno;
        } else if (S_ISDIR(opened.st_mode)) {
            result = TFileWhole::kFolder, cause = EISDIR;
        } else if (!S_ISREG(opened.st_mode)) {
            result = TFileWhole::kNotAFile, cause = EINVAL;
        } else if (uint64_t(opened.st_size) > maxBytes) {
            result = TFileWhole::kTooLarge, cause = EFBIG;
        } else {
            // Read to the end, whatever the size said: at most one byte past
            // the limit tells a file that grew.
            constexpr size_t kChunk = 65536;
            for (;;) {
                const size_t at = bytes->size();
                const size_t want = std::min(kChunk, maxBytes + 1 - at);
                bytes->resize(at + want);
                const ssize_t got = ::read(fd, bytes->data() + at, want);
                if (got < 0 && errno == EINTR) {
                    bytes->resize(at);
                    continue;
                }
                if (got < 0) {
                    result = TFileWhole::kUnreadable, cause = errno;
                    break;
                }
                bytes->resize(at + size_t(got));
                if (bytes->size() > maxBytes) {
                    result = TFileWhole::kTooLarge, cause = EFBIG;
                    break;
                }
                if (got == 0) break;
            }
        }
        ::close(fd);
        if (result != TFileWhole::kRead) {
            Log("File: %s was not read: %s", native.CStr(),
                result == TFileWhole::kFolder     ? "it is a folder"
                : result == TFileWhole::kNotAFile ? "it is not a regular file"
                : result == TFileWhole::kTooLarge ? "it is larger than allowed"
                                                  : std::strerror(cause));
            return failed(result, cause);
        }
        return result;
    }
    TFile* file = FileOpen(key.CStr(), kFileReadBinary);
    if (!file) return failed(TFileWhole::kMissing, ENOENT);
    TFileWhole result = TFileWhole::kRead;
    for (;;) {
        const size_t at = bytes->size();
        const int want = int(std::min<size_t>(65536, maxBytes + 1 - at));
        bytes->resize(at + size_t(want));
        const int got = FileRead(file, bytes->data() + at, want);
        bytes->resize(at + size_t(got > 0 ? got : 0));
        if (bytes->size() > maxBytes) {
            result = TFileWhole::kTooLarge;
            break;
        }
        if (got < want) {
            if (!FileEOF(file)) result = TFileWhole::kUnreadable;
            break;
        }
    }
    FileClose(file);
    return result == TFileWhole::kRead ? result : failed(result, result == TFileWhole::kTooLarge ? EFBIG : EIO);
}

TString FileKeepAside(const char* name) {
    if (!name) return TString();
    TString key(name);
    key.ToLower();
    // Whatever stands under the name is moved: a file, a named pipe, a folder.
    TString native = LookUpNative(key);
    struct stat here;
    if (native.Length() == 0 || native[0] == '@' || native[0] == '&' || lstat(native.CStr(), &here) != 0)
        return TString();
    for (int i = 0; i < 1000; ++i) {
        std::string aside = std::string(native.CStr()) + (i ? ".bad" + std::to_string(i) : std::string(".bad"));
        struct stat st;
        if (lstat(aside.c_str(), &st) == 0) continue;
        if (std::rename(native.CStr(), aside.c_str()) != 0) return TString();
        GetFileAliasMap().erase(key);
        return TString(aside.c_str());
    }
    return TString();
}

// ---------------------------------------------------------------------------
// Whole-file replacement

namespace {

// Bytes gathered before they are handed to the system.
constexpr size_t kReplaceBufferSize = 65536;

// The native path an engine name is written to; empty for a name that
// resolves to no disk file (a pack entry, a memory block, nothing).
TString ResolveForWriting(const char* name) {
    TString text(name ? name : "");
    if (text.Length() >= 2 && text[0] == ':' && text[1] == ':') return text.Substring(2);
    TString resolved = ResolvePath(text, false);
    if (resolved.Length() == 0 || resolved[0] == '@' || resolved[0] == '&') return TString();
    CreateFoldersBelow(Folders().user, resolved);
    CreateFoldersBelow(Folders().common, resolved);
    return resolved;
}

TString FolderOf(const TString& path) {
    int slash = -1;
    for (int i = 0; i < path.Length(); ++i)
        if (path[i] == '/') slash = i;
    if (slash < 0) return TString(".");
    if (slash == 0) return TString("/");
    return path.Substring(0, slash);
}

}  // namespace

TFileReplacer::TFileReplacer(const char* name, TFileAccess access)
    : mPath(ResolveForWriting(name)), mFd(-1), mFailed(false), mDone(false), mError(0) {
    if (mPath.Length() == 0) {
        mPath = TString(name ? name : "");
        Fail("the name is not a writable file", EINVAL);
        return;
    }
    // A data folder's name is remembered once resolved for writing; it is
    // forgotten again when the replacement fails and leaves no file there,
    // so FileExists keeps asking the disk.
    TString key(name);
    key.ToLower();
    TString root;
    int prefixLength;
    if (DataFolderOf(key, root, prefixLength)) mName = key;
    Start(access);
}

TFileReplacer::TFileReplacer(NativePath path, TFileAccess access)
    : mPath(path.path ? path.path : ""), mFd(-1), mFailed(false), mDone(false), mError(0) {
    if (mPath.Length() == 0) {
        Fail("no file was named", EINVAL);
        return;
    }
    Start(access);
}

TFileReplacer::~TFileReplacer() {
    if (!mDone) Discard();
}

void TFileReplacer::Start(TFileAccess access) {
    const bool isPrivate = access == TFileAccess::kPrivate;
    // The temporary file sits beside the file under one fixed name, so a
    // crash leaves at most one behind, which the next write clears. It is
    // made fresh (never an older file or a link) with the bits a new file
    // gets; the process's umask applies.
    mTempPath = mPath + ".tmp";
    ::unlink(mTempPath.CStr());
    mFd = ::open(mTempPath.CStr(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, isPrivate ? 0600 : 0666);
    if (mFd < 0) {
        int error = errno;
        mTempPath = TString();
        Fail("the temporary file could not be created", error);
        return;
    }
    // A file that is replaced keeps its permission bits (a private file only
    // its owner's).
    struct stat old;
    if (::stat(mPath.CStr(), &old) == 0 && S_ISREG(old.st_mode)) {
        mode_t bits = old.st_mode & 07777;
        if (isPrivate) bits &= 0700;
        if (::fchmod(mFd, bits) != 0) Fail("the permission bits could not be kept", errno);
    }
    mBuffer.reserve(kReplaceBufferSize);
}

bool TFileReplacer::Write(const void* data, size_t size) {
    if (mFailed || mDone) return false;
    auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        size_t room = kReplaceBufferSize - mBuffer.size();
        size_t n = size < room ? size : room;
        mBuffer.insert(mBuffer.end(), bytes, bytes + n);
        bytes += n;
        size -= n;
        if (mBuffer.size() == kReplaceBufferSize && !Drain()) return false;
    }
    return true;
}

bool TFileReplacer::Drain() {
    size_t done = 0;
    while (done < mBuffer.size()) {
        ssize_t n = ::write(mFd, mBuffer.data() + done, mBuffer.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Fail("a write failed", n < 0 ? errno : ENOSPC);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    mBuffer.clear();
    return true;
}

bool TFileReplacer::Commit() {
    if (mFailed || mDone) {
        Discard();
        mDone = true;
        return false;
    }
    if (!Drain()) return false;
    if (::fsync(mFd) != 0) {
        Fail("fsync failed", errno);
        return false;
    }
    int fd = mFd;
    mFd = -1;
    if (::close(fd) != 0) {
        Fail("the close failed", errno);
        return false;
    }
    if (::rename(mTempPath.CStr(), mPath.CStr()) != 0) {
        Fail("the rename over the old file failed", errno);
        return false;
    }
    mTempPath = TString();
    mDone = true;
    // The rename itself reaches the disk with the folder. The new file is in
    // place either way, so a folder that cannot be synced is only logged.
    TString folder = FolderOf(mPath);
    int dir = ::open(folder.CStr(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0)
        Log("File: %s was replaced, but its folder could not be synced (%s)", mPath.CStr(), std::strerror(errno));
    if (dir >= 0) ::close(dir);
    return true;
}

void TFileReplacer::Fail(const char* what, int error) {
    const bool first = !mFailed;
    mFailed = true;
    // The temporary file goes first: on a full disk the log line needs the
    // room it took.
    Discard();
    if (!first) return;
    struct stat there;
    if (mName.Length() > 0 && ::lstat(mPath.CStr(), &there) != 0) GetFileAliasMap().erase(mName);
    mError = error;
    Log("File: replacing %s failed: %s (%s); the old file is kept", mPath.CStr(), what, std::strerror(error));
}

void TFileReplacer::Discard() {
    if (mFd >= 0) ::close(mFd);
    mFd = -1;
    if (mTempPath.Length()) ::unlink(mTempPath.CStr());
    mTempPath = TString();
    mBuffer.clear();
}

bool FileWriteReplace(const char* name, const void* data, size_t size, TFileAccess access, int* error) {
    TFileReplacer writer(name, access);
    const bool written = writer.Write(data, size) && writer.Commit();
    if (error) *error = written ? 0 : writer.GetError();
    return written;
}

bool NativeFileWriteReplace(const char* path, const void* data, size_t size, TFileAccess access) {
    TFileReplacer writer(TFileReplacer::NativePath{path}, access);
    return writer.Write(data, size) && writer.Commit();
}

// ---------------------------------------------------------------------------
// Resolution and the alias map

TFileAliasMap& GetFileAliasMap() {
    static TFileAliasMap aliases;
    return aliases;
}

TString ResolvePath(TString name, bool forReading) {
    // "::" names are native paths: on this system their case matters.
    if (name.Length() >= 2 && name[0] == ':' && name[1] == ':') {
        TString path = name.Substring(2);
        if (!NativeFileExists(path)) return TString();
        // A native path must not read as a pack or memory alias.
        if (path[0] == '@' || path[0] == '&') path = TString("./") + path;
        return path;
    }
    name.ToLower();
    TFileAliasMap& aliases = GetFileAliasMap();
    auto found = aliases.find(name);
    if (found != aliases.end() && found->second.Length() > 0) return found->second;
    if (forReading && FilterSet().count(name)) return TString();

    TString root;
    int prefixLength;
    if (DataFolderOf(name, root, prefixLength)) {
        TString rest = name.Substring(prefixLength);
        if (root.Length() == 0) return TString();
        if (EscapesFolder(rest)) {
            Log("ResolvePath: refused %s: the name leaves its data folder", name.CStr());
            return TString();
        }
        TString path = root + "/" + rest;
        if (forReading && !NativeFileExists(path)) return TString();
        aliases[name] = path;
        return path;
    }
    if (StartsWith(name, "assets") && (name[6] == '/' || name[6] == '\\')) return ResolvePath(name.Substring(7), false);
    return TString();
}

bool ListFiles(TString prefix, TString* name, bool includeSubfolders) {
    if (!name) return false;
    TString p = prefix;
    p.ToLower();
    TFileAliasMap& aliases = GetFileAliasMap();
    auto it = aliases.lower_bound(name->Length() ? *name : p);
    if (it == aliases.end()) return false;
    if (it->first == *name && ++it == aliases.end()) return false;
    if (!includeSubfolders) {
        // The one byte skipped is the separator after a prefix such as "user:".
        while (it->first.FindChar('/', 0, p.Length() + 1) >= 0)
            if (++it == aliases.end()) return false;
    }
    if (!StartsWith(it->first, p.CStr())) return false;
    *name = it->first;
    return true;
}

void SetDataFolders(TString userFolder, TString commonFolder, TString desktopFolder) {
    DataFolders& f = Folders();
    f.user = userFolder;
    f.common = commonFolder;
    f.desktop = desktopFolder;
}

void SetPreviewMode(bool preview) { gPreviewMode = preview; }

void InitFileSystem() {
    RegisterSystemCursor();
    LoadAssetFilter();
    // Packs lie in the asset folder itself and are applied before its loose
    // files, so that a loose file replaces a pack entry of the same name.
    OpenPackFiles(TString("assets"), GetFileAliasMap());
    ScanAssetFolder(TString("assets"), TString(), 0);
    // A game embedded in a host window indexes no data folders.
    if (GetSetting(Setting("activex")) == TString("1")) return;
    if (Folders().user.Length()) ScanAssetFolder(Folders().user, TString("user:"), 0);
    if (Folders().common.Length()) ScanAssetFolder(Folders().common, TString("common:"), 0);
}

void ClearFileAliases() { GetFileAliasMap().clear(); }
