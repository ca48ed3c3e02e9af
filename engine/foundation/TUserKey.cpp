/*
 * Reads or makes a per-user 32-byte key and seals and unseals short texts with it. Load accepts a
 * key file only when it holds exactly 32 bytes; LoadOrCreate falls back to fresh bytes from
 * getrandom, written to a private file. Seal and Unseal both need a loaded key and mirror each
 * other: a random block, a marker block, the text and count-valued padding, chained Blowfish
 * blocks, with Base64 outside.
 */
#include "engine/foundation/TUserKey.h"

#include <sys/random.h>

#include <cstring>

#include "engine/foundation/TCipher.h"
#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"

namespace {

constexpr int kKeySize = 32;
constexpr int kBlock = 8;
// Leads every sealed text, so that a text sealed with another key is told
// apart from garbage.
constexpr char kMarker[kBlock] = {'u', 's', 'e', 'r', 'k', 'e', 'y', '1'};

bool RandomBytes(uint8_t* out, size_t size) {
    size_t got = 0;
    while (got < size) {
        // getrandom may return fewer bytes than asked for, so the loop continues until the buffer
        // is full; an error or a zero count gives false.
        ssize_t n = getrandom(out + got, size - got, 0);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

TUserKey::TUserKey(const char* fileName) : mFileName(fileName) {}

bool TUserKey::Load() {
    if (IsReady()) return true;
    TFile* file = FileOpen(mFileName.CStr(), kFileReadBinary);
    if (!file) return false;
    // One extra byte: a longer file reads 33 bytes and is refused rather than cut to the key's
    // size.
    uint8_t bytes[kKeySize + 1];
    int got = FileRead(file, bytes, sizeof bytes);
    FileClose(file);
    if (got != kKeySize) {
        Log("User key: %s is damaged; what it sealed cannot be read", mFileName.CStr());
        return false;
    }
    mKey.assign(bytes, bytes + kKeySize);
    return true;
}

bool TUserKey::LoadOrCreate() {
    if (Load()) return true;
    uint8_t bytes[kKeySize];
    if (!RandomBytes(bytes, sizeof bytes)) {
        Log("User key: the system's random generator failed; no key was made");
        return false;
    }
    // The key is kept only once its file is written, so a key that could not be stored never seals
    // anything.
    if (!FileWriteReplace(mFileName.CStr(), bytes, sizeof bytes, TFileAccess::kPrivate)) return false;
    mKey.assign(bytes, bytes + kKeySize);
    return true;
}

TString TUserKey::Seal(const TString& text) const {
    if (!IsReady()) return TString();
    // A random first block, the marker, the text, then 1 to 8 bytes of padding
    // whose value is their count; each block is chained to the one before.
    int length = text.Length();
    // Always 1 to 8 bytes: a length of 5 gives 8 - 13 % 8 = 3 and 24 bytes in all; a length of 8
    // gives a whole block of padding.
    int padding = kBlock - (kBlock + length) % kBlock;
    std::vector<uint8_t> data(static_cast<size_t>(2 * kBlock + length + padding));
    if (!RandomBytes(data.data(), kBlock)) return TString();
    std::memcpy(data.data() + kBlock, kMarker, kBlock);
    std::memcpy(data.data() + 2 * kBlock, text.CStr(), static_cast<size_t>(length));
    std::memset(data.data() + 2 * kBlock + length, padding, static_cast<size_t>(padding));
    TBlowfish cipher;
    cipher.SetKey(mKey.data(), static_cast<int>(mKey.size()));
    cipher.Block(data.data(), true);
    for (size_t at = kBlock; at < data.size(); at += kBlock) {
        // Each block is XORed with the previous ciphertext block before it is encrypted.
        for (int i = 0; i < kBlock; ++i) data[at + i] ^= data[at - kBlock + i];
        cipher.Block(data.data() + at, true);
    }
    std::vector<char> out(static_cast<size_t>(Base64EncodedSize(static_cast<int>(data.size()))));
    Base64Encode(data.data(), static_cast<int>(data.size()), out.data());
    return TString(out.data(), static_cast<int>(out.size()));
}

bool TUserKey::Unseal(const TString& sealed, TString& text) const {
    if (!IsReady() || sealed.Length() == 0 || sealed.Length() % 4 != 0) return false;
    std::vector<uint8_t> data(static_cast<size_t>(Base64DecodedSize(sealed.Length())));
    int size = Base64Decode(sealed.CStr(), sealed.Length(), data.data());
    // Three blocks at least: the random block, the marker, and one holding at least the padding.
    if (size < 3 * kBlock || size % kBlock != 0) return false;
    data.resize(static_cast<size_t>(size));
    TBlowfish cipher;
    cipher.SetKey(mKey.data(), static_cast<int>(mKey.size()));
    // From the last block back to block 1, so the previous block is still ciphertext when its
    // bytes undo the chaining; block 0 is never decrypted.
    for (size_t at = data.size() - kBlock; at >= kBlock; at -= kBlock) {
        cipher.Block(data.data() + at, false);
        for (int i = 0; i < kBlock; ++i) data[at + i] ^= data[at - kBlock + i];
    }
    int padding = data.back();
    // A wrong marker means another key or a text that was never sealed.
    if (std::memcmp(data.data() + kBlock, kMarker, kBlock) != 0 || padding < 1 || padding > kBlock) return false;
    for (int i = 1; i <= padding; ++i)
        if (data[data.size() - static_cast<size_t>(i)] != padding) return false;
    // 24 bytes with 3 of padding leave 24 - 16 - 3 = 5 bytes of text.
    text = TString(reinterpret_cast<const char*>(data.data() + 2 * kBlock), size - 2 * kBlock - padding);
    return true;
}
