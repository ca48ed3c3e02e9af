#pragma once
// TCipher: enciphers the data the program stores for the player
// (preferences, hiscores). Blowfish in ECB mode over 8-byte blocks with 1 to 8
// bytes of padding whose value is the padding's length, optionally wrapped in
// standard Base64 so that the result fits in text fields and XML.
#include <cstdint>
#include <vector>

#include "engine/foundation/TString.h"

// The Blowfish state: four S-boxes and the P-array, keyed once.
class TBlowfish {
public:
    TBlowfish();
    ~TBlowfish();
    TBlowfish(const TBlowfish&) = delete;
    TBlowfish& operator=(const TBlowfish&) = delete;

    // Resets the tables to their initial values and keys them with the bytes.
    void SetKey(const uint8_t* key, int length);
    // One 8-byte block as two big-endian halves.
    void EncipherBlock(uint32_t& left, uint32_t& right) const;
    void DecipherBlock(uint32_t& left, uint32_t& right) const;
    // One 8-byte block in place.
    void Block(uint8_t* p, bool encipher) const;
    // Pads n bytes with p = 8 - n % 8 bytes of value p and enciphers them.
    std::vector<uint8_t> EncryptBuffer(const uint8_t* data, int size) const;
    // Deciphers n bytes (zero-extended to whole blocks) and strips the padding
    // counted by the byte at n - 1; empty when that count is not valid.
    std::vector<uint8_t> DecryptBuffer(const uint8_t* data, int size) const;

    int mLastLength = 0;

private:
    uint32_t F(uint32_t x) const;

    uint32_t mP[18];
    uint32_t* mS[4];
};

// The key text used when the setting "encryptionkey" is not set, and the
// characters that complete a key text shorter than 12 characters. A build
// that wants another key sets "encryptionkey" (for instance in
// "::assets/settings.xml"); data written with one key reads back only with it.
extern const char* const kDefaultEncryptionKey;

class TCipher {
public:
    // Keys the cipher from a key text: it is completed or cut to 12
    // characters, its last three are fixed, and it is decoded from Base64
    // into the 9 key bytes.
    explicit TCipher(TString keyText);
    ~TCipher();
    TCipher(const TCipher&) = delete;
    TCipher& operator=(const TCipher&) = delete;

    // Both return 0 when the result was written to out (room large enough),
    // otherwise the room in bytes they need. Ask with out == nullptr first,
    // then again with a buffer. As text, Encrypt writes Base64 and a NUL.
    int Encrypt(const void* data, int size, void* out, int room, bool asText);
    int Decrypt(const void* data, int size, void* out, int room, bool fromText);
    // Bytes written by the last successful Encrypt or Decrypt.
    int GetLastLength() const;

    // Enciphers the text and its terminating NUL; the result is Base64.
    TString EncryptString(TString text);
    // The inverse: the deciphered text up to its first NUL; empty when the
    // data do not decipher to anything.
    TString DecryptString(TString text);

private:
    TBlowfish* mBlowfish;
};

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
int Base64EncodedSize(int size);  // 4 * ceil(size / 3)
int Base64DecodedSize(int size);  // 3 * ceil(size / 4): the room a decode needs
// Writes Base64EncodedSize(size) characters, no terminator.
void Base64Encode(const uint8_t* data, int size, char* out);
// Decodes size characters (padded with "=" up to a multiple of 4); characters
// outside the alphabet count as 63, "=" as 0. Returns the number of bytes.
int Base64Decode(const char* text, int size, uint8_t* out);
