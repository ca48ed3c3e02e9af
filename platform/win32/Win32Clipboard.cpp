/*
 * Provides the clipboard on top of SDL's UTF-8 clipboard text, with heap Block objects serving as
 * the global memory handles. OpenClipboard and CloseClipboard guard one open flag under a mutex
 * that every clipboard call except the format check takes. Setting decodes a block's bytes (narrow
 * as given, or little-endian UTF-16) to UTF-8 and takes the block. Getting builds a fresh block in
 * the asked encoding, which gReadBlock keeps until the next read or the close.
 */
#include "platform/win32/Win32Clipboard.h"

#include "platform/win32/Win32Utf.h"
#include "platform/win32/Win32WindowInternal.h"

#include <SDL.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace win {

namespace {

// An HGLOBAL is a pointer to one of these; its size is fixed when it is allocated.
struct Block {
    std::vector<unsigned char> bytes;
};

std::mutex gClipMutex;
// Only one owner at a time: a second OpenClipboard fails until CloseClipboard.
bool gOpen = false;
std::unique_ptr<Block> gReadBlock;  // the block GetClipboardData handed out

// Empty when video is not started or SDL holds no text; SDL's string is copied and then released
// with SDL_free.
std::string SdlText() {
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return {};
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

}  // namespace

// Even a zero-byte request returns a Block, but GlobalLock gives null for it.
HGLOBAL GlobalAlloc(UINT flags, size_t bytes) {
    auto* b = new Block;
    b->bytes.assign(bytes, 0);
    (void)flags;  // blocks are always zeroed and never move
    return b;
}

void* GlobalLock(HGLOBAL mem) {
    if (!mem) return nullptr;
    auto* b = static_cast<Block*>(mem);
    return b->bytes.empty() ? nullptr : b->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL mem) { return mem ? TRUE : FALSE; }

size_t GlobalSize(HGLOBAL mem) { return mem ? static_cast<Block*>(mem)->bytes.size() : 0; }

HGLOBAL GlobalFree(HGLOBAL mem) {
    // Deleting null does nothing, so GlobalFree(nullptr) also just returns null.
    delete static_cast<Block*>(mem);
    return nullptr;
}

BOOL OpenClipboard(HWND) {
    std::lock_guard<std::mutex> lock(gClipMutex);
    if (gOpen || !detail::EnsureVideo()) return FALSE;
    gOpen = true;
    return TRUE;
}

BOOL CloseClipboard() {
    std::lock_guard<std::mutex> lock(gClipMutex);
    if (!gOpen) return FALSE;
    gOpen = false;
    // Closing frees the last block GetClipboardData handed out, so that handle is invalid
    // afterwards.
    gReadBlock.reset();
    return TRUE;
}

BOOL EmptyClipboard() {
    std::lock_guard<std::mutex> lock(gClipMutex);
    if (!gOpen) return FALSE;
    SDL_SetClipboardText("");
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE mem) {
    std::lock_guard<std::mutex> lock(gClipMutex);
    if (!gOpen || !mem || (format != CF_TEXT && format != CF_UNICODETEXT)) return nullptr;
    // From here the block belongs to this call: it is freed on success and released back only when
    // SDL refuses.
    std::unique_ptr<Block> b(static_cast<Block*>(mem));
    std::string text;
    if (format == CF_TEXT) {
        const char* p = reinterpret_cast<const char*>(b->bytes.data());
        // strnlen stops at the first zero or at the block's end, so an unterminated block is read
        // whole.
        text.assign(p, strnlen(p, b->bytes.size()));
    } else {
        std::u16string wide;
        // Low byte first; a zero unit ends the text and an odd trailing byte is dropped. E.g.
        // bytes 41 00 42 00 00 00 give "AB".
        for (size_t i = 0; i + 1 < b->bytes.size(); i += 2) {
            char16_t c = static_cast<char16_t>(b->bytes[i] | (b->bytes[i + 1] << 8));
            if (!c) break;
            wide += c;
        }
        text = utf::Utf16ToUtf8(wide);
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        b.release();  // refused: the block stays the caller's
        return nullptr;
    }
    return mem;  // the clipboard owns (and has freed) the block now
}

HANDLE GetClipboardData(UINT format) {
    std::lock_guard<std::mutex> lock(gClipMutex);
    if (!gOpen || (format != CF_TEXT && format != CF_UNICODETEXT)) return nullptr;
    if (!SDL_HasClipboardText()) return nullptr;
    std::string text = SdlText();
    auto b = std::make_unique<Block>();
    if (format == CF_TEXT) {
        b->bytes.assign(text.begin(), text.end());
        b->bytes.push_back(0);
    } else {
        // Each UTF-16 unit goes low byte first and two zero bytes end the block, e.g. U+00E9
        // becomes E9 00 00 00.
        for (char16_t c : utf::Utf8ToUtf16(text)) {
            b->bytes.push_back(static_cast<unsigned char>(c & 0xFF));
            b->bytes.push_back(static_cast<unsigned char>(c >> 8));
        }
        b->bytes.push_back(0);
        b->bytes.push_back(0);
    }
    // Replacing gReadBlock frees the block from any earlier read.
    gReadBlock = std::move(b);
    return gReadBlock.get();
}

// Needs neither an open clipboard nor the mutex, and never starts video.
BOOL IsClipboardFormatAvailable(UINT format) {
    if (format != CF_TEXT && format != CF_UNICODETEXT) return FALSE;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return FALSE;
    return SDL_HasClipboardText() ? TRUE : FALSE;
}

}  // namespace win
