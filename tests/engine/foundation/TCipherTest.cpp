/*
 * Tests the Blowfish block cipher against published vectors, Base64 against RFC 4648 vectors and
 * lenient input, and TCipher, which turns data into 8-byte-padded enciphered output or a text form
 * of it. Helpers turn hex text into bytes and big-endian 32-bit halves, so each vector is
 * enciphered and then deciphered in one call. TCipher calls follow a size protocol: a null or
 * short output gets the needed size back, a fitting one gets 0, and GetLastLength reports what was
 * written.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/foundation/TCipher.h"

namespace {

// Takes two hex digits per byte; a trailing odd digit is ignored.
std::vector<uint8_t> FromHex(const std::string& hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Prints the left then the right half as 16 uppercase hex digits, the form used in the vector
// tables.
std::string ToHex(uint32_t l, uint32_t r) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%08X%08X", l, r);
    return buf;
}

// Reads four bytes with the most significant first, since the vectors give each block as two
// big-endian words.
uint32_t Big(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

// Returns the enciphered block as hex, and also checks that DecipherBlock restores the plaintext,
// so every vector tests both directions.
std::string Encipher(const std::string& keyHex, const std::string& plainHex) {
    std::vector<uint8_t> key = FromHex(keyHex), plain = FromHex(plainHex);
    TBlowfish bf;
    bf.SetKey(key.data(), int(key.size()));
    uint32_t l = Big(plain, 0), r = Big(plain, 4);
    bf.EncipherBlock(l, r);
    std::string out = ToHex(l, r);
    bf.DecipherBlock(l, r);
    EXPECT_EQ(ToHex(l, r), plainHex) << "deciphering does not invert key " << keyHex;
    return out;
}

}  // namespace

TEST(Blowfish, PublishedVectors) {
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    };
    for (const Case& c : cases) EXPECT_EQ(Encipher(c.key, c.plain), c.cipher) << c.key;
}

// Step n uses the first 2n hex digits, that is the first n bytes of the 24-byte key.
TEST(Blowfish, VariableKeyLengthVectors) {
    // Key lengths 1 to 24 bytes, all prefixes of one key, over one block.
    const std::string key = "F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677";
    const char* expected[] = {
        "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05", "B39E44481BDB1E6E",
        "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82", "15750E7A4F4EC577", "122BA70B3AB64AE0",
        "3A833C9AFFC537F6", "9409DA87A90F6BF2", "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F",
        "93142887EE3BE15C", "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
        "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080",
    };
    for (size_t n = 1; n <= 24; ++n)
        EXPECT_EQ(Encipher(key.substr(0, 2 * n), "FEDCBA9876543210"), expected[n - 1]) << n << " key bytes";
}

TEST(Base64, Rfc4648Vectors) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, text] : cases) {
        // The string is compared whole, so Base64EncodedSize must be exactly the padded text
        // length, for example 4 for "f".
        std::string encoded(size_t(Base64EncodedSize(int(plain.size()))), '\0');
        Base64Encode(reinterpret_cast<const uint8_t*>(plain.data()), int(plain.size()), encoded.data());
        EXPECT_EQ(encoded, text);
        // Only the first n bytes are compared, n being the count that Base64Decode returns.
        std::vector<uint8_t> decoded(size_t(Base64DecodedSize(int(text.size()))));
        int n = Base64Decode(text.data(), int(text.size()), decoded.data());
        EXPECT_EQ(std::string(decoded.begin(), decoded.begin() + n), plain);
    }
}

TEST(Base64, LenientDecoding) {
    uint8_t out[8];
    // Two characters are padded with "==" and give one byte.
    EXPECT_EQ(Base64Decode("Zg", 2, out), 1);
    EXPECT_EQ(out[0], 'f');
    // A character outside the alphabet counts as 63 ('/').
    uint8_t a[3], b[3];
    ASSERT_EQ(Base64Decode("ab\xC3*", 4, a), 3);
    ASSERT_EQ(Base64Decode("ab//", 4, b), 3);
    EXPECT_EQ(0, std::memcmp(a, b, 3));
}

// 16 bytes become 24 enciphered bytes, or 33 in text form: 32 characters plus a terminator. A
// buffer one byte short still gets the size back rather than 0. Decrypt follows the same protocol,
// taking either the text form or the raw bytes.
TEST(Cipher, SizeProtocol) {
    TCipher cipher("Ab3dEf6hIj9k");
    uint8_t data[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(cipher.Encrypt(data, 16, nullptr, 0, false), 24);
    uint8_t out[24];
    EXPECT_EQ(cipher.Encrypt(data, 16, out, 23, false), 24);  // too small: still the size
    EXPECT_EQ(cipher.Encrypt(data, 16, out, 24, false), 0);
    EXPECT_EQ(cipher.GetLastLength(), 24);
    EXPECT_EQ(cipher.Encrypt(data, 16, nullptr, 0, true), 33);

    char text[33];
    ASSERT_EQ(cipher.Encrypt(data, 16, text, 33, true), 0);
    EXPECT_EQ(cipher.GetLastLength(), 33);
    EXPECT_EQ(std::strlen(text), 32u);
    EXPECT_EQ(cipher.Decrypt(text, 32, nullptr, 0, true), 16);
    uint8_t back[16];
    ASSERT_EQ(cipher.Decrypt(text, 32, back, 16, true), 0);
    EXPECT_EQ(0, std::memcmp(back, data, 16));
    EXPECT_EQ(cipher.Decrypt(out, 24, back, 16, false), 0);
    EXPECT_EQ(0, std::memcmp(back, data, 16));
}

TEST(Cipher, PaddingCountsDecideTheLength) {
    // Raw blocks enciphered with the same key, so that the last deciphered byte
    // is chosen: 0 keeps everything, 9 exceeds the data, 0x80 is negative.
    const std::string key = "Ab3dEf6hIj9k";
    TCipher cipher(key.c_str());
    struct Case {
        uint8_t last;
        int expected;
    };
    // Only the first block is decrypted, so its last byte is c.last. With 3 the length is 8 - 3 =
    // 5; with 8 it is 0; 9 and 0x80 also give 0.
    for (Case c : {Case{0, 8}, Case{3, 5}, Case{8, 0}, Case{9, 0}, Case{0x80, 0}}) {
        uint8_t block[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', c.last};
        // Enciphering 8 bytes adds a full block of padding; keep the first block.
        uint8_t enc[16];
        ASSERT_EQ(cipher.Encrypt(block, 8, enc, 16, false), 0);
        EXPECT_EQ(cipher.Decrypt(enc, 8, nullptr, 0, false), c.expected) << int(c.last);
    }
    // Empty input decrypts to a length of 0.
    EXPECT_EQ(cipher.Decrypt("", 0, nullptr, 0, false), 0);
}

// An empty text encrypts to 12 characters and a 7-byte text to 24. Every sample decrypts back,
// including one exactly a block long and one with a multi-byte character.
TEST(Cipher, StringsRoundTripAndHaveTheDocumentedLengths) {
    TCipher cipher("Ab3dEf6hIj9k");
    EXPECT_EQ(cipher.EncryptString("").Length(), 12);
    EXPECT_EQ(cipher.EncryptString("1234567").Length(), 24);
    for (const char* text : {"", "a", "1234567", "12345678", "prefs value \xC3\xA9 with UTF-8"}) {
        TString enc = cipher.EncryptString(text);
        EXPECT_STREQ(cipher.DecryptString(enc).CStr(), text);
    }
}

TEST(Cipher, KeyTextIsNormalisedToTwelveCharacters) {
    auto enc = [](const char* key) { return TCipher(key).EncryptString("same text"); };
    // Differences after the twelfth character or in the last three do not matter.
    EXPECT_STREQ(enc("Ab3dEf6hIj9kXYZ").CStr(), enc("Ab3dEf6hIj9k").CStr());
    EXPECT_STREQ(enc("Ab3dEf6hIxyz").CStr(), enc("Ab3dEf6hI000").CStr());
    // Empty and short keys are completed from the default key.
    EXPECT_STREQ(enc("").CStr(), enc(kDefaultEncryptionKey).CStr());
    // "Zz" is completed with the first 10 characters of the default key to make twelve. Its result
    // differs from the empty key's, so the characters given are kept in front.
    std::string completed = std::string("Zz") + std::string(kDefaultEncryptionKey).substr(0, 10);
    EXPECT_STREQ(enc("Zz").CStr(), enc(completed.c_str()).CStr());
    EXPECT_STRNE(enc("Zz").CStr(), enc("").CStr());
}
