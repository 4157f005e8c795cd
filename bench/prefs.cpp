// Preference store: a durable write beside a bare SQLite upsert of the same row (same schema,
// PRAGMAs and prepared statement, in its own database), and an in-memory read.
// Goals: BM_PrefSetInt <= 1.1 x BM_BareUpsert; BM_PrefGetInt < 50 ns.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/base/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

class TempDir {
  public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "sd-bench-prefs-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// About as many keys as the game uses (per-item keys of cars, levels and tracks).
void fill(sd::PreferenceStore& store) {
    for (int i = 0; i < 300; ++i) store.setInt(sd::cat("UnlockedLevel", i), i);
    store.setInt("coins", 1);
}

void BM_PrefSetInt(benchmark::State& state) {
    TempDir dir;
    auto store = sd::PreferenceStore::open(dir.path() / "prefs.db");
    fill(*store);
    int v = 0;
    for (auto _ : state) {
        store->setInt("coins", v ^= 1);  // alternate so the write is never skipped
    }
    if (store->lastWriteFailed()) state.SkipWithError("write failed");
}
BENCHMARK(BM_PrefSetInt)->MinTime(1.0);

// Must match the schema, PRAGMAs and upsert of platform/prefs/PreferenceStore.cpp.
void BM_BareUpsert(benchmark::State& state) {
    TempDir dir;
    sqlite3* db = nullptr;
    sqlite3_open_v2((dir.path() / "bare.db").c_str(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
                 " type INTEGER NOT NULL CHECK(type BETWEEN 1 AND 3),"
                 " value ANY NOT NULL) STRICT, WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v3(
        db,
        "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
        " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
        -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    auto upsert = [&](const std::string& key, int value) {
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(st, 2, 1);
        sqlite3_bind_int(st, 3, value);
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE;
    };
    for (int i = 0; i < 300; ++i) upsert(sd::cat("UnlockedLevel", i), i);
    const std::string key = "coins";
    upsert(key, 1);
    int v = 0;
    bool ok = true;
    for (auto _ : state) {
        ok &= upsert(key, v ^= 1);
    }
    if (!ok) state.SkipWithError("upsert failed");
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_BareUpsert)->MinTime(1.0);

void BM_PrefGetInt(benchmark::State& state) {
    TempDir dir;
    auto store = sd::PreferenceStore::open(dir.path() / "prefs.db");
    fill(*store);
    std::string_view key = "coins";
    for (auto _ : state) {
        benchmark::DoNotOptimize(key);
        benchmark::DoNotOptimize(store->getInt(key));
    }
}
BENCHMARK(BM_PrefGetInt);

}  // namespace

BENCHMARK_MAIN();
