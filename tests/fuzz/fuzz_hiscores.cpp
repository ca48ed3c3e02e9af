// Feeds arbitrary bytes to the hiscore store reader (raw, and enciphered with
// a valid check so that the XML sections are read) and to the handling of
// each kind of server reply.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/TCipher.h"
#include "engine/foundation/TSettings.h"
#include "engine/services/TNbHiscores.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        SetSetting(Setting("encryptionkey"), "FuzzKeyText1");
        TNbHiscores::SetLocalServerFolder("/nonexistent");
        return true;
    }();
    (void)once;
    {
        TNbHiscores h(false);
        h.LoadFromBytes(data, size);
    }
    std::string text(reinterpret_cast<const char*>(data), size);
    {
        // The same bytes as the deciphered text of a store with a good check.
        TCipher cipher("FuzzKeyText1");
        std::vector<uint8_t> body(size + 16);
        if (cipher.Encrypt(text.c_str(), static_cast<int>(size) + 1, body.data(), static_cast<int>(body.size()),
                           false) == 0) {
            body.resize(static_cast<size_t>(cipher.GetLastLength()));
            uint32_t check = TNbHiscores::ComputeCheck(body.data(), body.size());
            uint8_t c[4] = {uint8_t(check), uint8_t(check >> 8), uint8_t(check >> 16), uint8_t(check >> 24)};
            uint8_t trailer[16];
            if (cipher.Encrypt(c, 4, trailer, sizeof trailer, false) == 0) {
                body.insert(body.end(), trailer, trailer + 8);
                TNbHiscores h(false);
                h.LoadFromBytes(body.data(), body.size());
                h.SetParam(1, "a");
                h.SetParam(2, "b");
                h.LogScore(1, true, nullptr);
                h.GetUserScore(0, nullptr, nullptr, nullptr, 0);
            }
        }
    }
    TNbHiscores h(false);
    char message[64];
    bool flag;
    for (int kind = 0; kind < 3; ++kind) h.HandleReplyForTest(kind, text.c_str(), message, sizeof message, &flag);
    h.GetUserScore(1, nullptr, nullptr, message, sizeof message);
    return 0;
}
