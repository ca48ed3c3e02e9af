/*
 * Keeps the program's secrets in the desktop's Secret Service through libsecret, whose functions
 * are found with dlopen and dlsym when first needed rather than linked. A TDesktopSecretStore
 * loads the library once, then probes the service once with a lookup of empty texts and caches the
 * answer. Store, Lookup and Remove each check IsPersistent first and return false, or do nothing,
 * while it is false. Every call passes the same schema and the three key texts as name and value
 * pairs ending in a null. Get hands out one desktop store for the run unless Install has put
 * another in place.
 */
#include "engine/foundation/TSecretStore.h"

#include <dlfcn.h>
#include <libsecret/secret.h>

#include "engine/foundation/TLog.h"

namespace {

// The entry points of libsecret (and glib's error release) this store calls,
// found when the library is first needed, so that a start of the program
// loads none of it and a machine without it still plays.
struct SecretLibrary {
    using StoreFn = gboolean (*)(const SecretSchema*, const gchar*, const gchar*, const gchar*, GCancellable*, GError**,
                                 ...);
    using LookupFn = gchar* (*)(const SecretSchema*, GCancellable*, GError**, ...);
    using ClearFn = gboolean (*)(const SecretSchema*, GCancellable*, GError**, ...);
    using FreeFn = void (*)(gchar*);
    using ErrorFreeFn = void (*)(GError*);

    // Each pointer stays null until Load finds it; the methods below call them only after Load has
    // returned true.
    StoreFn store = nullptr;
    LookupFn lookup = nullptr;
    ClearFn clear = nullptr;
    FreeFn freePassword = nullptr;
    ErrorFreeFn freeError = nullptr;

    // On success the handle is neither stored nor closed, so the library stays loaded and the
    // pointers stay valid; RTLD_LOCAL keeps its symbols out of the program's global lookup.
    bool Load() {
        void* library = dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            Log("Secrets: libsecret could not be loaded (%s); secrets are kept for this run only", dlerror());
            return false;
        }
        store = reinterpret_cast<StoreFn>(dlsym(library, "secret_password_store_sync"));
        lookup = reinterpret_cast<LookupFn>(dlsym(library, "secret_password_lookup_sync"));
        clear = reinterpret_cast<ClearFn>(dlsym(library, "secret_password_clear_sync"));
        freePassword = reinterpret_cast<FreeFn>(dlsym(library, "secret_password_free"));
        freeError = reinterpret_cast<ErrorFreeFn>(dlsym(library, "g_error_free"));
        // All five must be found; a library that has only some of them counts as missing.
        if (store && lookup && clear && freePassword && freeError) return true;
        Log("Secrets: libsecret lacks the functions this program calls; secrets are kept for this run only");
        dlclose(library);  // nothing of it was used
        return false;
    }
};

// The program's secrets: found by program, player and online account.
const SecretSchema kSchema = {"org.nimbrel.Cindrel.Password",
                              SECRET_SCHEMA_NONE,
                              {
                                  {"program", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                  {"player", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                  {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                  {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                              },
                              0,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr};

class TDesktopSecretStore : public TSecretStore {
public:
    bool IsPersistent() override {
        if (mAnswered < 0) {
            // A lookup that finds nothing answers without an error; only a
            // missing library or service fails it.
            TString ignored;
            GError* error = nullptr;
            // The && stops early: without the library Ask is not called, error stays null, and
            // only Load's own message is logged. The probe's result is discarded; only whether it
            // failed counts.
            mAnswered = Library() && Ask({"", "", ""}, &ignored, &error) >= 0 ? 1 : 0;
            if (error) {
                Log("Secrets: no secret service answers (%s); secrets are kept for this run only", error->message);
                mLibrary.freeError(error);
            }
        }
        return mAnswered == 1;
    }

    bool Store(const TSecretKey& key, const TString& secret) override {
        if (!IsPersistent()) return false;
        // A label shown by the desktop's keyring; for example, program "Game" and account "ann"
        // give "Game online account ann". The player is only an attribute.
        const TString label = key.program + " online account " + key.account;
        GError* error = nullptr;
        const bool stored =
            mLibrary.store(&kSchema, SECRET_COLLECTION_DEFAULT, label.CStr(), secret.CStr(), nullptr, &error, "program",
                           key.program.CStr(), "player", key.player.CStr(), "account", key.account.CStr(), nullptr);
        // An error counts as a failure even when the call itself returned true.
        if (error) {
            Log("Secrets: the password of %s could not be stored (%s)", key.player.CStr(), error->message);
            mLibrary.freeError(error);
            return false;
        }
        return stored;
    }

    bool Lookup(const TSecretKey& key, TString* secret) override {
        if (!IsPersistent()) return false;
        GError* error = nullptr;
        // *secret is left untouched when nothing is found or an error occurs; an error is logged
        // and reported as not found.
        const int found = Ask(key, secret, &error);
        if (error) {
            Log("Secrets: the password of %s could not be read (%s)", key.player.CStr(), error->message);
            mLibrary.freeError(error);
        }
        return found > 0;
    }

    void Remove(const TSecretKey& key) override {
        if (!IsPersistent()) return;
        GError* error = nullptr;
        mLibrary.clear(&kSchema, nullptr, &error, "program", key.program.CStr(), "player", key.player.CStr(), "account",
                       key.account.CStr(), nullptr);
        if (error) {
            Log("Secrets: the password of %s could not be removed (%s)", key.player.CStr(), error->message);
            mLibrary.freeError(error);
        }
    }

private:
    bool Library() {
        // The load is tried once for each store; a failure is remembered, so later calls neither
        // retry nor log again.
        if (mLoaded < 0) mLoaded = mLibrary.Load() ? 1 : 0;
        return mLoaded == 1;
    }
    // 1: found (the secret set), 0: none, -1: an error (in *error).
    int Ask(const TSecretKey& key, TString* secret, GError** error) {
        gchar* found = mLibrary.lookup(&kSchema, nullptr, error, "program", key.program.CStr(), "player",
                                       key.player.CStr(), "account", key.account.CStr(), nullptr);
        // The error is checked first, because both a failed call and a search that finds nothing
        // return null.
        if (*error) return -1;
        if (!found) return 0;
        *secret = TString(found);
        mLibrary.freePassword(found);
        return 1;
    }

    SecretLibrary mLibrary;
    int mLoaded = -1;    // the library: -1 not tried yet
    int mAnswered = -1;  // the service: -1 not asked yet
};

// Not owned: Install keeps only the caller's pointer, so that store must outlive its installation.
TSecretStore* gInstalled = nullptr;

}  // namespace

TSecretStore& TSecretStore::Get() {
    // Built on the first Get and kept until process exit; Install(nullptr) makes Get return it
    // again.
    static TDesktopSecretStore desktop;
    return gInstalled ? *gInstalled : desktop;
}

void TSecretStore::Install(TSecretStore* store) { gInstalled = store; }

// Starts with its own unloaded, unasked state, so it loads and probes apart from Get's store.
std::unique_ptr<TSecretStore> TSecretStore::NewDesktopStore() { return std::make_unique<TDesktopSecretStore>(); }
