#pragma once
// TSecretStore: a secret the program must remember (the hiscore password)
// kept out of the program's own files, in the desktop's secret store (the
// Secret Service of GNOME Keyring or KWallet), as Linux desktop programs
// keep theirs. A copy or backup of the data folder then holds no secret.
// Secrets are found by three texts: the program, the local player and the
// online account. The desktop's store is reached through libsecret, loaded
// at its first use (never at start-up); when it is missing or no secret
// service answers, nothing outlives the run and IsPersistent says so. Main
// thread only (the calls wait for the service).
#include <memory>

#include "engine/foundation/TString.h"

struct TSecretKey {
    TString program;
    TString player;
    TString account;
};

class TSecretStore {
public:
    virtual ~TSecretStore() = default;

    // The store in use: the desktop's, unless a test installed its own.
    static TSecretStore& Get();
    // Puts a store of the caller's in place (it stays the caller's); null
    // puts the desktop's back.
    static void Install(TSecretStore* store);
    // A new store over the desktop's, which asks the service afresh (Get
    // keeps one for the run).
    static std::unique_ptr<TSecretStore> NewDesktopStore();

    // Whether secrets stored now outlive the run (a secret service answers).
    // Asked once; the answer stays for the run.
    virtual bool IsPersistent() = 0;
    // Stores the secret under the key, replacing one stored before; false
    // when no secret service took it (logged).
    virtual bool Store(const TSecretKey& key, const TString& secret) = 0;
    // The secret under the key; false when there is none or no service.
    virtual bool Lookup(const TSecretKey& key, TString* secret) = 0;
    // Forgets the secret under the key (nothing when there is none).
    virtual void Remove(const TSecretKey& key) = 0;
};
