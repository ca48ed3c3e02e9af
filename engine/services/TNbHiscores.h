#pragma once
// TNbHiscores: the engine's hiscore service. Local score tables per score
// type (at most 500 rows), the medals each player earned and the online
// accounts players asked to remember, kept in the enciphered store
// "user:hiscore.dat" (their passwords in the desktop's secret store,
// TSecretStore); and the hiscore server: its table list, one table's
// scores, score and medal submissions, over HTTP or through the optional
// local server library beside the program. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/foundation/TString.h"

class TSimpleHttp;
class TCipher;

struct THiscoreRow {
    int32_t mRank = 0;
    int32_t mScore = 0;
    TString mName;
    TString mData;
    TString mServerData;
    TString mVersion;
    bool mAnonymous = true;
    bool mSubmitted = false;
    TString mGuid;
};

struct THiscoreTable {
    TString mName;
    std::vector<THiscoreRow> mRows;
};

struct THiscoreCategory {
    TString mId;
    TString mName;
};

struct THiscoreMedal {
    TString mName;
    TString mPer;  // "game" or "type"
    TString mMode;
    TString mGameData;
    bool mSubmitted = false;
};

struct THiscoreAccount {
    TString mPlayer;
    TString mAccount;
    TString mPassword;
};

// Results of PollRequest.
enum : int {
    kHiscoreFinished = 0,
    kHiscoreRunning = 1,
    kHiscoreFailed = 2,
};

// Flag bits of Submit.
enum : int {
    kSubmitScore = 1,
    kSubmitMedals = 2,
};

class TNbHiscores {
public:
    static constexpr int kMaxRows = 500;

    explicit TNbHiscores(bool saveEnabled);
    ~TNbHiscores();
    TNbHiscores(const TNbHiscores&) = delete;
    TNbHiscores& operator=(const TNbHiscores&) = delete;

    // ASCII only: a name holding a byte 0 or any byte from 0x80 up is refused.
    static bool IsValidUserName(TString name);

    // 0 language (not while "hiscore.xml" locks it), 1 player name (forgets
    // the submitted account name), 2 score type.
    void SetParam(int which, TString value);
    void LogScore(int32_t score, bool onePerPlayer, const char* data);
    // kind 0: once per game; 1: once per score type.
    void AwardMedal(const char* name, int kind, TString gameData);
    int GetNumEarnedMedals() const;
    int GetNumMedalsToSubmit() const;
    bool GetMedal(int index, TString* name, int* perMode, TString* mode, TString* gameData) const;
    int GetNumScores(bool local) const;
    bool GetScore(bool local, int index, int* rank, char* name, int nameSize, bool* anonymous, int* score, char* data,
                  int dataSize) const;
    // which 0: best unsubmitted local row; 2: best local row; 1: the server row.
    bool GetUserScore(int which, int* score, int* rank, char* data, int dataSize) const;
    // The online account the current player asked to remember, and its
    // password (from the desktop's secret store, asked when first wanted;
    // empty when none is kept).
    bool GetUserAccount(TString* account, TString* password) const;
    // Whether a remembered password outlives the run (the desktop's secret
    // store answers); else it is kept for this run only.
    bool RemembersAcrossRuns() const;
    // Removes the player's scores, medals and remembered account (with its
    // password in the secret store), and saves the store; false when the
    // store could not be written (the player is gone from memory, and the
    // file keeps the records).
    bool DeleteUser(TString player);

    void RequestCategoryInformation();
    int GetNumTables() const;
    bool GetTableName(int index, char* buffer, int size) const;
    void RequestScores(int tableIndex);
    bool Submit(TString account, TString password, bool remember, int what);
    // 0 finished and handled, 1 running, 2 failed with the message copied.
    // A finished request gives the same result again without handling its
    // reply twice.
    int PollRequest(char* message, int messageSize, bool* scoreInReply);

    // The check value of the store: byte i goes into byte i % 4 by xor.
    static uint32_t ComputeCheck(const uint8_t* bytes, size_t length);

    // Reads a store's bytes into the service's (empty) data; false when the
    // check fails. Used by loading and by the fuzz target.
    bool LoadFromBytes(const uint8_t* bytes, size_t size);
    // Handles a reply text as the pending request kind; for the fuzz target.
    int HandleReplyForTest(int pendingKind, const char* reply, char* message, int messageSize, bool* scoreInReply);

    // Writes the whole store "user:hiscore.dat" from the current data; true
    // when it is on disk whole. A failure is logged and keeps the old store.
    // Called after every change; false while saving is disabled.
    bool SaveLocal();

    // The server address in use.
    TString GetServerAddress() const;
    // The folder the local server library is looked for in (the program's own
    // folder unless a test sets another).
    static void SetLocalServerFolder(const char* folder);

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;

    void LoadLocal();
    void InitLocalServer();
    void ReadHiscoreXml();
    void ReadServerOverride();
    bool SubmitScore(TString account, TString password, bool remember, bool withMedals);
    bool SubmitMedals(TString medalLines, TString account, TString password, bool remember);
    bool ParseReply(const char* reply);
    int ParseScores(const char* reply, TString& message);
    int ParseTables(const char* reply, TString& message);
    int HandleReply(const char* reply, TString& message, bool& scoreInReply);
    void ApplyRemember(TString account, TString password, bool remember);
    // Moves passwords read from an older store to the secret store (kept
    // for this run when none takes them) and writes the store without them.
    void MovePasswords();
    // Forgets the player's account and its password in the secret store.
    void ForgetAccount(const TString& player);
    TString BuildMedalLines(bool withType) const;
    TString FailureText(bool transport) const;
    void StartRequest();
    void BeginRequest(const char* action, bool gameFirst);
};

// Competition ranks over rows sorted from the highest score: equal scores
// share the rank of the first of them.
void RankHiscoreRows(std::vector<THiscoreRow>& rows);
