#include "platform/prefs/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <system_error>
#include <unordered_map>

#include "platform/base/Log.h"

namespace sd {
namespace {

namespace fs = std::filesystem;

// Schema of a store file. Floats are stored as the int32 of their bit pattern, so they read back
// bit-identical (NaN payloads and -0.0 included; SQLite would turn a NaN REAL into NULL).
// application_id marks the file as ours ("SDPF"); user_version is the schema version.
constexpr int kApplicationId = 0x53445046;
constexpr int kSchemaVersion = 1;
constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK(type BETWEEN 1 AND 3),"
    " value ANY NOT NULL) STRICT, WITHOUT ROWID;"
    "PRAGMA application_id=1396985926;"  // kApplicationId
    "PRAGMA user_version=1;"             // kSchemaVersion
    "COMMIT;";
static_assert(kApplicationId == 1396985926);

// Durability: WAL with synchronous=NORMAL commits each write to the WAL (in the OS page cache)
// before the call returns, so it survives a killed or crashed process and the file stays
// consistent; only a power loss can drop the last commits. FULL would fsync every write and
// stall the frame on phones. bench/prefs.cpp uses the same PRAGMAs for its bare upsert.
constexpr const char* kPragmas = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";
constexpr int kBusyTimeoutMs = 250;  // only an outside tool (sqlite3 shell) can hold the db

constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";
constexpr const char* kLoadSql = "SELECT key, type, value FROM prefs";

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept {
        return std::hash<std::string_view>{}(s);
    }
};

struct Entry {
    PrefType type = PrefType::None;  // None: deleted in memory, the disk delete failed
    bool onDisk = false;             // the disk holds exactly this value
    int i = 0;
    float f = 0.f;
    std::string s;
};

struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// Outcome of trying to open the database file.
enum class OpenResult { Ok, NotAStore, TooNew, Failed };

bool isCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string localStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

fs::path withSuffix(const fs::path& p, std::string_view suffix) {
    return fs::path(p.string() + std::string(suffix));
}

// What kind of thing other than a regular file lives at a path, for messages.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

// SQLite opens the database, its WAL and its shared-memory file by name; a pipe or device
// there would block the open for ever or be written to. Only regular files (or nothing) pass.
void requireRegularIfPresent(const fs::path& file, const fs::path& dbFile) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return;
    throw StoreOpenError(cat("preference store ", dbFile, ": ", file, " is ", kindOf(st.st_mode),
                             ", not a regular file; move it away or choose another data folder"));
}

// Opens the database file itself (creating it empty) and takes an exclusive flock on it. The
// lock belongs to the file, not to a name: a second game that reaches the same file through a
// symlink or another path finds it held. (SQLite's own locks are POSIX record locks, which
// flock does not touch on Linux.) Returns the descriptor; throws when held or impossible.
int lockDatabaseFile(const fs::path& dbFile) {
    int fd = ::open(dbFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        throw StoreOpenError(
            cat("preference store ", dbFile, " cannot be opened: ", std::strerror(errno)));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        requireRegularIfPresent(dbFile, dbFile);
        throw StoreOpenError(cat("preference store ", dbFile, " is not a regular file"));
    }
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) throw StoreInUseError(dbFile);
        throw StoreOpenError(
            cat("preference store ", dbFile, ": cannot lock it: ", std::strerror(e)));
    }
    return fd;
}

}  // namespace

struct PreferenceStore::Impl {
    std::unordered_map<std::string, Entry, StringHash, std::equal_to<>> map;
    sqlite3* db = nullptr;
    Stmt upsert, remove, removeAll;
    int lockFd = -1;
    fs::path path;

    ~Impl() {
        closeDb();
        if (lockFd >= 0) ::close(lockFd);  // releases the flock
    }

    void closeDb() {
        upsert.reset();
        remove.reset();
        removeAll.reset();
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    Entry* find(std::string_view key) {
        auto it = map.find(key);
        return it == map.end() ? nullptr : &it->second;
    }
    const Entry* find(std::string_view key) const {
        auto it = map.find(key);
        return it == map.end() ? nullptr : &it->second;
    }
    Entry& slot(std::string_view key) {
        if (Entry* e = find(key)) return *e;
        return map.emplace(std::string(key), Entry{}).first->second;
    }

    std::string error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    // Runs STMT to completion and resets it; false (logged) on a disk error. WHAT and KEY
    // describe the write for the log line (built only on failure).
    bool run(sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) {
            sqlite3_reset(stmt);
            return true;
        }
        std::string message = error();
        sqlite3_reset(stmt);
        logError(cat("preferences: could not save ", what, key.empty() ? "" : " \"", key,
                     key.empty() ? "" : "\"", " to ", path, ": ", message,
                     " (the change is kept in memory only)"));
        return false;
    }

    void bindKey(sqlite3_stmt* stmt, std::string_view key) {
        // SQLITE_STATIC: bound buffers only need to live through the step, and every use rebinds
        // all parameters before stepping, so a stale pointer left bound is never read.
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    }

    bool saveInt(std::string_view key, PrefType type, int value) {
        if (!db) return true;
        sqlite3_stmt* st = upsert.get();
        bindKey(st, key);
        sqlite3_bind_int(st, 2, static_cast<int>(type));
        sqlite3_bind_int(st, 3, value);
        return run(st, "the value of", key);
    }
    bool saveString(std::string_view key, std::string_view value) {
        if (!db) return true;
        sqlite3_stmt* st = upsert.get();
        bindKey(st, key);
        sqlite3_bind_int(st, 2, static_cast<int>(PrefType::String));
        sqlite3_bind_text(st, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        return run(st, "the value of", key);
    }
    bool saveDelete(std::string_view key) {
        if (!db) return true;
        bindKey(remove.get(), key);
        return run(remove.get(), "the deletion of", key);
    }
    bool saveDeleteAll() {
        if (!db) return true;
        return run(removeAll.get(), "the deletion of all preferences", "");
    }

    // Runs SQL (no parameters, no rows wanted); its result code.
    int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // Checks, without writing anything, that the file is empty or one of our stores. A read-only
    // connection never checkpoints or truncates a WAL, so a rejected file is moved aside intact.
    OpenResult inspect(std::string& reason, bool& fresh) {
        std::error_code ec;
        fresh = !fs::exists(path, ec) || fs::file_size(path, ec) == 0;
        if (fresh) return OpenResult::Ok;
        int rc =
            sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        OpenResult result = rc == SQLITE_OK ? check(reason, fresh) : OpenResult::Failed;
        if (rc != SQLITE_OK) reason = error();
        closeDb();
        return result;
    }

    OpenResult fail(int code, std::string& reason) {
        reason = error();
        return isCorruption(code) ? OpenResult::NotAStore : OpenResult::Failed;
    }

    // Row of one-column text results of SQL (single row), or the failure.
    OpenResult queryText(const char* sql, std::string& out, std::string& reason) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
        Stmt st(raw);
        if (rc != SQLITE_OK) return fail(rc, reason);
        rc = sqlite3_step(st.get());
        if (rc != SQLITE_ROW) return fail(rc, reason);
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        out = text ? text : "";
        return OpenResult::Ok;
    }

    OpenResult check(std::string& reason, bool& fresh) {
        std::string meta;
        OpenResult r = queryText(
            "SELECT (SELECT count(*) FROM sqlite_schema) || ' ' ||"
            " (SELECT application_id FROM pragma_application_id) || ' ' ||"
            " (SELECT user_version FROM pragma_user_version)",
            meta, reason);
        if (r != OpenResult::Ok) return r;
        long long objects = 0, appId = 0, version = 0;
        std::sscanf(meta.c_str(), "%lld %lld %lld", &objects, &appId, &version);
        fresh = objects == 0 && appId == 0 && version == 0;
        if (fresh) return OpenResult::Ok;  // a database without anything in it yet
        if (appId != kApplicationId) {
            reason = cat("not a preference store: application_id ", appId);
            return OpenResult::NotAStore;
        }
        if (version > kSchemaVersion) {
            reason = cat("it was saved by a newer version of the game (save format ", version,
                         "; this build reads format ", kSchemaVersion, ")");
            return OpenResult::TooNew;
        }
        if (version != kSchemaVersion) {
            reason = cat("unknown preference schema version ", version);
            return OpenResult::NotAStore;
        }
        std::string cols;
        r = queryText(
            "SELECT group_concat(name, ',') FROM"
            " (SELECT name FROM pragma_table_info('prefs') ORDER BY cid)",
            cols, reason);
        if (r != OpenResult::Ok) return r;
        if (cols != "key,type,value") {
            reason = "wrong schema: no table prefs(key, type, value)";
            return OpenResult::NotAStore;
        }
        std::string integrity;
        // The full check, not the quick one: only it finds rows out of key order, where a lookup
        // and an upsert can meet different rows and a saved write read back as the old value.
        // A saved game is a few pages, so it costs next to nothing.
        r = queryText("PRAGMA integrity_check(1)", integrity, reason);
        if (r != OpenResult::Ok) return r;
        if (integrity != "ok") {
            reason = cat("integrity check failed: ", integrity);
            return OpenResult::NotAStore;
        }
        return OpenResult::Ok;
    }

    OpenResult openDb(std::string& reason) {
        bool fresh = false;
        OpenResult inspected = inspect(reason, fresh);
        if (inspected != OpenResult::Ok) return inspected;

        int rc = sqlite3_open_v2(path.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) {
            reason = error();
            return OpenResult::Failed;
        }
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        if (sqlite3_db_readonly(db, "main") == 1) {
            logError(cat("preferences: ", path, " is read-only; changes will not be saved"));
        }
        if ((rc = exec(kPragmas)) != SQLITE_OK) return fail(rc, reason);
        if (fresh && (rc = exec(kCreateSchema)) != SQLITE_OK) {
            exec("ROLLBACK");
            return fail(rc, reason);
        }

        auto prepare = [&](const char* sql, Stmt& out) {
            sqlite3_stmt* raw = nullptr;
            int r = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
            out.reset(raw);
            return r;
        };
        if ((rc = prepare(kUpsertSql, upsert)) != SQLITE_OK) return fail(rc, reason);
        if ((rc = prepare(kDeleteSql, remove)) != SQLITE_OK) return fail(rc, reason);
        if ((rc = prepare(kDeleteAllSql, removeAll)) != SQLITE_OK) return fail(rc, reason);

        Stmt load;
        if ((rc = prepare(kLoadSql, load)) != SQLITE_OK) return fail(rc, reason);
        while ((rc = sqlite3_step(load.get())) == SQLITE_ROW) loadRow(load.get());
        if (rc != SQLITE_DONE) {
            map.clear();
            return fail(rc, reason);
        }
        return OpenResult::Ok;
    }

    void loadRow(sqlite3_stmt* st) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        auto type = static_cast<PrefType>(sqlite3_column_int(st, 1));
        int valueType = sqlite3_column_type(st, 2);
        Entry e;
        e.type = type;
        e.onDisk = true;
        bool ok = false;
        if (type == PrefType::String && valueType == SQLITE_TEXT) {
            auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            e.s.assign(v ? v : "", static_cast<size_t>(sqlite3_column_bytes(st, 2)));
            ok = true;
        } else if ((type == PrefType::Int || type == PrefType::Float) &&
                   valueType == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(st, 2);
            if (v >= INT32_MIN && v <= INT32_MAX) {
                if (type == PrefType::Float) {
                    e.f = std::bit_cast<float>(static_cast<int32_t>(v));
                } else {
                    e.i = static_cast<int>(v);
                }
                ok = true;
            }
        }
        if (!ok) {
            logWarning(cat("preferences: ignoring malformed entry \"", key, "\" in ", path));
            return;
        }
        map.insert_or_assign(std::move(key), std::move(e));
    }

    // Renames the unreadable file (and its -wal and -shm) aside; never deletes it.
    void moveAside(const std::string& reason) {
        std::string base = cat(path.string(), ".corrupt-", localStamp());
        fs::path target = base;
        std::error_code ec;
        for (int n = 1; fs::exists(target, ec) || fs::exists(withSuffix(target, "-wal"), ec); ++n) {
            target = cat(base, '-', n);
        }
        fs::rename(path, target, ec);
        if (ec) {
            throw StoreOpenError(cat("preference store ", path, " is not readable (", reason,
                                     ") and could not be moved aside to ", target, ": ",
                                     ec.message()));
        }
        for (const char* suffix : {"-wal", "-shm"}) {
            fs::path side = withSuffix(path, suffix);
            if (!fs::exists(side, ec)) continue;
            fs::rename(side, withSuffix(target, suffix), ec);
            // A stale WAL beside a new database must not be replayed into it.
            if (ec) {
                throw StoreOpenError(cat("preference store ", path, " is not readable (", reason,
                                         "); moved it to ", target, " but could not move ", side,
                                         ": ", ec.message()));
            }
        }
        logError(cat("preference store ", path, " is not a readable store (", reason,
                     "); moved it aside to ", target, " and starting with empty preferences"));
    }
};

StoreInUseError::StoreInUseError(const std::filesystem::path& dbFile)
    : std::runtime_error(cat("preference store ", dbFile,
                             " is in use by another running game (it holds the file's lock)")),
      path_(dbFile) {}

PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl, std::filesystem::path path)
    : impl_(std::move(impl)), path_(std::move(path)) {}

PreferenceStore::~PreferenceStore() = default;

std::unique_ptr<PreferenceStore> PreferenceStore::inMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::make_unique<Impl>(), {}));
}

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::filesystem::path& dbFile) {
    auto impl = std::make_unique<Impl>();
    impl->path = dbFile;
    std::error_code ec;
    if (dbFile.has_parent_path()) {
        fs::create_directories(dbFile.parent_path(), ec);
        if (ec) {
            throw StoreOpenError(
                cat("preference store ", dbFile, ": cannot create its folder: ", ec.message()));
        }
    }

    // SQLite keeps a WAL and a shared-memory file beside the database, so the folder itself
    // must be writable; say so rather than report the write that fails later.
    const fs::path folder = dbFile.has_parent_path() ? dbFile.parent_path() : fs::path(".");
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        throw StoreOpenError(cat("the data folder ", folder, " is not writable (",
                                 std::strerror(errno), "); the saved game cannot be kept there"));
    }
    requireRegularIfPresent(dbFile, dbFile);

    // The lock first: never inspect, let alone move aside, a file another game is using.
    impl->lockFd = lockDatabaseFile(dbFile);
    requireRegularIfPresent(withSuffix(dbFile, "-wal"), dbFile);
    requireRegularIfPresent(withSuffix(dbFile, "-shm"), dbFile);

    // SQLite's read-only look at a WAL database can leave an empty -wal or -shm behind.
    const bool hadWal = fs::exists(withSuffix(dbFile, "-wal"), ec);
    const bool hadShm = fs::exists(withSuffix(dbFile, "-shm"), ec);
    std::string reason;
    OpenResult result = impl->openDb(reason);
    if (result == OpenResult::TooNew) {
        // Moving it aside would look like lost progress; refuse and leave the files as they were.
        if (!hadWal) fs::remove(withSuffix(dbFile, "-wal"), ec);
        if (!hadShm) fs::remove(withSuffix(dbFile, "-shm"), ec);
        throw StoreOpenError(cat("the saved game ", dbFile, " cannot be opened: ", reason,
                                 "; it is left untouched (use a newer build to play it)"));
    }
    if (result == OpenResult::NotAStore) {
        impl->closeDb();
        impl->moveAside(reason);
        // The lock went with the old file; lock the new one before closing the old descriptor,
        // so the store is never unguarded.
        int oldFd = impl->lockFd;
        impl->lockFd = lockDatabaseFile(dbFile);
        ::close(oldFd);
        result = impl->openDb(reason);
    }
    if (result != OpenResult::Ok) {
        throw StoreOpenError(cat("preference store ", dbFile, " cannot be opened: ", reason));
    }
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(impl), dbFile));
}

int PreferenceStore::getInt(std::string_view key, int def) const {
    const Entry* e = impl_->find(key);
    return e && e->type == PrefType::Int ? e->i : def;
}

float PreferenceStore::getFloat(std::string_view key, float def) const {
    const Entry* e = impl_->find(key);
    return e && e->type == PrefType::Float ? e->f : def;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view def) const {
    const Entry* e = impl_->find(key);
    return e && e->type == PrefType::String ? e->s : std::string(def);
}

bool PreferenceStore::hasKey(std::string_view key) const { return typeOf(key) != PrefType::None; }

PrefType PreferenceStore::typeOf(std::string_view key) const {
    const Entry* e = impl_->find(key);
    return e ? e->type : PrefType::None;
}

void PreferenceStore::setInt(std::string_view key, int value) {
    ++revision_;
    Entry* e = impl_->find(key);
    if (e && e->onDisk && e->type == PrefType::Int && e->i == value) {
        lastWriteFailed_ = false;
        return;
    }
    bool saved = impl_->saveInt(key, PrefType::Int, value);
    Entry& slot = e ? *e : impl_->slot(key);
    slot.type = PrefType::Int;
    slot.i = value;
    slot.f = 0.f;
    slot.s.clear();
    slot.onDisk = saved;
    lastWriteFailed_ = !saved;
}

void PreferenceStore::setFloat(std::string_view key, float value) {
    ++revision_;
    Entry* e = impl_->find(key);
    int32_t bits = std::bit_cast<int32_t>(value);
    if (e && e->onDisk && e->type == PrefType::Float && std::bit_cast<int32_t>(e->f) == bits) {
        lastWriteFailed_ = false;
        return;
    }
    bool saved = impl_->saveInt(key, PrefType::Float, bits);
    Entry& slot = e ? *e : impl_->slot(key);
    slot.type = PrefType::Float;
    slot.i = 0;
    slot.f = value;
    slot.s.clear();
    slot.onDisk = saved;
    lastWriteFailed_ = !saved;
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    ++revision_;
    Entry* e = impl_->find(key);
    if (e && e->onDisk && e->type == PrefType::String && e->s == value) {
        lastWriteFailed_ = false;
        return;
    }
    bool saved = impl_->saveString(key, value);
    Entry& slot = e ? *e : impl_->slot(key);
    slot.type = PrefType::String;
    slot.i = 0;
    slot.f = 0.f;
    slot.s.assign(value);
    slot.onDisk = saved;
    lastWriteFailed_ = !saved;
}

void PreferenceStore::deleteKey(std::string_view key) {
    ++revision_;
    auto it = impl_->map.find(key);
    if (it == impl_->map.end()) {
        lastWriteFailed_ = false;
        return;
    }
    bool saved = impl_->saveDelete(key);
    if (saved) {
        impl_->map.erase(it);
    } else {  // gone for the game; the next delete or write of the key retries the disk
        it->second = Entry{};
    }
    lastWriteFailed_ = !saved;
}

void PreferenceStore::deleteAll() {
    ++revision_;
    bool saved = impl_->saveDeleteAll();
    if (saved) {
        impl_->map.clear();
    } else {
        for (auto& [key, e] : impl_->map) e = Entry{};
    }
    lastWriteFailed_ = !saved;
}

std::vector<PrefEntry> PreferenceStore::entries() const {
    std::vector<PrefEntry> out;
    out.reserve(impl_->map.size());
    for (const auto& [key, e] : impl_->map) {
        if (e.type == PrefType::None) continue;
        out.push_back({key, e.type, e.i, e.f, e.s});
    }
    std::sort(out.begin(), out.end(),
              [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    return out;
}

}  // namespace sd
