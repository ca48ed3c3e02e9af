#include "engine/foundation/TPrefsDB.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TSettings.h"

namespace {

const char kPrefsFile[] = "user:prefsdb.dat";
const char kInstallFile[] = "install.txt";
const char kUnknownInstall[] = "unknown";

const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS metaglobals(key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS install(id INTEGER PRIMARY KEY, key TEXT NOT NULL UNIQUE);"
    "CREATE TABLE IF NOT EXISTS globals(install INTEGER NOT NULL, key TEXT NOT NULL, value BLOB NOT NULL,"
    " PRIMARY KEY(install, key));"
    "CREATE TABLE IF NOT EXISTS users(id INTEGER PRIMARY KEY, install INTEGER NOT NULL, position INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS users_by_install ON users(install, position);"
    "CREATE TABLE IF NOT EXISTS user(user INTEGER NOT NULL, key TEXT NOT NULL, value BLOB NOT NULL,"
    " PRIMARY KEY(user, key));";

// One prepared statement, finalised when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : mDb(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &mStmt, nullptr) != SQLITE_OK) {
            Log("ERROR: TPrefsDB: %s", sqlite3_errmsg(db));
            mStmt = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(mStmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, sqlite3_int64 value) {
        if (mStmt) sqlite3_bind_int64(mStmt, index, value);
        return *this;
    }
    Statement& Bind(int index, const TString& text) {
        if (mStmt) sqlite3_bind_text(mStmt, index, text.CStr(), text.Length(), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& BindBlob(int index, const void* data, int size) {
        if (mStmt) sqlite3_bind_blob(mStmt, index, size > 0 ? data : "", size, SQLITE_TRANSIENT);
        return *this;
    }

    // True while a row is there.
    bool Row() { return mStmt && Step() == SQLITE_ROW; }
    // Runs a statement that returns no rows; true on success.
    bool Run() { return mStmt && Step() == SQLITE_DONE; }

    sqlite3_int64 Int(int column) { return sqlite3_column_int64(mStmt, column); }
    std::vector<uint8_t> Blob(int column) {
        const uint8_t* p = static_cast<const uint8_t*>(sqlite3_column_blob(mStmt, column));
        int n = sqlite3_column_bytes(mStmt, column);
        return p ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>();
    }

private:
    int Step() {
        int rc = sqlite3_step(mStmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) Log("ERROR: TPrefsDB: %s", sqlite3_errmsg(mDb));
        return rc;
    }

    sqlite3* mDb;
    sqlite3_stmt* mStmt = nullptr;
};

// The system error closest to a database failure with no errno of its own.
int ErrnoOfSqlite(int code) {
    switch (code & 0xff) {
        case SQLITE_FULL:
            return ENOSPC;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
        case SQLITE_AUTH:
            return EACCES;
        default:
            return EIO;
    }
}

// Why nothing can be written beside a file: a new file there takes up to
// 1 MiB, and the first failure's errno is the answer (0 when all of it went
// in). The database's own errors do not keep the system's reason.
int ProbeWriteError(const TString& path) {
    const TString probe = path + ".probe";
    const int fd = open(probe.CStr(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return errno;
    const std::vector<char> block(65536, 0);
    int error = 0;
    for (int i = 0; i < 16 && error == 0; ++i) {
        const ssize_t n = write(fd, block.data(), block.size());
        if (n < 0 && errno != EINTR) error = errno;
    }
    close(fd);
    unlink(probe.CStr());
    return error;
}

// The bytes up to the first NUL, as text.
TString TextUpToNul(const std::vector<uint8_t>& bytes) {
    size_t n = 0;
    while (n < bytes.size() && bytes[n] != 0) ++n;
    return TString(reinterpret_cast<const char*>(bytes.data()), int(n));
}

// The whole content of an engine file read in text mode; false when missing.
bool ReadTextFile(const char* name, TString& out) {
    out = TString();
    if (!FileExists(name)) return false;
    TFile* file = FileOpen(name, kFileReadText);
    if (file == nullptr) return false;
    char buf[512];
    for (;;) {
        int n = FileRead(file, buf, int(sizeof buf));
        if (n <= 0) break;
        out.Append(buf, n);
    }
    FileClose(file);
    return true;
}

}  // namespace

class TPrefsStore {
public:
    TPrefsStore(TPrefsDB& owner, bool autoCommit) : mOwner(owner), mAutoCommit(autoCommit) {}
    ~TPrefsStore() { Close(); }

    bool Open();
    void Close();
    bool BeginWrite();
    bool Commit();
    // A change that could not be written or committed: logs it with the file
    // and the reason, drops everything since the last commit (it never
    // reached the file) and reads the users back as the file holds them.
    // Always false.
    bool Fail(const TString& change);
    void LoadUsers();

    TString ChooseInstallKey();
    void SelectInstall(TString installKey);

    std::vector<uint8_t> Encipher(const TString& value);
    TString Decipher(const std::vector<uint8_t>& stored);

    // The database id of user index u, creating users up to it when asked;
    // 0 when there is no such user.
    sqlite3_int64 UserId(int user, bool create);

    TPrefsDB& mOwner;
    bool mAutoCommit;
    sqlite3* mDb = nullptr;
    sqlite3_int64 mInstall = 0;
    TString mInstallKey;
    TString mPath;                      // the file's own path, for the log
    bool mRunOnly = false;              // the file could not be used: a database in memory
    int mOpenError = 0;                 // why (errno), when it could not
    int mWriteError = 0;                // why the last change failed (errno)
    std::vector<sqlite3_int64> mUsers;  // database ids of users 0, 1, ...

private:
    bool Exec(const char* sql);
};

bool TPrefsStore::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(mDb, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    Log("ERROR: TPrefsDB: %s", error ? error : sqlite3_errmsg(mDb));
    sqlite3_free(error);
    return false;
}

bool TPrefsStore::Fail(const TString& change) {
    // The system's reason: the database's own when it kept one (a size
    // limit, no permission), else what a write beside the file meets (a
    // full disk, whose short write the database does not keep), else the
    // nearest to the database's error.
    mWriteError = mDb ? sqlite3_system_errno(mDb) : 0;
    // A code left by an earlier look-up (a journal that is not there) says
    // nothing of this write.
    if (mWriteError == ENOENT || mWriteError == EINTR || mWriteError == EAGAIN) mWriteError = 0;
    if (!mWriteError && mPath.Length() > 0) mWriteError = ProbeWriteError(mPath);
    if (!mWriteError) mWriteError = ErrnoOfSqlite(mDb ? sqlite3_errcode(mDb) : SQLITE_CANTOPEN);
    Log("ERROR: TPrefsDB: %s could not be kept in %s (%s: %s)", change.CStr(),
        mPath.Length() ? mPath.CStr() : kPrefsFile, mDb ? sqlite3_errmsg(mDb) : "no database",
        std::strerror(mWriteError));
    if (mDb && !sqlite3_get_autocommit(mDb)) Exec("ROLLBACK");
    LoadUsers();
    return false;
}

void TPrefsStore::LoadUsers() {
    mUsers.clear();
    if (!mDb) return;
    Statement users(mDb, "SELECT id FROM users WHERE install = ?1 ORDER BY position");
    users.Bind(1, mInstall);
    while (users.Row()) mUsers.push_back(users.Int(0));
}

bool TPrefsStore::Open() {
    TString path = ResolvePath(kPrefsFile, false);
    mPath = path;
    bool ok = false;
    if (path.Length() > 0) {
        std::error_code ec;
        std::filesystem::path native(path.CStr());
        if (native.has_parent_path()) std::filesystem::create_directories(native.parent_path(), ec);
        // The players' names and choices are the user's alone: a new file is
        // made 0600 before the database opens it (its journals take the same
        // bits), and one from an older version keeps only its owner's bits.
        const int fd = open(path.CStr(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) mOpenError = errno;
        if (fd >= 0) {
            struct stat st {};
            if (fstat(fd, &st) == 0 && (st.st_mode & 077) != 0) fchmod(fd, st.st_mode & 0700);
            close(fd);
        }
        ok = sqlite3_open_v2(path.CStr(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_busy_timeout(mDb, 2000);
            ok = Exec(kSchema);
        }
        if (!ok) {
            if (!mOpenError) mOpenError = ProbeWriteError(path);
            if (!mOpenError) mOpenError = ErrnoOfSqlite(mDb ? sqlite3_errcode(mDb) : SQLITE_CANTOPEN);
            Log("ERROR: TPrefsDB: cannot use %s (%s); preferences are kept for this run only", path.CStr(),
                mDb ? sqlite3_errmsg(mDb) : "no database");
        }
    } else {
        mOpenError = ENOENT;
        Log("ERROR: TPrefsDB: no user folder for %s; preferences are kept for this run only", kPrefsFile);
    }
    mRunOnly = !ok;
    if (!ok) {
        // The file is left as it was; this run works on a database in memory.
        sqlite3_close(mDb);
        mDb = nullptr;
        if (sqlite3_open(":memory:", &mDb) != SQLITE_OK) {
            sqlite3_close(mDb);
            mDb = nullptr;
            return false;
        }
        return Exec(kSchema);
    }
    return true;
}

void TPrefsStore::Close() {
    if (!mDb) return;
    // Whatever was not committed is dropped.
    if (!sqlite3_get_autocommit(mDb)) Exec("ROLLBACK");
    sqlite3_close(mDb);
    mDb = nullptr;
}

// Writes gather in one transaction, opened by the first write after a commit,
// so that nothing reaches the file before it is committed and no lock is held
// while there is nothing to commit.
bool TPrefsStore::BeginWrite() { return mDb && (!sqlite3_get_autocommit(mDb) || Exec("BEGIN IMMEDIATE")); }

bool TPrefsStore::Commit() {
    if (!mDb) return false;
    return sqlite3_get_autocommit(mDb) || Exec("COMMIT");
}

std::vector<uint8_t> TPrefsStore::Encipher(const TString& value) {
    std::vector<uint8_t> out(size_t(value.Length()) + 8);
    if (mOwner.mCipher.Encrypt(value.CStr(), value.Length(), out.data(), int(out.size()), false) != 0) return {};
    out.resize(size_t(mOwner.mCipher.GetLastLength()));
    return out;
}

TString TPrefsStore::Decipher(const std::vector<uint8_t>& stored) {
    std::vector<uint8_t> out(stored.size());
    if (mOwner.mCipher.Decrypt(stored.data(), int(stored.size()), out.data(), int(out.size()), false) != 0)
        return TString();
    out.resize(size_t(mOwner.mCipher.GetLastLength()));
    return TextUpToNul(out);
}

TString TPrefsStore::ChooseInstallKey() {
    TCipher& cipher = mOwner.mCipher;
    TString name;
    if (ReadTextFile(kInstallFile, name)) {
        if (name.Length() > 0) return cipher.EncryptString(name.ToLower());
        // An empty install.txt keeps the last install; without one it is the
        // same "unknown" install as when the file is missing.
        Statement last(mDb, "SELECT value FROM metaglobals WHERE key = 'lastkey'");
        if (last.Row()) {
            TString key = TextUpToNul(last.Blob(0));
            if (key.Length() > 0) return key;
        }
        return cipher.EncryptString(kUnknownInstall);
    }
    name = GetSetting(Setting("installkey"));
    name.ToLower();
    if (name.Length() == 0) name = kUnknownInstall;
    return cipher.EncryptString(name);
}

void TPrefsStore::SelectInstall(TString installKey) {
    mInstallKey = installKey;
    if (BeginWrite()) {
        Statement(mDb,
                  "INSERT INTO metaglobals(key, value) VALUES('lastkey', ?1)"
                  " ON CONFLICT(key) DO UPDATE SET value = excluded.value")
            .BindBlob(1, installKey.CStr(), installKey.Length() + 1)
            .Run();
    }

    Statement find(mDb, "SELECT id FROM install WHERE key = ?1");
    find.Bind(1, installKey);
    if (find.Row()) {
        mInstall = find.Int(0);
    } else if (BeginWrite() && Statement(mDb, "INSERT INTO install(key) VALUES(?1)").Bind(1, installKey).Run()) {
        mInstall = sqlite3_last_insert_rowid(mDb);
        if (mAutoCommit) Commit();
    }

    LoadUsers();
}

sqlite3_int64 TPrefsStore::UserId(int user, bool create) {
    if (user < int(mUsers.size())) return mUsers[size_t(user)];
    if (!create || !BeginWrite()) return 0;
    while (int(mUsers.size()) <= user) {
        Statement add(mDb, "INSERT INTO users(install, position) VALUES(?1, ?2)");
        if (!add.Bind(1, mInstall).Bind(2, sqlite3_int64(mUsers.size())).Run()) return 0;
        mUsers.push_back(sqlite3_last_insert_rowid(mDb));
    }
    return mUsers[size_t(user)];
}

TPrefsDB::TPrefsDB(bool autoCommit)
    : mKeyText(GetSetting(Setting("encryptionkey"))), mCipher(mKeyText), mAutoCommit(autoCommit), mStore(nullptr) {
    if (mKeyText.Length() == 0) Log("ERROR: No encryption key set before TPrefsDB construction!");
    mStore = new TPrefsStore(*this, autoCommit);
    if (!mStore->Open()) {
        Log("ERROR: TPrefsDB: no database could be opened");
        return;
    }
    mStore->SelectInstall(mStore->ChooseInstallKey());
}

TPrefsDB::~TPrefsDB() {
    if (mAutoCommit) mStore->Commit();
    delete mStore;
}

TString TPrefsDB::GetInstallKey() const { return mStore->mInstallKey; }

bool TPrefsDB::IsKeptForRunOnly() const { return mStore->mRunOnly; }

int TPrefsDB::GetOpenError() const { return mStore->mOpenError; }

int TPrefsDB::GetWriteError() const { return mStore->mWriteError; }

TString TPrefsDB::GetPath() const { return mStore->mPath; }

TString TPrefsDB::GetValue(TString key, TString defaultValue, int user) {
    if (!mStore->mDb) return defaultValue;
    if (user < -1) {
        Log("ERROR: TPrefsDB::GetValue: no user %d (key %s)", user, key.CStr());
        return defaultValue;
    }
    std::vector<uint8_t> stored;
    bool found = false;
    if (user == -1) {
        Statement get(mStore->mDb, "SELECT value FROM globals WHERE install = ?1 AND key = ?2");
        get.Bind(1, mStore->mInstall).Bind(2, key);
        if ((found = get.Row())) stored = get.Blob(0);
    } else {
        sqlite3_int64 id = mStore->UserId(user, false);
        if (id == 0) return defaultValue;
        Statement get(mStore->mDb, "SELECT value FROM user WHERE user = ?1 AND key = ?2");
        get.Bind(1, id).Bind(2, key);
        if ((found = get.Row())) stored = get.Blob(0);
    }
    return found ? mStore->Decipher(stored) : defaultValue;
}

bool TPrefsDB::SetValue(TString key, TString value, int user, bool commit) {
    if (!mStore->mDb) return false;
    if (user < -1) {
        Log("ERROR: TPrefsDB::SetValue: no user %d (key %s)", user, key.CStr());
        return false;
    }
    const TString change =
        user == -1 ? TString::Format("\"%s\"", key.CStr()) : TString::Format("\"%s\" of user %d", key.CStr(), user);
    if (!mStore->BeginWrite()) return mStore->Fail(change);
    std::vector<uint8_t> stored = mStore->Encipher(value);
    bool ok;
    if (user == -1) {
        ok = Statement(mStore->mDb,
                       "INSERT INTO globals(install, key, value) VALUES(?1, ?2, ?3)"
                       " ON CONFLICT(install, key) DO UPDATE SET value = excluded.value")
                 .Bind(1, mStore->mInstall)
                 .Bind(2, key)
                 .BindBlob(3, stored.data(), int(stored.size()))
                 .Run();
    } else {
        sqlite3_int64 id = mStore->UserId(user, true);
        ok = id != 0 && Statement(mStore->mDb,
                                  "INSERT INTO user(user, key, value) VALUES(?1, ?2, ?3)"
                                  " ON CONFLICT(user, key) DO UPDATE SET value = excluded.value")
                            .Bind(1, id)
                            .Bind(2, key)
                            .BindBlob(3, stored.data(), int(stored.size()))
                            .Run();
    }
    if (!ok || (commit && mAutoCommit && !mStore->Commit())) return mStore->Fail(change);
    return true;
}

int TPrefsDB::GetInt(TString key, int defaultValue, int user) {
    return GetValue(key, TString::Format("%d", defaultValue), user).ToInt();
}

bool TPrefsDB::SetInt(TString key, int value, int user, bool commit) {
    return SetValue(key, TString::Format("%d", value), user, commit);
}

int TPrefsDB::GetNumUsers() { return int(mStore->mUsers.size()); }

int TPrefsDB::DeleteUser(int index) {
    int count = GetNumUsers();
    if (index < 0 || index >= count || !mStore->mDb) return count;
    sqlite3_int64 id = mStore->mUsers[size_t(index)];
    sqlite3* db = mStore->mDb;
    const TString change = TString::Format("deleting user %d", index);
    if (!mStore->BeginWrite()) {
        mStore->Fail(change);
        return count;
    }
    bool ok = Statement(db, "DELETE FROM user WHERE user = ?1").Bind(1, id).Run() &&
              Statement(db, "DELETE FROM users WHERE id = ?1").Bind(1, id).Run() &&
              Statement(db, "UPDATE users SET position = position - 1 WHERE install = ?1 AND position > ?2")
                  .Bind(1, mStore->mInstall)
                  .Bind(2, sqlite3_int64(index))
                  .Run();
    // The row counts as gone only once the file no longer holds it.
    if (!ok || (mAutoCommit && !mStore->Commit())) {
        mStore->Fail(change);
        return count;
    }
    mStore->mUsers.erase(mStore->mUsers.begin() + index);
    return int(mStore->mUsers.size());
}
