/*
 * Converts text between UTF-8 and UTF-16 for the Win32 wide calls and builds paths on top of that.
 * Utf8ToUtf16 returns a shared buffer that the next call may reallocate, so a caller either uses
 * the result in one call or copies it, as GetFullPath and EnsureFolder do. TDirIterator reads one
 * entry ahead: the find call fills mData, and each Next hands out that entry before fetching the
 * following one.
 */
#include "engine/foundation/TPathUtils.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/foundation/TSettings.h"
#include "platform/win32/Win32Folders.h"

namespace {

// The conversion buffer of Utf8ToUtf16: it only grows, and an empty text
// frees it.
char16_t* gWideBuffer = nullptr;
int gWideCapacity = 0;

}  // namespace

TString Utf16ToUtf8(const char16_t* text) {
    if (!text || !*text) return TString();
    int units = 0;
    while (text[units]) ++units;
    // Each UTF-16 unit yields at most three UTF-8 bytes, and a surrogate pair (two units) yields
    // four, so four bytes per unit always suffice.
    std::vector<char> work(static_cast<size_t>(units) * 4 + 1);
    // The length passed excludes the terminator, so none is written and n is the byte count
    // itself.
    int n = win::WideCharToMultiByte(win::CP_UTF8, 0, text, units, work.data(), static_cast<int>(work.size()), nullptr,
                                     nullptr);
    return TString(work.data(), n);
}

const char16_t* Utf8ToUtf16(TString text) {
    static const char16_t kEmpty[1] = {0};
    int length = text.Length();
    if (length == 0) {
        delete[] gWideBuffer;
        gWideBuffer = nullptr;
        gWideCapacity = 0;
        return kEmpty;
    }
    int needed = 2 * length + 1;
    if (gWideCapacity < needed) {
        delete[] gWideBuffer;
        gWideBuffer = new char16_t[needed];
        gWideCapacity = needed;
    }
    // UTF-8 never needs more UTF-16 units than bytes, so the text and its
    // terminator always fit.
    int n = win::MultiByteToWideChar(win::CP_UTF8, 0, text.CStr(), length + 1, gWideBuffer, gWideCapacity);
    // The terminator was converted too, so n counts it and n - 1 is its index; on failure n is 0
    // and the result is empty. For example, "héllo" (6 bytes) reserves 13 units and gives n = 6.
    gWideBuffer[n > 0 ? n - 1 : 0] = 0;
    return gWideBuffer;
}

TString GetFullPath(const char* path) {
    if (!path || !*path) return TString();
    // The wide name is copied: the conversion buffer is shared.
    const char16_t* w = Utf8ToUtf16(TString(path));
    std::u16string wide(w);
    std::vector<char16_t> out(win::MAX_PATH);
    win::DWORD n = win::GetFullPathNameW(wide.c_str(), static_cast<win::DWORD>(out.size()), out.data(), nullptr);
    // When the buffer is too small, GetFullPathNameW returns the size needed including the
    // terminator; otherwise it returns the length without it.
    if (n >= out.size()) {
        // Longer than the usual buffer: take the whole path rather than a cut one.
        out.resize(n + 1);
        n = win::GetFullPathNameW(wide.c_str(), static_cast<win::DWORD>(out.size()), out.data(), nullptr);
    }
    if (n == 0 || n >= out.size()) return TString();
    return Utf16ToUtf8(out.data());
}

TDirIterator::TDirIterator(const char* folder) : mFind(nullptr), mData{} { Start(folder); }

TDirIterator::~TDirIterator() { Close(); }

void TDirIterator::Close() {
    if (mFind) win::FindClose(mFind);
    mFind = nullptr;
}

void TDirIterator::Start(const char* folder) {
    Close();
    TString pattern(folder ? folder : "");
    int length = pattern.Length();
    char last = length ? pattern[static_cast<unsigned>(length - 1)] : 0;
    if (last == '/' || last == '\\')
        pattern += '*';
    else
        pattern += TString("/*");
    mFind = win::FindFirstFileW(Utf8ToUtf16(pattern), &mData);
}

bool TDirIterator::Next(TString& name, bool* isFolder) {
    while (mFind) {
        bool dir = (mData.dwFileAttributes & win::FILE_ATTRIBUTE_DIRECTORY) != 0;
        bool dots = mData.cFileName[0] == u'.' &&
                    (mData.cFileName[1] == 0 || (mData.cFileName[1] == u'.' && mData.cFileName[2] == 0));
        // Without isFolder, folders are skipped in the same way as the dot entries.
        bool take = !dots && (isFolder || !dir);
        if (take) {
            name = Utf16ToUtf8(mData.cFileName);
            if (isFolder) *isFolder = dir;
        }
        if (!win::FindNextFileW(mFind, &mData)) Close();
        if (take) return true;
    }
    return false;
}

namespace {

// Creates one folder level; true when it exists afterwards.
bool EnsureFolder(const TString& path) {
    std::u16string wide(Utf8ToUtf16(path));
    // The result is ignored, so a folder that already exists also passes through the attribute
    // check that follows.
    win::CreateDirectoryW(wide.c_str(), nullptr);
    win::DWORD attrs = win::GetFileAttributesW(wide.c_str());
    return attrs != win::INVALID_FILE_ATTRIBUTES && (attrs & win::FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

int GetSpecialFolder(char* out, int size) {
    char folder[win::MAX_PATH];
    if (!out || size <= 0 || !win::SHGetSpecialFolderPathA(nullptr, folder, win::CSIDL_DESKTOP, win::TRUE)) return -1;
    TString full = GetFullPath(folder);
    int length = full.Length();
    int copied = length < size - 1 ? length : size - 1;
    std::memcpy(out, full.CStr(), static_cast<size_t>(copied));
    out[copied] = 0;
    // A 12-byte path with size 10 copies 9 bytes plus the terminator and returns 13.
    return length + 1 > size ? length + 1 : 0;
}

int GetUserDataFolder(bool allUsers, const char* gameName, char* out, int size) {
    TString publisher = GetSetting(Setting("publisher")) + "/";
    if (!gameName || !out) return -1;
    char base[win::MAX_PATH];
    int csidl = allUsers ? win::CSIDL_COMMON_APPDATA : win::CSIDL_APPDATA;
    if (!win::SHGetSpecialFolderPathA(nullptr, base, csidl, win::TRUE)) return -1;
    TString folder(base);
    if (folder.Length() == 0 || folder[static_cast<unsigned>(folder.Length() - 1)] != '/') folder += '/';
    int needed = folder.Length() + publisher.Length() + static_cast<int>(std::strlen(gameName)) + 1;
    // The path with its trailing '/' and terminator takes needed + 1 bytes, and nothing is created
    // when that exceeds size.
    if (needed + 1 > size) return needed;
    TString path = folder + publisher;
    TString full = path + gameName + "/";
    // The publisher level is made before the game level below it.
    if (!EnsureFolder(path) || !EnsureFolder(full)) return -1;
    std::memcpy(out, full.CStr(), static_cast<size_t>(full.Length()) + 1);
    return 0;
}
