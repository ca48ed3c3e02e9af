/*
 * Keeps the player's local high-score tables, medals and remembered accounts and exchanges them
 * with a score server. Tables, medals and account names are saved as one enciphered XML text
 * followed by an enciphered check word, rewritten whole by SaveLocal, while passwords go to the
 * desktop secret store. One server request is tracked at a time: each Request or Submit method
 * fills the HTTP parameters, records in pending which reply to expect, and starts either the HTTP
 * client or the local server library when one loaded. PollRequest then hands the finished reply
 * once to HandleReply and repeats the kept outcome afterwards.
 */
#include "engine/services/TNbHiscores.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "engine/foundation/TByteOrder.h"
#include "engine/foundation/TCipher.h"
#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatformUtils.h"
#include "engine/foundation/TSecretStore.h"
#include "engine/foundation/TSettings.h"
#include "engine/foundation/TUserKey.h"
#include "engine/foundation/TXmlNode.h"
#include "engine/services/TSimpleHttp.h"
#include "platform/win32/Win32Module.h"

namespace {

constexpr const char* kStoreName = "user:hiscore.dat";
// Remembered passwords live in the desktop's secret store, never in the
// store file. Earlier versions kept them in the clear ("pass") or sealed
// ("sealedpass") under a key in this file beside the store; both are moved
// to the secret store at the next start and the key file goes.
constexpr const char* kPasswordKeyName = "user:hiscorekey.dat";
// The attribute an older store used for a sealed password; it is read on load but never written.
constexpr const char* kSealedPassword = "sealedpass";
// Used until the constructor reads the setting.
constexpr const char* kDefaultServer = Setting("hiscoreurl").defaultValue;
constexpr const char* kConnectError = "Unable to connect to server. Please try again later.";
constexpr const char* kLibraryName = "nbservlet_stub.dll";

// InitLocalServer reads this during construction, so SetLocalServerFolder must come before a
// TNbHiscores is built.
std::string gLocalServerFolder;  // empty: the program's own folder

// The C runtime's atoi reading, kept inside the int range.
int32_t AtoI(const TString& text) {
    // Examples: "12x" reads 12, "abc" reads 0, and "99999999999" is clamped to INT32_MAX.
    long long v = std::strtoll(text.CStr(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

TString Attr(const TXmlNode* node, const char* name) {
    TString value;
    node->GetAttribute(value, name);
    return value;
}

// Copies at most size-1 bytes and always ends with a zero: "Alexander" into 5 bytes gives "Alex",
// and size 1 gives "". Null or non-positive sizes write nothing.
void CopyOut(const TString& text, char* buffer, int size) {
    if (!buffer || size <= 0) return;
    int n = std::min(text.Length(), size - 1);
    if (n > 0) std::memcpy(buffer, text.CStr(), static_cast<size_t>(n));
    buffer[n] = 0;
}

TString Escaped(const TString& text) {
    std::string e = EscapeXml(text.CStr(), static_cast<size_t>(text.Length()));
    return TString(e.c_str());
}

bool Contains(const char* text, const char* needle) { return text && std::strstr(text, needle); }

// Serialised element with content placed before its closing tag.
TString WithContent(TString text, const char* closing, const TString& content) {
    // Content goes before the first closing tag and anything after that tag is dropped; an element
    // serialised without that closing tag comes back unchanged, with no content.
    int at = text.Find(TString(closing));
    if (at < 0) return text;
    return text.Substring(0, at) + content + TString(closing);
}

// A submission document enciphered without its terminating zero, as Base64.
bool EncipherDocument(TCipher& cipher, const TString& document, TString& out) {
    // The first call, with no output buffer, asks for the room needed; the second fills it and
    // returns 0 on success. The buffer is one longer and zeroed so the text is terminated.
    int room = cipher.Encrypt(document.CStr(), document.Length(), nullptr, 0, true);
    if (room <= 0) return false;
    std::vector<char> text(static_cast<size_t>(room) + 1, 0);
    if (cipher.Encrypt(document.CStr(), document.Length(), text.data(), room, true) != 0) return false;
    out = TString(text.data());
    return true;
}

// Entry points of the local server library.
using CreateFn = uint32_t (*)();
using ServerFn = void (*)(uint32_t);
using SetInfoFn = void (*)(uint32_t, const char*, const char*, const char**, int, const char**, int);
using CategoriesFn = void (*)(uint32_t, const char*);
using ScoresFn = void (*)(uint32_t, const char*, const char*, const char*, const char*);
using SubmitScoreFn = void (*)(uint32_t, const char*, const char*, const char*, const char*, const char*, const char*,
                               const char*, int32_t, const char*, const char*);
using SubmitMedalsFn = void (*)(uint32_t, const char*, const char*, const char*, const char*, const char*, const char*);
using StatusFn = int (*)(uint32_t);
using ContentsFn = const char* (*)(uint32_t);

// The library is used only when all of these resolve; HiscoreServer_SetServerInfo and
// HiscoreServer_LoadServerDefFile are looked up separately and may be absent.
const char* const kRequiredEntries[] = {
    "HiscoreServer_CreateLocalServer", "HiscoreServer_RequestCategoryInformation",
    "HiscoreServer_RequestScores",     "HiscoreServer_SubmitScore",
    "HiscoreServer_SubmitMedals",      "HiscoreServer_GetStatus",
    "HiscoreServer_GetContents",       "HiscoreServer_FreeLocalServer",
};

}  // namespace

struct TNbHiscores::Impl {
    TString gameName;
    TString keyText;
    TString language = "en";
    TString gameVersion;
    TString player;
    TString scoreType;
    // Which reply the started request expects: 2 the category list, 1 the score list, 0 a score or
    // medal submission; HandleReply dispatches on it.
    int pending = 0;
    std::unique_ptr<TSimpleHttp> http;
    // Filled by ParseTables; RequestScores picks a table by index into it.
    std::vector<THiscoreCategory> serverTables;
    TString serverAddress = kDefaultServer;
    // The server's user message from the last reply; ParseReply clears it first.
    TString message;
    // Keeps the reply text alive while it is parsed.
    TString replyText;
    // The account of the last submission that carried a password (or of a medal submission);
    // cleared when the player changes. Sent as "username" with score requests and used by
    // GetUserScore.
    TString submittedAccount;
    std::vector<THiscoreRow> serverRows;
    // Index of the first server row marked as the account's own, -1 for none.
    int accountRow = -1;
    // Keyed by score type.
    std::map<TString, std::unique_ptr<THiscoreTable>> tables;
    std::map<TString, std::vector<THiscoreMedal>> medals;
    // Keyed by player name, as are the medals above.
    std::map<TString, THiscoreAccount> accounts;
    // What the submission in flight refers to, by name and GUID (rows are
    // rebuilt on every change, so no pointers are kept).
    TString submitType;
    TString submitGuid;
    // False for medal-only submissions, so their reply marks no score row.
    bool submitHasRow = false;
    // When set, the success reply marks every medal of pendingMedalsPlayer submitted; the player
    // is kept because SetParam may change the current one meanwhile.
    bool pendingMedals = false;
    TString pendingMedalsPlayer;
    // Set when hiscore.xml names a language; SetParam then leaves the language alone.
    bool languageLocked = false;
    TString defaultError;
    std::unique_ptr<TCipher> cipher;
    // Players whose remembered password was already looked up in the secret
    // store (or set in this run).
    std::set<TString> passwordAsked;
    // A password read from an older store, to be moved to the secret store.
    bool passwordsToMove = false;
    // When false, SaveLocal writes nothing and returns false.
    bool saveEnabled = false;
    void* library = nullptr;
    // The handle the library's create call returned; passed to every later library call.
    uint32_t server = 0;
    // The outcome of the finished request once handled.
    bool handled = false;
    int handledResult = 0;
    TString handledMessage;
    bool handledScoreInReply = false;

    template <typename F>
    F Entry(const char* name) const {
        // Null without a library. Required entries are called without a null check, which
        // InitLocalServer's lookup makes hold; optional ones are checked at the call.
        return library ? reinterpret_cast<F>(win::GetProcAddress(library, name)) : nullptr;
    }
    THiscoreTable* Table(const TString& type) const {
        auto it = tables.find(type);
        return it == tables.end() ? nullptr : it->second.get();
    }
    TSecretKey SecretKey(const THiscoreAccount& account) const {
        // The key includes the account, so a new account for the same player is a different
        // secret; ApplyRemember forgets the old one first.
        return TSecretKey{gameName, account.mPlayer, account.mAccount};
    }
    const std::vector<THiscoreMedal>* PlayerMedals() const {
        // Medals of the current player only.
        auto it = medals.find(player);
        return it == medals.end() ? nullptr : &it->second;
    }
};

// Expects rows in descending score order; equal scores share a rank and the next row takes its
// position: scores 90, 80, 80, 70 get ranks 1, 2, 2, 4.
void RankHiscoreRows(std::vector<THiscoreRow>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0 && rows[i].mScore == rows[i - 1].mScore)
            rows[i].mRank = rows[i - 1].mRank;
        else
            rows[i].mRank = static_cast<int32_t>(i + 1);
    }
}

// Null means the program's own folder.
void TNbHiscores::SetLocalServerFolder(const char* folder) { gLocalServerFolder = folder ? folder : ""; }

// The cipher needs the key before LoadLocal can read the store, and hiscoreserver.txt is read last
// so it replaces the address setting. A missing key is only logged; construction goes on.
TNbHiscores::TNbHiscores(bool saveEnabled) : mImpl(std::make_unique<Impl>()) {
    Impl& d = *mImpl;
    d.keyText = GetSetting(Setting("encryptionkey"));
    if (d.keyText.Length() == 0) Log("ERROR: No encryption key set before TNbHiscores construction!");
    d.saveEnabled = saveEnabled;
    d.http = std::make_unique<TSimpleHttp>();
    d.cipher = std::make_unique<TCipher>(d.keyText);
    d.serverAddress = GetSetting(Setting("hiscoreurl"));
    d.gameName = GetSetting(Setting("nbgamehandle"));
    if (d.gameName.Length() == 0) d.gameName = GetSetting(Setting("gamename"));
    d.gameVersion = GetSetting(Setting("version"));
    d.language = "en";
    LoadLocal();
    InitLocalServer();
    ReadHiscoreXml();
    ReadServerOverride();
}

TNbHiscores::~TNbHiscores() {
    Impl& d = *mImpl;
    // The server is freed through the library before the library is unloaded, since the free
    // function lives in it.
    d.http.reset();  // aborts a running request without waiting for it
    if (d.library) {
        if (d.server) {
            if (auto fn = d.Entry<ServerFn>("HiscoreServer_FreeLocalServer")) fn(d.server);
            d.server = 0;
        }
        win::FreeLibrary(d.library);
        d.library = nullptr;
    }
}

TString TNbHiscores::GetServerAddress() const { return mImpl->serverAddress; }

void TNbHiscores::ReadHiscoreXml() {
    Impl& d = *mImpl;
    // Reset first, so a file without these elements leaves no earlier values behind.
    d.languageLocked = false;
    d.defaultError = TString();
    TXmlNode doc;
    doc.LoadFile("::hiscore.xml");
    TXmlNode* root = doc.FindChild("hiscore");
    if (!root) return;
    if (TXmlNode* lang = root->FindChild("language")) {
        d.language = lang->GetText();
        d.languageLocked = true;
    }
    if (TXmlNode* err = root->FindChild("defaulterror")) d.defaultError = err->GetText();
}

void TNbHiscores::ReadServerOverride() {
    // A relative path, looked up from the current working directory; only its first line, up to
    // 511 characters, is read.
    FILE* f = std::fopen("hiscoreserver.txt", "r");
    if (!f) return;
    char line[512] = {};
    bool got = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    if (!got) return;
    // The line end and surrounding blanks are no part of the address.
    std::string text(line);
    size_t b = text.find_first_not_of(" \t\r\n");
    size_t e = text.find_last_not_of(" \t\r\n");
    if (b == std::string::npos) return;
    // Example: "  srv \r\n" gives "srv". A line of blanks keeps the earlier address.
    mImpl->serverAddress = TString(text.substr(b, e - b + 1).c_str());
}

void TNbHiscores::InitLocalServer() {
    Impl& d = *mImpl;
    // Only the program's own folder is searched, never the library path.
    std::string folder = gLocalServerFolder.empty() ? win::GetModuleFolder() : gLocalServerFolder;
    if (folder.empty()) return;
    if (folder.back() != '/') folder += '/';
    std::string path = folder + kLibraryName;
    // The existence check goes through win::LibraryFileName, so a missing file returns quietly,
    // while a file that fails to load is logged.
    if (!std::filesystem::exists(win::LibraryFileName(path))) return;
    d.library = win::LoadLibraryA(path.c_str());
    if (!d.library) {
        Log("HiScores: the local server library %s did not load", path.c_str());
        return;
    }
    for (const char* name : kRequiredEntries) {
        if (!win::GetProcAddress(d.library, name)) {
            Log("HiScores: the local server library lacks %s; the server is reached over HTTP", name);
            win::FreeLibrary(d.library);
            d.library = nullptr;
            return;
        }
    }
    // Called directly: the check above found this entry.
    d.server = d.Entry<CreateFn>("HiscoreServer_CreateLocalServer")();
    // Without an nbgamehandle setting the library is asked to load its own definition file, when
    // it has that entry, and no game info is passed.
    if (GetSetting(Setting("nbgamehandle")).Length() == 0) {
        if (auto fn = d.Entry<ServerFn>("HiscoreServer_LoadServerDefFile")) fn(d.server);
        return;
    }
    // Reads numbered settings from 1 until the first empty one, so a gap ends the list.
    auto collect = [](TSettingFamily family) {
        std::vector<TString> names;
        for (int i = 1;; ++i) {
            TString v = GetSetting(family, i);
            if (v.Length() == 0) break;
            names.push_back(v);
        }
        return names;
    };
    std::vector<TString> modes = collect(SettingFamily("nbgamemodename"));
    std::vector<TString> medalNames = collect(SettingFamily("nbgamemedalname"));
    // With no mode names the server gets no game info.
    if (modes.empty()) return;
    if (auto fn = d.Entry<SetInfoFn>("HiscoreServer_SetServerInfo")) {
        std::vector<const char*> m, n;
        for (auto& s : modes) m.push_back(s.CStr());
        for (auto& s : medalNames) n.push_back(s.CStr());
        // Medal names go as a null array when there are none.
        fn(d.server, d.gameName.CStr(), d.keyText.CStr(), m.data(), static_cast<int>(m.size()),
           n.empty() ? nullptr : n.data(), static_cast<int>(n.size()));
    }
}

// ---------------------------------------------------------------------------
// Local data.

bool TNbHiscores::IsValidUserName(TString name) {
    // Only bytes from 1 to 0x7F pass; an empty name passes too.
    for (int i = 0; i < name.Length(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[static_cast<unsigned>(i)]);
        if (c == 0 || c >= 0x80) return false;
    }
    return true;
}

// 0 sets the language, 1 the player, 2 the score type; other values are ignored. A new player
// drops the submitted account, so a later GetUserScore or RequestScores does not use the previous
// player's account.
void TNbHiscores::SetParam(int which, TString value) {
    Impl& d = *mImpl;
    if (which == 0) {
        if (!d.languageLocked) d.language = value;
    } else if (which == 1) {
        d.player = value;
        d.submittedAccount = TString();
    } else if (which == 2) {
        d.scoreType = value;
    }
}

void TNbHiscores::LogScore(int32_t score, bool onePerPlayer, const char* data) {
    Impl& d = *mImpl;
    THiscoreRow row;
    row.mScore = score;
    row.mName = d.player;
    row.mData = data ? data : "";
    row.mVersion = d.gameVersion;
    row.mGuid = CreateGuidString();
    // The table of the current score type; the first score of a type creates its table with rank
    // 1.
    THiscoreTable* table = d.Table(d.scoreType);
    if (!table) {
        auto t = std::make_unique<THiscoreTable>();
        t->mName = d.scoreType;
        row.mRank = 1;
        t->mRows.push_back(row);
        d.tables[d.scoreType] = std::move(t);
        SaveLocal();
        return;
    }
    // A copy, so the table stays untouched while the new row list is built.
    std::vector<THiscoreRow> old = table->mRows;
    if (onePerPlayer) {
        auto it = std::find_if(old.begin(), old.end(), [&](const THiscoreRow& r) { return r.mName == d.player; });
        if (it != old.end()) {
            // With one row per player, a score not above the player's existing one changes nothing
            // (SaveLocal still runs); a higher one replaces it and keeps its GUID.
            if (score <= it->mScore) {
                SaveLocal();
                return;
            }
            row.mGuid = it->mGuid;
            old.erase(it);
        }
    }
    // At most kMaxRows rows: when the table is full and the new score is below all others, the
    // copy loops fill the table and the new row is left out.
    size_t count = std::min<size_t>(old.size() + 1, kMaxRows);
    std::vector<THiscoreRow> rows;
    rows.reserve(count);
    size_t i = 0;
    while (i < old.size() && old[i].mScore >= score && rows.size() < count) rows.push_back(old[i++]);
    if (rows.size() < count) rows.push_back(row);
    while (i < old.size() && rows.size() < count) rows.push_back(old[i++]);
    RankHiscoreRows(rows);
    table->mRows = std::move(rows);
    SaveLocal();
}

// Kind 0 is per game, any other kind per type and bound to the current score type; an award
// already present (same name, kind and, per type, mode) is ignored without saving.
void TNbHiscores::AwardMedal(const char* name, int kind, TString gameData) {
    Impl& d = *mImpl;
    TString medalName = name ? name : "";
    TString per = kind == 0 ? "game" : "type";
    auto& list = d.medals[d.player];
    for (const THiscoreMedal& m : list) {
        if (m.mName == medalName && m.mPer == per && (kind == 0 || m.mMode == d.scoreType)) return;
    }
    list.push_back(THiscoreMedal{medalName, per, d.scoreType, gameData, false});
    SaveLocal();
}

int TNbHiscores::GetNumEarnedMedals() const {
    auto* list = mImpl->PlayerMedals();
    return list ? static_cast<int>(list->size()) : 0;
}

int TNbHiscores::GetNumMedalsToSubmit() const {
    auto* list = mImpl->PlayerMedals();
    if (!list) return 0;
    return static_cast<int>(std::count_if(list->begin(), list->end(), [](auto& m) { return !m.mSubmitted; }));
}

// perMode is 0 for "game" and 1 for any other text.
bool TNbHiscores::GetMedal(int index, TString* name, int* perMode, TString* mode, TString* gameData) const {
    auto* list = mImpl->PlayerMedals();
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return false;
    const THiscoreMedal& m = (*list)[static_cast<size_t>(index)];
    if (name) *name = m.mName;
    if (perMode) *perMode = m.mPer == TString("game") ? 0 : 1;
    if (mode) *mode = m.mMode;
    if (gameData) *gameData = m.mGameData;
    return true;
}

// Local counts use the current score type; server counts the rows of the last score reply.
int TNbHiscores::GetNumScores(bool local) const {
    if (!local) return static_cast<int>(mImpl->serverRows.size());
    THiscoreTable* t = mImpl->Table(mImpl->scoreType);
    return t ? static_cast<int>(t->mRows.size()) : 0;
}

bool TNbHiscores::GetScore(bool local, int index, int* rank, char* name, int nameSize, bool* anonymous, int* score,
                           char* data, int dataSize) const {
    // Null outputs are skipped; index out of range or no local table gives false.
    const std::vector<THiscoreRow>* rows = &mImpl->serverRows;
    if (local) {
        THiscoreTable* t = mImpl->Table(mImpl->scoreType);
        if (!t) return false;
        rows = &t->mRows;
    }
    if (index < 0 || index >= static_cast<int>(rows->size())) return false;
    const THiscoreRow& r = (*rows)[static_cast<size_t>(index)];
    if (rank) *rank = r.mRank;
    CopyOut(r.mName, name, nameSize);
    if (anonymous) *anonymous = r.mAnonymous;
    if (score) *score = r.mScore;
    CopyOut(r.mData, data, dataSize);
    return true;
}

bool TNbHiscores::GetUserScore(int which, int* score, int* rank, char* data, int dataSize) const {
    const Impl& d = *mImpl;
    const THiscoreRow* found = nullptr;
    // which 0 finds the player's first local row not yet submitted, 2 the first regardless, 1 a
    // server row; other values find nothing and return false. LogScore keeps local rows in
    // descending order, so the first is the best.
    if (which == 0 || which == 2) {
        THiscoreTable* t = d.Table(d.scoreType);
        if (!t) return false;
        for (const THiscoreRow& r : t->mRows) {
            if (r.mName == d.player && (which == 2 || !r.mSubmitted)) {
                found = &r;
                break;
            }
        }
    } else if (which == 1) {
        if (d.serverRows.empty()) return false;
        if (d.accountRow >= 0 && d.accountRow < static_cast<int>(d.serverRows.size())) {
            found = &d.serverRows[static_cast<size_t>(d.accountRow)];
        } else {
            // The server name searched is the remembered account, else the last submitted account,
            // else the player's name.
            TString look = d.player;
            auto acc = d.accounts.find(d.player);
            if (acc != d.accounts.end())
                look = acc->second.mAccount;
            else if (d.submittedAccount.Length() > 0)
                look = d.submittedAccount;
            THiscoreTable* t = d.Table(d.scoreType);
            if (!t) return false;
            // A server row counts only when a local row has the same GUID; since local rows
            // descend, the scan stops at the first local score below the server's.
            for (const THiscoreRow& s : d.serverRows) {
                if (!(s.mName == look)) continue;
                for (const THiscoreRow& l : t->mRows) {
                    if (l.mScore < s.mScore) break;
                    if (l.mGuid == s.mGuid) {
                        found = &s;
                        break;
                    }
                }
                if (found) break;
            }
        }
    }
    if (!found) return false;
    if (score) *score = found->mScore;
    if (rank) *rank = found->mRank;
    CopyOut(found->mData, data, dataSize);
    return true;
}

bool TNbHiscores::GetUserAccount(TString* account, TString* password) const {
    auto it = mImpl->accounts.find(mImpl->player);
    if (it == mImpl->accounts.end()) return false;
    // The password is asked of the secret store when it is first wanted,
    // not at start-up.
    if (mImpl->passwordAsked.insert(mImpl->player).second && it->second.mPassword.Length() == 0)
        TSecretStore::Get().Lookup(mImpl->SecretKey(it->second), &it->second.mPassword);
    if (account) *account = it->second.mAccount;
    if (password) *password = it->second.mPassword;
    return true;
}

bool TNbHiscores::DeleteUser(TString player) {
    Impl& d = *mImpl;
    for (auto& [type, table] : d.tables) {
        auto& rows = table->mRows;
        size_t before = rows.size();
        rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const THiscoreRow& r) { return r.mName == player; }),
                   rows.end());
        // Only tables that lost rows are re-ranked; a table emptied here stays as an empty table.
        if (rows.size() != before) RankHiscoreRows(rows);
    }
    d.medals.erase(player);
    if (d.pendingMedals && d.pendingMedalsPlayer == player) d.pendingMedals = false;
    // A player who goes leaves no remembered password behind either.
    ForgetAccount(player);
    // A store that keeps nothing on disk has nothing left to remove.
    return !d.saveEnabled || SaveLocal();
}

// ---------------------------------------------------------------------------
// The store.

uint32_t TNbHiscores::ComputeCheck(const uint8_t* bytes, size_t length) {
    // XOR of the bytes into four lanes by position mod 4, read little-endian: bytes 01 02 03 04 05
    // give lanes 04 02 03 04, so 0x04030204.
    uint8_t c[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < length; ++i) c[i % 4] ^= bytes[i];
    return ReadLE32(c);
}

bool TNbHiscores::SaveLocal() {
    Impl& d = *mImpl;
    if (!d.saveEnabled) return false;
    // Users, then score tables, then medals; LoadFromBytes reads each kind in its own pass, so the
    // order does not matter to it.
    TString text = "<?xml version=\"1.0\"?>\n";
    for (auto& [player, acc] : d.accounts) {
        TXmlNode n("user");
        n.SetAttribute("player", acc.mPlayer.CStr());
        n.SetAttribute("name", acc.mAccount.CStr());
        // The store's cipher key ships with the program, so the password
        // never goes in it (it is in the desktop's secret store); "pass"
        // stays empty.
        n.SetAttribute("pass", "");
        text += n.ToString();
    }
    for (auto& [type, table] : d.tables) {
        TXmlNode n("score");
        n.SetAttribute("name", table->mName.CStr());
        for (const THiscoreRow& r : table->mRows) {
            TXmlNode* row = n.AddChild("row");
            row->SetAttributeInt("rank", r.mRank);
            row->SetAttributeInt("score", r.mScore);
            row->SetAttribute("submit", r.mSubmitted ? "1" : "0");
            if (r.mGuid.Length()) row->SetAttribute("guid", r.mGuid.CStr());
            if (r.mName.Length()) row->SetAttribute("name", r.mName.CStr());
            if (r.mData.Length()) row->SetAttribute("gameData", r.mData.CStr());
            if (r.mServerData.Length()) row->SetAttribute("serverData", r.mServerData.CStr());
            if (r.mVersion.Length()) row->SetAttribute("version", r.mVersion.CStr());  // not a setting
        }
        text += n.ToString();
    }
    for (auto& [player, list] : d.medals) {
        TXmlNode n("medals");
        n.SetAttribute("user", player.CStr());
        for (const THiscoreMedal& m : list) {
            TXmlNode* medal = n.AddChild("medal");
            medal->SetAttribute("medalname", m.mName.CStr());
            medal->SetAttribute("type", m.mPer.CStr());
            medal->SetAttribute("mode", m.mMode.CStr());
            medal->SetAttribute("gameData", m.mGameData.CStr());
            medal->SetAttribute("submit", m.mSubmitted ? "1" : "0");
        }
        text += n.ToString();
    }
    // The terminating zero is enciphered too, so the deciphered text ends in one.
    int size = text.Length() + 1;
    // A sizing call with no output buffer, as in EncipherDocument.
    int room = d.cipher->Encrypt(text.CStr(), size, nullptr, 0, false);
    std::vector<uint8_t> body(static_cast<size_t>(room));
    if (room <= 0 || d.cipher->Encrypt(text.CStr(), size, body.data(), room, false) != 0) {
        Log("HiScores: could not encipher the scores; %s was not written", kStoreName);
        return false;
    }
    // The cipher may need more room than it writes; only the written length is kept and checked.
    body.resize(static_cast<size_t>(d.cipher->GetLastLength()));
    uint32_t check = ComputeCheck(body.data(), body.size());
    uint8_t checkBytes[4];
    WriteLE32(checkBytes, check);
    uint8_t trailer[16];
    // LoadFromBytes takes the last 8 bytes as the trailer, so any other length is refused here.
    if (d.cipher->Encrypt(checkBytes, 4, trailer, sizeof trailer, false) != 0 || d.cipher->GetLastLength() != 8) {
        Log("HiScores: could not encipher the check; %s was not written", kStoreName);
        return false;
    }
    // The store replaces the old one whole or not at all; a failure is
    // logged by the file layer and the scores stay in memory.
    TFileReplacer out(kStoreName, TFileAccess::kPrivate);
    // Short-circuiting commits only after both writes succeeded.
    return out.Write(body.data(), body.size()) && out.Write(trailer, 8) && out.Commit();
}

void TNbHiscores::LoadLocal() {
    TFile* f = FileOpen(kStoreName, kFileReadBinary);
    if (!f) return;
    FileSeek(f, 0, kSeekEnd);
    int size = FileTell(f);
    FileSeek(f, 0, kSeekStart);
    // A file of 8 bytes or fewer counts as no store: nothing is loaded and nothing is kept aside.
    if (size <= 8) {
        FileClose(f);
        return;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    int got = FileRead(f, bytes.data(), size);
    FileClose(f);
    if (got != size) {
        // A read error leaves the file in place, not kept aside.
        Log("HiScores: %s could not be read whole; ignoring saved score data.", kStoreName);
        return;
    }
    if (LoadFromBytes(bytes.data(), bytes.size())) {
        // Passwords found in an older store go to the secret store only after the whole store was
        // read.
        if (mImpl->passwordsToMove) MovePasswords();
        return;
    }
    // Kept aside under a free name, never overwritten, so nothing is lost.
    TString aside = FileKeepAside(kStoreName);
    if (aside.Length() > 0) Log("HiScores: the damaged store was kept as %s", aside.CStr());
}

bool TNbHiscores::LoadFromBytes(const uint8_t* bytes, size_t size) {
    Impl& d = *mImpl;
    // Out-of-range sizes report success with nothing loaded; the upper bound keeps the length
    // within an int for Decrypt.
    if (size <= 8 || size > 0x7FFFFFF0u) return true;
    size_t n = size - 8;
    uint32_t check = ComputeCheck(bytes, n);
    uint8_t trailer[16] = {};
    bool match = d.cipher->Decrypt(bytes + n, 8, trailer, sizeof trailer, false) == 0 &&
                 d.cipher->GetLastLength() >= 4 && ReadLE32(trailer) == check;
    if (!match) {
        Log("HiScores: Checksum did not match! Ignoring saved score data.");
        return false;
    }
    int room = d.cipher->Decrypt(bytes, static_cast<int>(n), nullptr, 0, false);
    // One byte longer than the room and zeroed, so the text is terminated even before the cut
    // below.
    std::vector<char> text(static_cast<size_t>(std::max(room, 0)) + 1, 0);
    if (room <= 0 || d.cipher->Decrypt(bytes, static_cast<int>(n), text.data(), room, false) != 0) {
        Log("HiScores: the saved score data do not decipher; ignoring them.");
        return false;
    }
    // Cut at the deciphered length, never past the room.
    text[static_cast<size_t>(std::min(d.cipher->GetLastLength(), room))] = 0;
    TXmlNode doc;
    doc.Parse(text.data());
    for (TXmlNode* node : doc.Children()) {
        TString name = node->GetName();
        if (name == TString("user")) {
            THiscoreAccount a{Attr(node, "player"), Attr(node, "name"), Attr(node, "pass")};
            // An older store holds the password in the clear ("pass") or
            // sealed under the key file beside it; either is moved to the
            // secret store once the store is read. A sealed password whose
            // key is gone is forgotten: the player is asked again.
            TString sealed = Attr(node, kSealedPassword);
            if (sealed.Length()) {
                TUserKey oldKey(kPasswordKeyName);
                if (!(oldKey.Load() && oldKey.Unseal(sealed, a.mPassword))) {
                    Log("HiScores: the remembered password of %s cannot be read without its key; it is forgotten",
                        a.mPlayer.CStr());
                    a.mPassword = TString();
                }
            }
            // Marking the player asked keeps GetUserAccount from replacing the password read here
            // with a secret-store lookup.
            if (sealed.Length() || a.mPassword.Length()) {
                d.passwordsToMove = true;
                d.passwordAsked.insert(a.mPlayer);
            }
            // For a repeated player the later user element wins.
            d.accounts[a.mPlayer] = a;
        }
    }
    for (TXmlNode* node : doc.Children()) {
        if (!(node->GetName() == TString("score"))) continue;
        auto table = std::make_unique<THiscoreTable>();
        table->mName = Attr(node, "name");
        for (TXmlNode* r : node->Children()) {
            if (!(r->GetName() == TString("row"))) continue;
            if (table->mRows.size() >= static_cast<size_t>(kMaxRows)) {
                Log("HiScores: table %s holds more than %d rows; the rest are ignored", table->mName.CStr(), kMaxRows);
                break;
            }
            THiscoreRow row;
            row.mRank = AtoI(Attr(r, "rank"));
            row.mScore = AtoI(Attr(r, "score"));
            row.mSubmitted = AtoI(Attr(r, "submit")) > 0;
            row.mGuid = Attr(r, "guid");
            row.mName = Attr(r, "name");
            row.mData = Attr(r, "gameData");
            row.mServerData = Attr(r, "serverData");
            row.mVersion = Attr(r, "version");  // an attribute, not a setting
            // Rows read from the store are marked anonymous.
            row.mAnonymous = true;
            table->mRows.push_back(row);
        }
        // Empty tables are dropped; a later table with the same name replaces an earlier one.
        if (table->mRows.empty()) continue;
        TString key = table->mName;
        d.tables[key] = std::move(table);
    }
    for (TXmlNode* node : doc.Children()) {
        if (!(node->GetName() == TString("medals"))) continue;
        TString user = Attr(node, "user");
        // Medal groups without a user are skipped; a repeated user replaces the earlier list.
        if (user.Length() == 0) continue;
        std::vector<THiscoreMedal> list;
        for (TXmlNode* m : node->Children()) {
            if (!(m->GetName() == TString("medal"))) continue;
            list.push_back(THiscoreMedal{Attr(m, "medalname"), Attr(m, "type"), Attr(m, "mode"), Attr(m, "gameData"),
                                         AtoI(Attr(m, "submit")) > 0});
        }
        d.medals[user] = std::move(list);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Server requests.

void TNbHiscores::StartRequest() {
    Impl& d = *mImpl;
    // Clears the kept outcome so PollRequest asks for the new request's status.
    d.handled = false;
    d.handledMessage = TString();
}

void TNbHiscores::BeginRequest(const char* action, bool gameFirst) {
    Impl& d = *mImpl;
    d.http->Reset(d.serverAddress.CStr(), true, nullptr);
    d.http->AddParam("lang", d.language.CStr());
    d.http->AddParam("ver", "1.0");
    // Reads put the action before the game, submissions after it.
    if (gameFirst) d.http->AddParam("game", d.gameName.CStr());
    d.http->AddParam("action", action);
    if (!gameFirst) d.http->AddParam("game", d.gameName.CStr());
}

void TNbHiscores::RequestCategoryInformation() {
    Impl& d = *mImpl;
    BeginRequest("tables", false);
    StartRequest();
    // The HTTP parameters are filled even when the library serves the request; they are then not
    // sent.
    if (d.library)
        d.Entry<CategoriesFn>("HiscoreServer_RequestCategoryInformation")(d.server, d.gameName.CStr());
    else
        d.http->Start(1);
    d.pending = 2;
}

int TNbHiscores::GetNumTables() const { return static_cast<int>(mImpl->serverTables.size()); }

bool TNbHiscores::GetTableName(int index, char* buffer, int size) const {
    if (!buffer || index < 0 || index >= static_cast<int>(mImpl->serverTables.size())) return false;
    CopyOut(mImpl->serverTables[static_cast<size_t>(index)].mName, buffer, size);
    return true;
}

void TNbHiscores::RequestScores(int tableIndex) {
    Impl& d = *mImpl;
    BeginRequest("get", false);
    d.http->AddParam("type", d.scoreType.CStr());
    const char* tableId = nullptr;
    // An index out of range sends no "table" parameter and passes a null table to the library.
    if (tableIndex >= 0 && tableIndex < static_cast<int>(d.serverTables.size())) {
        // Points into serverTables, which stays unchanged during this call.
        tableId = d.serverTables[static_cast<size_t>(tableIndex)].mId.CStr();
        d.http->AddParam("table", tableId);
    }
    d.http->AddParamInt("numScores", kMaxRows);
    // Only set after a submission with a password or a medal submission.
    if (d.submittedAccount.Length()) d.http->AddParam("username", d.submittedAccount.CStr());
    StartRequest();
    if (d.library) {
        d.Entry<ScoresFn>("HiscoreServer_RequestScores")(
            d.server, d.gameName.CStr(), d.scoreType.CStr(), tableId,
            d.submittedAccount.Length() ? d.submittedAccount.CStr() : nullptr);
    } else {
        d.http->Start(1);
    }
    d.pending = 1;
}

// Lists all the player's medals, submitted or not. With withType a per-type medal carries its
// mode: medal Gold per type in mode hard gives <medal name="Gold" per="type" type="hard"/>.
TString TNbHiscores::BuildMedalLines(bool withType) const {
    TString lines;
    auto* list = mImpl->PlayerMedals();
    if (!list) return lines;
    for (const THiscoreMedal& m : *list) {
        lines += TString("<medal name=\"") + Escaped(m.mName) + "\" per=\"" + Escaped(m.mPer) + "\"";
        if (withType && m.mPer == TString("type")) lines += TString(" type=\"") + Escaped(m.mMode) + "\"";
        lines += TString("/>");
    }
    return lines;
}

void TNbHiscores::MovePasswords() {
    Impl& d = *mImpl;
    d.passwordsToMove = false;
    for (auto& [player, acc] : d.accounts) {
        // Passwords a store refuses stay in memory only; SaveLocal below writes empty passwords
        // either way.
        if (acc.mPassword.Length() == 0 || TSecretStore::Get().Store(d.SecretKey(acc), acc.mPassword)) continue;
        Log("HiScores: the remembered password of %s is kept for this run only: no secret store took it",
            player.CStr());
    }
    // The store is written again without the passwords, then the old key
    // has nothing left to open.
    if (SaveLocal()) {
        // The old key file goes only after the store was rewritten without the passwords.
        if (FileExists(kPasswordKeyName) && !FileDelete(kPasswordKeyName))
            Log("HiScores: %s could not be removed", kPasswordKeyName);
        Log("HiScores: remembered passwords were moved out of %s", kStoreName);
    }
}

bool TNbHiscores::RemembersAcrossRuns() const { return TSecretStore::Get().IsPersistent(); }

void TNbHiscores::ForgetAccount(const TString& player) {
    Impl& d = *mImpl;
    auto it = d.accounts.find(player);
    if (it == d.accounts.end()) return;
    // The secret is removed before the entry, since its key is built from the entry's account.
    TSecretStore::Get().Remove(d.SecretKey(it->second));
    d.accounts.erase(it);
}

void TNbHiscores::ApplyRemember(TString account, TString password, bool remember) {
    Impl& d = *mImpl;
    auto old = d.accounts.find(d.player);
    // Not remembering, or remembering a different account, forgets the old entry and its secret.
    // The account list reaches the disk only at the next SaveLocal.
    if (!remember || (old != d.accounts.end() && !(old->second.mAccount == account))) ForgetAccount(d.player);
    if (!remember) return;
    THiscoreAccount& acc = d.accounts[d.player];
    acc = THiscoreAccount{d.player, account, password};
    d.passwordAsked.insert(d.player);
    // Without a secret store the password stays in memory for this run.
    if (password.Length() && !TSecretStore::Get().Store(d.SecretKey(acc), password))
        Log("HiScores: the password of %s is remembered for this run only", d.player.CStr());
}

bool TNbHiscores::Submit(TString account, TString password, bool remember, int what) {
    Impl& d = *mImpl;
    if (!IsValidUserName(account)) {
        Log("ERROR -------- ERROR -------- Invalid User name %s", Escaped(account).CStr());
        return false;
    }
    // A score submission takes precedence and may carry medals; a medals-only submission needs
    // earned medals. True means a request was started.
    if (what & kSubmitScore) return SubmitScore(account, password, remember, (what & kSubmitMedals) != 0);
    if (what & kSubmitMedals) {
        if (GetNumEarnedMedals() > 0) {
            d.pendingMedals = true;
            d.pendingMedalsPlayer = d.player;
            return SubmitMedals(BuildMedalLines(true), account, password, remember);
        }
    }
    return false;
}

bool TNbHiscores::SubmitScore(TString account, TString password, bool remember, bool withMedals) {
    Impl& d = *mImpl;
    // Cleared first so a medal flag from an earlier submission does not mark medals on this reply.
    d.pendingMedals = false;
    THiscoreTable* table = d.Table(d.scoreType);
    const THiscoreRow* row = nullptr;
    if (table) {
        for (const THiscoreRow& r : table->mRows) {
            if (r.mName == d.player) {
                row = &r;
                break;
            }
        }
    }
    // With no row for the player, medals are sent alone if asked for.
    if (!row) {
        if (withMedals && GetNumEarnedMedals() > 0) {
            d.pendingMedals = true;
            d.pendingMedalsPlayer = d.player;
            return SubmitMedals(BuildMedalLines(true), account, password, remember);
        }
        return false;
    }
    // Type and GUID are kept rather than a pointer, since the rows may be rebuilt before the
    // reply.
    d.submitType = d.scoreType;
    d.submitGuid = row->mGuid;
    d.submitHasRow = true;
    BeginRequest("submit", true);

    TXmlNode element("score");
    element.SetAttribute("guid", row->mGuid.CStr());
    // A submission counts as registered when a password is given; only then is the account kept
    // and medals added.
    bool registered = password.Length() > 0;
    if (account.Length()) element.SetAttribute("name", account.CStr());
    if (registered) {
        element.SetAttribute("password", password.CStr());
        d.submittedAccount = account;
    } else {
        d.submittedAccount = TString();
    }
    element.SetAttribute("type", d.scoreType.CStr());
    if (d.gameName.Length()) element.SetAttribute("game", d.gameName.CStr());
    element.SetAttributeInt("score", row->mScore);
    if (row->mData.Length()) element.SetAttribute("data", row->mData.CStr());
    if (row->mVersion.Length()) element.SetAttribute("ver", row->mVersion.CStr());
    TString text = element.ToString();
    TString content = Escaped(row->mServerData);
    TString medalLines;
    if (withMedals && registered && d.PlayerMedals()) {
        medalLines = BuildMedalLines(false);
        // The closing-tag check makes sure WithContent will insert the lines, so medals are
        // flagged only when they are sent.
        if (medalLines.Length() && text.Find(TString("</score>")) >= 0) {
            d.pendingMedals = true;
            d.pendingMedalsPlayer = d.player;
            content += medalLines;
        }
    }
    if (content.Length()) text = WithContent(text, "</score>", content);
    TString document = TString("<?xml version=\"1.0\"?>\n") + text;
    TString enciphered;
    if (!EncipherDocument(*d.cipher, document, enciphered)) {
        Log("HiScores: could not encipher the score document");
        return false;
    }
    d.http->AddParam("score", enciphered.CStr());
    StartRequest();
    if (d.library) {
        TString extra = content;
        d.Entry<SubmitScoreFn>("HiscoreServer_SubmitScore")(
            d.server, d.gameName.CStr(), d.scoreType.CStr(), account.CStr(), password.CStr(), row->mGuid.CStr(),
            row->mVersion.CStr(), row->mData.CStr(), row->mScore, d.keyText.CStr(), extra.CStr());
    } else {
        d.http->Start(1);
    }
    // Set after the request started; HandleReply treats it as a submission.
    d.pending = 0;
    ApplyRemember(account, password, remember);
    return true;
}

bool TNbHiscores::SubmitMedals(TString medalLines, TString account, TString password, bool remember) {
    Impl& d = *mImpl;
    // Checked here too, since SubmitScore calls this directly.
    if (!IsValidUserName(account)) {
        Log("ERROR -------- ERROR -------- Invalid User name %s", Escaped(account).CStr());
        return false;
    }
    d.submitHasRow = false;
    BeginRequest("medals", true);
    TXmlNode element("medals");
    element.SetAttribute("name", account.CStr());
    // The password attribute is written even when empty, and the account is kept without regard to
    // it.
    element.SetAttribute("password", password.CStr());
    if (d.gameName.Length()) element.SetAttribute("game", d.gameName.CStr());
    d.submittedAccount = account;
    TString text = WithContent(element.ToString(), "</medals>", medalLines);
    TString document = TString("<?xml version=\"1.0\"?>\n") + text;
    TString enciphered;
    if (!EncipherDocument(*d.cipher, document, enciphered)) {
        Log("HiScores: could not encipher the medals document");
        return false;
    }
    d.http->AddParam("medals", enciphered.CStr());
    StartRequest();
    if (d.library) {
        d.Entry<SubmitMedalsFn>("HiscoreServer_SubmitMedals")(d.server, d.gameName.CStr(), d.scoreType.CStr(),
                                                              account.CStr(), password.CStr(), medalLines.CStr(),
                                                              d.keyText.CStr());
    } else {
        d.http->Start(1);
    }
    d.pending = 0;
    ApplyRemember(account, password, remember);
    return true;
}

// ---------------------------------------------------------------------------
// Replies.

TString TNbHiscores::FailureText(bool transport) const {
    const Impl& d = *mImpl;
    // Transport failures skip the server's message; otherwise the order is the server message, the
    // hiscore.xml default error, the fixed connect text.
    if (!transport && d.message.Length()) return d.message;
    if (d.defaultError.Length()) return d.defaultError;
    return TString(kConnectError);
}

// False without a hiscore root, or when the reply carries a message or a protocol error; with
// hiscoreverbose set to "1" the protocol error becomes the shown message.
bool TNbHiscores::ParseReply(const char* reply) {
    Impl& d = *mImpl;
    d.message = TString();
    TXmlNode doc;
    doc.Parse(reply ? reply : "");
    TXmlNode* root = doc.FindChild("hiscore");
    if (!root) {
        Log("HiScore XML parsing error!");
        return false;
    }
    bool ok = true;
    if (TXmlNode* m = root->FindChild("message")) {
        d.message = m->GetText();
        Log("HiScore User Message: %s", d.message.CStr());
        ok = false;
    }
    TString protocolError;
    if (TXmlNode* p = root->FindChild("protocolError")) {
        protocolError = p->GetText();
        Log("HiScore Protocol Error: %s", protocolError.CStr());
        ok = false;
    }
    if (GetSetting(Setting("hiscoreverbose")) == TString("1") && protocolError.Length()) d.message = protocolError;
    return ok;
}

int TNbHiscores::ParseTables(const char* reply, TString& message) {
    Impl& d = *mImpl;
    // Cleared first, so a failed reply leaves an empty table list.
    d.serverTables.clear();
    TXmlNode doc;
    doc.Parse(reply ? reply : "");
    TXmlNode* tables = nullptr;
    if (ParseReply(reply)) {
        if (TXmlNode* root = doc.FindChild("hiscore")) tables = root->FindChild("tables");
    }
    if (!tables) {
        message = FailureText(false);
        return kHiscoreFailed;
    }
    for (TXmlNode* t : tables->Children()) {
        if (t->GetName() == TString("table"))
            d.serverTables.push_back(THiscoreCategory{Attr(t, "table"), Attr(t, "name")});
    }
    return kHiscoreFinished;
}

int TNbHiscores::ParseScores(const char* reply, TString& message) {
    Impl& d = *mImpl;
    d.serverRows.clear();
    d.accountRow = -1;
    TXmlNode doc;
    doc.Parse(reply ? reply : "");
    bool ok = ParseReply(reply);
    TXmlNode* scores = nullptr;
    if (ok) {
        if (TXmlNode* root = doc.FindChild("hiscore")) scores = root->FindChild("scores");
        if (!scores) Log("HiScores parsed incorrectly");
    }
    if (!scores) {
        // These texts are set after ParseReply cleared the message, so FailureText shows them.
        if (Contains(reply, "Missing required parameter: type"))
            d.message = "Score request failed because game mode is not valid";
        else if (d.serverTables.empty())
            d.message = "Score request failed because no category information has been received yet";
        message = FailureText(false);
        return kHiscoreFailed;
    }
    int index = 0;
    for (TXmlNode* s : scores->Children()) {
        if (!(s->GetName() == TString("score"))) continue;
        THiscoreRow row;
        row.mName = Attr(s, "name");
        row.mData = Attr(s, "data");
        row.mServerData = Attr(s, "serverData");
        row.mVersion = Attr(s, "ver");
        row.mGuid = Attr(s, "guid");
        row.mAnonymous = Attr(s, "anonymous") == TString("true");
        row.mScore = AtoI(Attr(s, "score"));
        row.mRank = AtoI(Attr(s, "rank"));
        // Only the first row marked as the account's own is remembered.
        if (d.accountRow < 0 && Attr(s, "account") == TString("true")) d.accountRow = index;
        d.serverRows.push_back(row);
        ++index;
    }
    return kHiscoreFinished;
}

int TNbHiscores::HandleReply(const char* reply, TString& message, bool& scoreInReply) {
    Impl& d = *mImpl;
    scoreInReply = false;
    if (d.pending == 2) return ParseTables(reply, message);
    if (d.pending == 1) return ParseScores(reply, message);
    // Any other pending value finishes without parsing.
    if (d.pending != 0) return kHiscoreFinished;
    if (!ParseReply(reply)) {
        message = FailureText(false);
        // Rejected credentials also forget the current player's remembered account and its secret.
        if (Contains(reply, "hiscore.error.invalidUsernameOrPassword")) ForgetAccount(d.player);
        return kHiscoreFailed;
    }
    TXmlNode doc;
    doc.Parse(reply);
    TXmlNode* root = doc.FindChild("hiscore");
    bool changed = false;
    // A reply with a medals element marks no score row; otherwise only the sent GUID in the sent
    // type is marked.
    if (root && !root->FindChild("medals") && d.submitHasRow) {
        // Only the row that was sent becomes submitted.
        if (THiscoreTable* t = d.Table(d.submitType)) {
            for (THiscoreRow& r : t->mRows) {
                if (r.mGuid == d.submitGuid) r.mSubmitted = true;
            }
        }
        changed = true;
        scoreInReply = root->FindChild("score") != nullptr;
    }
    if (d.pendingMedals) {
        auto it = d.medals.find(d.pendingMedalsPlayer);
        if (it != d.medals.end()) {
            // Every medal of that player is marked, including any added after the request was
            // built.
            for (THiscoreMedal& m : it->second) m.mSubmitted = true;
        }
        d.pendingMedals = false;
        changed = true;
    }
    if (changed) SaveLocal();
    return kHiscoreFinished;
}

int TNbHiscores::PollRequest(char* message, int messageSize, bool* scoreInReply) {
    Impl& d = *mImpl;
    if (!d.http) return kHiscoreFailed;
    if (d.handled) {
        if (d.handledResult == kHiscoreFailed) CopyOut(d.handledMessage, message, messageSize);
        if (scoreInReply) *scoreInReply = d.handledScoreInReply;
        return d.handledResult;
    }
    int status = d.library ? d.Entry<StatusFn>("HiscoreServer_GetStatus")(d.server) : d.http->GetStatus();
    // 0 means running and 1 done; any other status fails without keeping an outcome, so the next
    // poll asks the status again.
    if (status == 0) return kHiscoreRunning;
    if (status != 1) {
        CopyOut(FailureText(true), message, messageSize);
        return kHiscoreFailed;
    }
    const char* reply = d.library ? d.Entry<ContentsFn>("HiscoreServer_GetContents")(d.server) : d.http->GetData();
    // Copied so the text stays valid while it is parsed and after the source changes.
    d.replyText = reply ? reply : "";
    TString text;
    bool flag = false;
    int result = HandleReply(d.replyText.CStr(), text, flag);
    // The reply is handled once; later polls repeat this outcome until StartRequest clears it.
    d.handled = true;
    d.handledResult = result;
    d.handledMessage = text;
    d.handledScoreInReply = flag;
    if (result == kHiscoreFailed) CopyOut(text, message, messageSize);
    if (scoreInReply) *scoreInReply = flag;
    return result;
}

int TNbHiscores::HandleReplyForTest(int pendingKind, const char* reply, char* message, int messageSize,
                                    bool* scoreInReply) {
    // Sets the expected kind and handles the reply directly, with no status check and no kept
    // outcome.
    mImpl->pending = pendingKind;
    TString text;
    bool flag = false;
    int result = HandleReply(reply, text, flag);
    if (result == kHiscoreFailed) CopyOut(text, message, messageSize);
    if (scoreInReply) *scoreInReply = flag;
    return result;
}
