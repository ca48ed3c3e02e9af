#pragma once
// TUserKey: a key of this user's own, with which older versions sealed the
// remembered hiscore password; now only read, to move such a password to the
// desktop's secret store (TSecretStore), since a copy of the data folder
// carries the key file with it. The
// key is random bytes from the system's generator, made once and kept in a
// file of its own below the user folder, readable by its owner only. Texts
// are sealed with it (Blowfish, chained blocks, a random first block) and
// stored as Base64. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/foundation/TString.h"

class TUserKey {
public:
    // fileName is an engine file name, such as "user:hiscorekey.dat".
    explicit TUserKey(const char* fileName);

    // Reads the key file; false when it is missing or damaged (a damaged one
    // is logged). A key read once stays.
    bool Load();
    // Load, or else make a new key and write its file (0600); false when
    // neither worked.
    bool LoadOrCreate();
    bool IsReady() const { return !mKey.empty(); }

    // The sealed text as Base64; empty when there is no key.
    TString Seal(const TString& text) const;
    // False when there is no key or the text was not sealed with this key.
    bool Unseal(const TString& sealed, TString& text) const;

private:
    TString mFileName;
    std::vector<uint8_t> mKey;
};
