/*
 * Exercises the preference store on real files in temporary folders: typed access, reopening, a
 * killed process, failing writes, damaged or foreign files, and two stores competing for one file.
 * Many tests write in an inner scope and reopen the path afterwards, because an open store keeps
 * its file locked. Cases that kill, limit or may block the process run in a forked child, whose
 * exit status waitChild() hands to the parent. Helpers that read and write raw bytes let a test
 * damage a file or prove it unchanged.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>

#include "platform/base/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace sd {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test (tests run in parallel processes under CTest).
class TempDir {
  public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "sd-prefs-XXXXXX").string();
        // mkdtemp() replaces the X's in the buffer itself, so it needs a writable string, and tmpl
        // holds the real path afterwards. The failure is thrown because a gtest ASSERT cannot be
        // used in a constructor.
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing. Tests declare the folder
        // before the store, so the store closes before its files are removed.
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

std::string readFile(const fs::path& p) {
    // A file that cannot be opened reads as an empty string, not as an error.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void sqlExec(const fs::path& db, const char* sql) {
    sqlite3* h = nullptr;
    // Creates the database when the file is missing. The ASSERT leaves this helper alone, so the
    // calling test carries on after a failed open.
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
    // Closing the last connection lets SQLite fold a WAL into the main file, so later byte
    // comparisons see a settled file.
    sqlite3_close(h);
}

// The files beside DB whose names start with "prefs.db.corrupt-".
std::vector<fs::path> movedAside(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().starts_with("prefs.db.corrupt-")) out.push_back(e.path());
    }
    // A name sorts before the same name with "-wal" appended, so front() is the database when a
    // single store was moved aside.
    std::sort(out.begin(), out.end());
    return out;
}

// Waits for child PID; its exit status, or 128 + signal.
int waitChild(pid_t pid) {
    int status = 0;
    // -1 cannot be confused with an exit status, which is never negative. A child ended by SIGKILL
    // (9) gives 128 + 9 = 137.
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// --- Typed semantics, for both kinds of store --------------------------------------------------

class TypedTest : public ::testing::TestWithParam<bool> {
  protected:
    std::unique_ptr<PreferenceStore> make() {
        // The parameter chooses a file (true) or memory (false), so the tests below run twice and
        // hold both kinds to the same behaviour.
        return GetParam() ? PreferenceStore::open(dir.path() / "prefs.db")
                          : PreferenceStore::inMemory();
    }
    TempDir dir;
};

TEST_P(TypedTest, KeyKeepsTheTypeLastWrittenOtherReadsGiveTheDefault) {
    auto store = make();
    struct Case {
        const char* name;
        std::function<void(PreferenceStore&)> write;
        PrefType type;
        int i = 0;
    };
    // The rows build on one another: they write the same key in turn, so each write after the
    // first must replace a value of another type.
    const Case cases[] = {
        {"int", [](PreferenceStore& s) { s.setInt("k", 7); }, PrefType::Int, 7},
        {"float", [](PreferenceStore& s) { s.setFloat("k", 2.5f); }, PrefType::Float},
        {"string", [](PreferenceStore& s) { s.setString("k", "seven"); }, PrefType::String},
        {"int again", [](PreferenceStore& s) { s.setInt("k", -3); }, PrefType::Int, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.write(*store);
        EXPECT_FALSE(store->lastWriteFailed());
        EXPECT_TRUE(store->hasKey("k"));
        EXPECT_EQ(store->typeOf("k"), c.type);
        // Nothing is converted between types: while "k" holds the int 7, getFloat() gives the
        // caller's 9.5 and getString() gives "dflt". The defaults differ from the stored values,
        // so the two cannot be mixed up.
        EXPECT_EQ(store->getInt("k", 99), c.type == PrefType::Int ? c.i : 99);
        EXPECT_EQ(store->getFloat("k", 9.5f), c.type == PrefType::Float ? 2.5f : 9.5f);
        EXPECT_EQ(store->getString("k", "dflt"), c.type == PrefType::String ? "seven" : "dflt");
    }
}

TEST_P(TypedTest, AbsentKeysAndCaseSensitiveKeys) {
    auto store = make();
    // Without an explicit default, an absent key reads as zero or an empty string.
    EXPECT_EQ(store->getInt("nope"), 0);
    EXPECT_EQ(store->getFloat("nope"), 0.0f);
    EXPECT_EQ(store->getString("nope"), "");
    EXPECT_EQ(store->getInt("nope", 1), 1);
    EXPECT_FALSE(store->hasKey("nope"));
    EXPECT_EQ(store->typeOf("nope"), PrefType::None);

    store->setInt("Mode", 1);
    store->setInt("mode", 2);
    store->setInt("modes", 3);
    EXPECT_EQ(store->getInt("Mode"), 1);
    EXPECT_EQ(store->getInt("mode"), 2);
    EXPECT_EQ(store->getInt("modes"), 3);
    EXPECT_FALSE(store->hasKey("MODE"));
    // Stops the test on a wrong size, since the next line indexes the list. 'M' is byte 77 and 'm'
    // is 109, so "Mode" comes first.
    ASSERT_EQ(store->entries().size(), 3u);
    EXPECT_EQ(store->entries()[0].key, "Mode");  // sorted by byte value
}

TEST_P(TypedTest, DeleteAndDeleteAll) {
    auto store = make();
    store->setInt("a", 1);
    store->setString("b", "x");
    store->deleteKey("a");
    // Deleting a key that was never written is accepted and must leave the other entries alone.
    store->deleteKey("never");
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_EQ(store->getInt("a", 5), 5);
    EXPECT_TRUE(store->hasKey("b"));
    store->deleteAll();
    EXPECT_TRUE(store->entries().empty());
    EXPECT_FALSE(store->lastWriteFailed());
}

// Names the runs after their store, as in Stores/TypedTest.DeleteAndDeleteAll/File.
INSTANTIATE_TEST_SUITE_P(Stores, TypedTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "InMemory"; });

TEST(PreferenceStore, InMemoryStoreHasNoFile) {
    auto store = PreferenceStore::inMemory();
    EXPECT_TRUE(store->path().empty());
    store->setInt("x", 1);
    EXPECT_FALSE(store->lastWriteFailed());
}

// --- Persistence --------------------------------------------------------------------------------

float floatOfBits(uint32_t bits) { return std::bit_cast<float>(bits); }

TEST(PreferenceStore, ValuesSurviveReopenBitIdentical) {
    TempDir dir;
    const fs::path db = dir.path() / "prefs.db";
    // The edge values of float: a negative zero, a NaN with its own payload bits, the smallest
    // denormal and the largest finite value would show a store that rounds or goes through text.
    const std::pair<const char*, float> floats[] = {
        {"f.tenth", 0.1f},
        {"f.negzero", -0.0f},
        {"f.inf", std::numeric_limits<float>::infinity()},
        {"f.nan", floatOfBits(0x7fc12345u)},
        {"f.denorm", std::numeric_limits<float>::denorm_min()},
        {"f.max", FLT_MAX},
        {"f.vol", 1.0f},
    };
    const std::pair<const char*, int> ints[] = {
        {"i.min", INT_MIN}, {"i.max", INT_MAX}, {"i.zero", 0}};
    // The key and value with a zero byte inside are built with explicit lengths; as plain literals
    // they would end at the zero and become "s.nul" and "a".
    const std::pair<std::string, std::string> strings[] = {
        {"s.empty", ""},
        {"s.utf8", "Pur\xc3\xa7hased \xe2\x9c\x93"},
        {std::string("s.nul\0key", 9), std::string("a\0b", 3)},
        {"s.long", std::string(10000, 'z')},
        {"datetimeold", "-8585316473928347690"},
    };
    {
        auto store = PreferenceStore::open(db);
        for (auto& [k, v] : floats) store->setFloat(k, v);
        for (auto& [k, v] : ints) store->setInt(k, v);
        for (auto& [k, v] : strings) store->setString(k, v);
        // The int must replace the string under this key and not stand beside it, which the
        // reopened store shows below.
        store->setString("retyped", "was a string");
        store->setInt("retyped", 42);
        EXPECT_FALSE(store->lastWriteFailed());
    }
    auto store = PreferenceStore::open(db);
    for (auto& [k, v] : floats) {
        // Compared as bits, since a NaN is not equal to itself and -0.0 equals 0.0. The default of
        // 3 is not among the stored values, so a lost key would show.
        EXPECT_EQ(std::bit_cast<uint32_t>(store->getFloat(k, 3.f)), std::bit_cast<uint32_t>(v))
            << k;
    }
    for (auto& [k, v] : ints) EXPECT_EQ(store->getInt(k, 3), v) << k;
    for (auto& [k, v] : strings) EXPECT_EQ(store->getString(k, "?"), v) << k;
    EXPECT_EQ(store->typeOf("retyped"), PrefType::Int);
    EXPECT_EQ(store->getInt("retyped"), 42);
    EXPECT_EQ(store->getString("retyped", "d"), "d");

    auto all = store->entries();
    // "retyped" was written twice but counts once: 7 floats, 3 ints, 5 strings and that key make
    // 16.
    EXPECT_EQ(all.size(), std::size(floats) + std::size(ints) + std::size(strings) + 1);
    EXPECT_TRUE(
        std::is_sorted(all.begin(), all.end(), [](auto& a, auto& b) { return a.key < b.key; }));
}

TEST(PreferenceStore, DeleteAndDeleteAllPersist) {
    TempDir dir;
    const fs::path db = dir.path() / "prefs.db";
    {
        auto store = PreferenceStore::open(db);
        store->setInt("keep", 1);
        store->setInt("gone", 2);
        store->deleteKey("gone");
    }
    {
        auto store = PreferenceStore::open(db);
        EXPECT_FALSE(store->hasKey("gone"));
        EXPECT_EQ(store->getInt("keep"), 1);
        // Clears what the first session left on disk, while the write after it must survive: the
        // third session finds "after" and nothing else.
        store->deleteAll();
        store->setString("after", "x");
    }
    auto store = PreferenceStore::open(db);
    ASSERT_EQ(store->entries().size(), 1u);
    EXPECT_EQ(store->getString("after"), "x");
}

TEST(PreferenceStore, WritesSurviveAKilledProcess) {
    TempDir dir;
    const fs::path db = dir.path() / "prefs.db";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // An exception must not leave this block in the child, or the forked copy would go on
        // running the test program beside its parent.
        try {
            auto store = PreferenceStore::open(db);
            store->setInt("coins", 1234);
            store->setFloat("SoundVolume", 0.3f);
            store->setString("UnlockedPlayer9", "Purchased");
            store->setInt("coins", 1300);
            store.release();  // never closed
            kill(getpid(), SIGKILL);
        } catch (...) {
        }
        // Reached just when the store threw or the signal failed; the parent then sees 1 in place
        // of 137. _exit() ends the child without running the exit handlers inherited from the
        // parent.
        _exit(1);
    }
    ASSERT_EQ(waitChild(pid), 128 + SIGKILL);
    EXPECT_TRUE(fs::exists(dir.path() / "prefs.db-wal"));  // not checkpointed: the WAL recovers it
    auto store = PreferenceStore::open(db);
    // The later of the two writes must win after the recovery.
    EXPECT_EQ(store->getInt("coins"), 1300);
    EXPECT_EQ(store->getFloat("SoundVolume"), 0.3f);
    EXPECT_EQ(store->getString("UnlockedPlayer9"), "Purchased");
}

TEST(PreferenceStore, UnchangedWriteSkipsTheDisk) {
    TempDir dir;
    auto store = PreferenceStore::open(dir.path() / "prefs.db");
    const fs::path wal = dir.path() / "prefs.db-wal";
    store->setInt("GoldAmount", 500);
    store->setFloat("f", 0.5f);
    store->setString("s", "x");
    // A real write appends to the WAL, so its size shows whether the disk was touched. It is
    // measured after the first three writes, and repeating them must add nothing.
    auto size = fs::file_size(wal);
    store->setInt("GoldAmount", 500);
    store->setFloat("f", 0.5f);
    store->setString("s", "x");
    EXPECT_EQ(fs::file_size(wal), size);
    store->setFloat("GoldAmount", 500.f);  // same number, other type: a real write
    EXPECT_GT(fs::file_size(wal), size);
    EXPECT_EQ(store->typeOf("GoldAmount"), PrefType::Float);
}

// --- Disk errors --------------------------------------------------------------------------------

// A child process whose file-size limit makes the WAL unable to grow: writes fail like a full disk.
TEST(PreferenceStore, DiskErrorIsReportedAndTheValueKeptInMemory) {
    TempDir dir;
    const fs::path db = dir.path() / "prefs.db";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int failures = 0;
        // Each check has its own bit, so the exit status tells which ones failed: 10 would mean
        // the checks 2 and 8. The sum stays below 128 and cannot look like a signal.
        auto check = [&](bool ok, int bit) { failures |= ok ? 0 : bit; };
        try {
            // The default action of this signal would kill the child as soon as a write crosses
            // the limit. When ignored, the write fails with an error that the store can report.
            signal(SIGXFSZ, SIG_IGN);
            auto store = PreferenceStore::open(db);
            // Both keys get a first value on disk before the limit applies, so the parent can tell
            // an old value from a missing one.
            store->setInt("lost", 1);
            store->setInt("retried", 1);
            rlimit old{};
            getrlimit(RLIMIT_FSIZE, &old);
            rlimit tight = old;
            // With the limit at the present size the WAL cannot grow by one byte. The soft limit
            // alone is lowered, which is what lets the process raise it again further down.
            tight.rlim_cur = static_cast<rlim_t>(fs::file_size(dir.path() / "prefs.db-wal"));
            setrlimit(RLIMIT_FSIZE, &tight);
            LogCapture log;
            store->setInt("lost", 2);
            check(store->lastWriteFailed(), 1);
            check(store->getInt("lost") == 2, 2);  // the game keeps the value
            // The message has to name both the key and the file.
            check(log.contains("\"lost\"") && log.contains(db.string()), 4);
            store->setInt("retried", 2);
            check(store->lastWriteFailed(), 8);
            setrlimit(RLIMIT_FSIZE, &old);  // the disk has room again
            store->setInt("retried", 2);    // same value, but not on disk yet: not skipped
            check(!store->lastWriteFailed(), 16);
        } catch (...) {
            failures |= 64;
        }
        _exit(failures);
    }
    ASSERT_EQ(waitChild(pid), 0);
    auto store = PreferenceStore::open(db);
    // "lost" was not written again after the limit was lifted, so its 2 ended with the child's
    // memory and the disk still holds 1.
    EXPECT_EQ(store->getInt("lost"), 1);
    EXPECT_EQ(store->getInt("retried"), 2);
}

// --- Unreadable files ---------------------------------------------------------------------------

struct CorruptCase {
    // Becomes part of the gtest name, so it may hold just letters, digits and underscores.
    const char* name;
    // Gets a path where nothing exists yet and must leave the finished file closed, since the
    // store is opened on it next.
    std::function<void(const fs::path& db)> make;
};

void makeDamagedStore(const fs::path& db) {
    {
        auto store = PreferenceStore::open(db);
        // 300 rows push the file past 8192 bytes, so the range overwritten below exists. The store
        // closes with this scope, before the bytes are read.
        for (int i = 0; i < 300; ++i) store->setString(cat("UnlockedPlayer", i), "Purchased");
    }
    std::string bytes = readFile(db);
    ASSERT_GT(bytes.size(), 8192u);
    // The first 4096 bytes with the SQLite header stay intact, so the file still passes for a
    // database and the damage appears when later pages are read.
    for (size_t i = 4096; i < 8192; ++i) bytes[i] = '\xab';
    writeFile(db, bytes);
}

// A store whose rows no longer stand in key order: every page reads, but a lookup and an upsert
// can find different rows, so a write reported as saved could read back as the old value.
void makeRowsOutOfOrder(const fs::path& db) {
    {
        auto store = PreferenceStore::open(db);
        // The names differ in the last letter alone, so changing one byte is enough to break their
        // order.
        store->setInt("coins-a", 1);
        store->setInt("coins-b", 2);
        store->setInt("coins-c", 3);
    }
    std::string bytes = readFile(db);
    const size_t at = bytes.find("coins-a");
    ASSERT_NE(at, std::string::npos);
    // Offset 6 is the letter after "coins-". The name keeps its length, so the page stays well
    // formed and holds d, b, c where the order should rise.
    bytes[at + 6] = 'd';  // "coins-d" now stands before "coins-b"
    writeFile(db, bytes);
}

class CorruptTest : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptTest, FileIsMovedAsideAndTheStoreStartsEmpty) {
    TempDir dir;
    const fs::path db = dir.path() / "prefs.db";
    GetParam().make(db);
    // The bytes are taken before the open, which moves the file away.
    const std::string original = readFile(db);
    const bool hadWal = fs::exists(dir.path() / "prefs.db-wal");
    const std::string originalWal = hadWal ? readFile(dir.path() / "prefs.db-wal") : "";
    {
        LogCapture log;
        auto store = PreferenceStore::open(db);
        EXPECT_TRUE(store->entries().empty());
        auto moved = movedAside(dir.path());
        ASSERT_FALSE(moved.empty());
        const fs::path target = moved.front();
        EXPECT_EQ(readFile(target), original);  // moved, not deleted or rewritten
        // The old WAL has to move along under the matching name. Left behind, it would lie beside
        // the new database as if it belonged to it.
        if (hadWal) {
            EXPECT_EQ(readFile(target.string() + "-wal"), originalWal);
        }
        bool named = false;
        // The quote after the path matters: the target's name begins with the database path, so
        // without the quote the target alone would satisfy both searches.
        for (auto& line : log.lines()) {
            named |= line.level == LogLevel::Error &&
                     line.text.find(db.string() + '"') != std::string::npos &&
                     line.text.find(target.string()) != std::string::npos;
        }
        EXPECT_TRUE(named) << "no error naming " << db << " and " << target;
        store->setInt("coins", 5);
    }
    LogCapture log;
    auto store = PreferenceStore::open(db);
    EXPECT_EQ(store->getInt("coins"), 5);
    // The replacement is an ordinary store: opening it again keeps the value and logs nothing.
    EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, CorruptTest,
    ::testing::Values(
        CorruptCase{"Garbage",
                    [](const fs::path& db) {
                        writeFile(db, "this is not a database, just some garbage bytes.....");
                        writeFile(db.string() + "-wal", "garbage wal");
                    }},
        CorruptCase{"OtherSchema",
                    [](const fs::path& db) {
                        sqlExec(db,
                                "CREATE TABLE scores(name TEXT, points INT);"
                                "INSERT INTO scores VALUES('a', 1);");
                    }},
        CorruptCase{"PrefsTableWithWrongColumns",
                    [](const fs::path& db) {
                        sqlExec(db,
                                "CREATE TABLE prefs(k TEXT PRIMARY KEY, v);"
                                "PRAGMA application_id=1396985926; PRAGMA user_version=1;");
                    }},
        CorruptCase{"DamagedPages", makeDamagedStore},
        CorruptCase{"RowsOutOfKeyOrder", makeRowsOutOfOrder}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreferenceStore, EmptyFileIsANewStore) {
    TempDir dir;
    // SQLite takes a zero-length file for an empty database, so there is nothing to move aside.
    writeFile(dir.path() / "prefs.db", "");
    auto store = PreferenceStore::open(dir.path() / "prefs.db");
    EXPECT_TRUE(movedAside(dir.path()).empty());
    store->setInt("a", 1);
    EXPECT_FALSE(store->lastWriteFailed());
}

// Opens DB in a child process (as an unprivileged user when UNPRIVILEGED and run as root, who
// writes anywhere); 0 when the open failed with a message naming NAME and saying WHAT. An alarm
// turns an open that blocks (on a pipe, say) into a failure instead of a hang.
int openFailsInAChild(const fs::path& db, const std::string& name, const std::string& what,
                      bool unprivileged) {
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        alarm(10);
        // The group goes first, because a process that has given up root can no longer change its
        // group.
        if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(4);
        // The results are 0 for the expected refusal, 1 when the store opened, 2 for a message
        // without the name or the reason, 3 for another exception and 4 when the user could not be
        // switched. The alarm shows up as 128 + 14 = 142.
        int rc = 1;
        try {
            PreferenceStore::open(db);
        } catch (const StoreOpenError& e) {
            const std::string message = e.what();
            rc = message.find(name) != std::string::npos && message.find(what) != std::string::npos
                     ? 0
                     : 2;
        } catch (...) {
            rc = 3;
        }
        _exit(rc);
    }
    return waitChild(pid);
}

// Every file in DIR with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    // Keyed by file name, so comparing two snapshots finds added, removed and changed files alike.
    std::map<std::string, std::string> out;
    for (auto& e : fs::directory_iterator(dir))
        out[e.path().filename().string()] = readFile(e.path());
    return out;
}

TEST(PreferenceStore, AStoreFromANewerBuildIsRefusedAndLeftUntouched) {
    TempDir dir;
    const fs::path db = dir.path() / "prefs.db";
    {
        auto store = PreferenceStore::open(db);
        store->setInt("coins", 500);
    }
    // Raises the format number from 1 to 2 and changes nothing else, so the number alone must
    // cause the refusal.
    sqlExec(db, "PRAGMA user_version=2;");
    const auto before = snapshot(dir.path());
    try {
        // Unlike a damaged file, this one must not be moved aside: its data is still good for the
        // build that wrote it.
        PreferenceStore::open(db);
        FAIL() << "opened";
    } catch (const StoreOpenError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(db.string()), std::string::npos) << what;
        EXPECT_NE(what.find("newer version"), std::string::npos) << what;
        EXPECT_NE(what.find("format 2"), std::string::npos) << what;
        EXPECT_NE(what.find("format 1"), std::string::npos) << what;
    }
    // Wrapped in EXPECT_TRUE, so a difference prints this message and not the raw bytes of the
    // files.
    EXPECT_TRUE(snapshot(dir.path()) == before) << "something was moved aside, created or changed";
}

// A pipe, a folder or a device where SQLite expects its files: refused at once with the name.
TEST(PreferenceStore, OnlyRegularFilesAreOpenedAsTheStoreItsWalAndShm) {
    for (const char* name : {"prefs.db", "prefs.db-wal", "prefs.db-shm"}) {
        for (bool pipe : {true, false}) {
            SCOPED_TRACE(testing::Message() << name << (pipe ? " pipe" : " folder"));
            // A new folder in each round, since the pipe or folder would otherwise still be there
            // for the next one.
            TempDir dir;
            const fs::path db = dir.path() / "prefs.db";
            const fs::path odd = dir.path() / name;
            if (pipe) {
                ASSERT_EQ(mkfifo(odd.c_str(), 0644), 0);
            } else {
                fs::create_directory(odd);
            }
            // Opening a pipe with nobody at the other end can block for good, so the attempt runs
            // in a child with an alarm.
            EXPECT_EQ(openFailsInAChild(db, odd.string(), "not a regular file", false), 0);
            EXPECT_TRUE(movedAside(dir.path()).empty());
        }
    }
}

// WAL needs new files beside the database, so a folder the game cannot write is named as such
// (not reported as a database error). Run as an unprivileged user: root writes anywhere.
TEST(PreferenceStore, AReadOnlyFolderIsReportedAsNotWritable) {
    for (bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "existing store" : "new store");
        TempDir dir;
        // mkdtemp() makes the folder accessible to its owner alone; the unprivileged child has to
        // get through it to reach "ro".
        fs::permissions(dir.path(), fs::perms(0755));
        const fs::path folder = dir.path() / "ro";
        const fs::path db = folder / "prefs.db";
        if (existing) PreferenceStore::open(db)->setInt("coins", 3);
        fs::create_directories(folder);
        // The file itself is writable for everyone, which leaves the folder as the one obstacle.
        if (existing) fs::permissions(db, fs::perms(0666));
        fs::permissions(folder, fs::perms(0555));
        EXPECT_EQ(openFailsInAChild(db, folder.string(), "is not writable", true), 0);
        // Write permission comes back so that TempDir can delete the contents when the tests do
        // not run as root.
        fs::permissions(folder, fs::perms(0755));
    }
}

// --- One game per store -------------------------------------------------------------------------

TEST(PreferenceStore, SecondOpenInTheSameProcessIsInUse) {
    TempDir dir;
    const fs::path db = dir.path() / "sub" / "prefs.db";  // the folder is created
    auto first = PreferenceStore::open(db);
    first->setInt("coins", 1);
    try {
        PreferenceStore::open(db);
        FAIL() << "second open succeeded";
    } catch (const StoreInUseError& e) {
        EXPECT_NE(std::string(e.what()).find(db.string()), std::string::npos) << e.what();
        EXPECT_EQ(e.path(), db);
    }
    EXPECT_EQ(first->getInt("coins"), 1);  // the holder is unaffected
    // Destroying the holder gives up the lock, so the open in the next line must succeed within
    // the same process.
    first.reset();
    EXPECT_EQ(PreferenceStore::open(db)->getInt("coins"), 1);  // released with the store
}

TEST(PreferenceStore, StoreHeldByAnotherProcessIsInUse) {
    TempDir dir;
    const fs::path db = dir.path() / "prefs.db";
    // The child reports on the first pipe that it holds the store, and the parent ends it through
    // the second. Without this exchange the parent might try the store before the child has it.
    int ready[2], quit[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(quit), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(ready[0]);
        // The child must drop its own copy of this writing end, or its read below would never see
        // the end of the pipe.
        close(quit[1]);
        int rc = 1;
        try {
            auto store = PreferenceStore::open(db);
            store->setInt("owner", 2);
            char c = 'r';
            // No byte is ever sent on the second pipe: the read waits until the parent closes its
            // end and then returns 0.
            if (write(ready[1], &c, 1) == 1 && read(quit[0], &c, 1) >= 0) rc = 0;
        } catch (...) {
        }
        _exit(rc);
    }
    // With the parent's copy closed, a child that fails early ends the pipe, and the read below
    // returns 0 rather than waiting for good.
    close(ready[1]);
    close(quit[0]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    // Tried while the child is still waiting in its read, so it surely holds the store.
    EXPECT_THROW(PreferenceStore::open(db), StoreInUseError);
    close(quit[1]);  // let the child exit
    close(ready[0]);
    ASSERT_EQ(waitChild(pid), 0);
    EXPECT_EQ(PreferenceStore::open(db)->getInt("owner"), 2);
}

// The lock is the database file's own: a second path to the same file (a data folder whose
// prefs.db is a symlink to the first's), or a lock file deleted under a running game, does not
// let a second store open it.
TEST(PreferenceStore, TheGuardFollowsTheFileNotItsPath) {
    TempDir dir;
    const fs::path db = dir.path() / "a" / "prefs.db";
    auto first = PreferenceStore::open(db);
    first->setInt("coins", 1);

    fs::create_directories(dir.path() / "b");
    const fs::path link = dir.path() / "b" / "prefs.db";
    fs::create_symlink(db, link);
    EXPECT_THROW(PreferenceStore::open(link), StoreInUseError);
    const fs::path hard = dir.path() / "a" / "same.db";
    fs::create_hard_link(db, hard);
    // A hard link is an equal second name for the same file, so following symlinks would not be
    // enough to spot it.
    EXPECT_THROW(PreferenceStore::open(hard), StoreInUseError);
    std::error_code ec;
    // The file may not exist; the error code is there so that its absence does not throw.
    fs::remove(db.string() + ".lock", ec);  // where an older build kept its lock
    EXPECT_THROW(PreferenceStore::open(db), StoreInUseError);

    EXPECT_EQ(first->getInt("coins"), 1);
    // The refused opens must leave the holder's own access intact, so it still has to be able to
    // write.
    first->setInt("coins", 2);
    EXPECT_FALSE(first->lastWriteFailed());
    first.reset();
    // Once the holder is gone, the symlink opens the same data, which shows that the earlier
    // refusals came from the lock and not from the link.
    EXPECT_EQ(PreferenceStore::open(link)->getInt("coins"), 2);
}

}  // namespace
}  // namespace sd
