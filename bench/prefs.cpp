// Preference store: a durable write beside a bare SQLite upsert of the same row (same schema,
// PRAGMAs and prepared statement, in its own database), and an in-memory read.
// Goals: the durable write at most 1.1x the bare upsert (BM_WriteVsUpsertInterleaved, both in
// alternating rounds of one run); BM_PrefGetInt < 50 ns.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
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

// A bare SQLite database doing the store's upsert. Must match the schema, PRAGMAs and upsert
// of platform/prefs/PreferenceStore.cpp.
class BareStore {
  public:
    explicit BareStore(const fs::path& file) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr);
        sqlite3_exec(db_,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
                     " type INTEGER NOT NULL CHECK(type BETWEEN 1 AND 3),"
                     " value ANY NOT NULL) STRICT, WITHOUT ROWID;",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v3(db_,
                           "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
                           " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                           -1, SQLITE_PREPARE_PERSISTENT, &st_, nullptr);
        for (int i = 0; i < 300; ++i) upsert(sd::cat("UnlockedLevel", i), i);
        upsert("coins", 1);
    }
    ~BareStore() {
        sqlite3_finalize(st_);
        sqlite3_close(db_);
    }
    BareStore(const BareStore&) = delete;
    BareStore& operator=(const BareStore&) = delete;

    bool upsert(const std::string& key, int value) {
        sqlite3_bind_text(st_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(st_, 2, 1);
        sqlite3_bind_int(st_, 3, value);
        int rc = sqlite3_step(st_);
        sqlite3_reset(st_);
        return rc == SQLITE_DONE;
    }

  private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
};

void BM_BareUpsert(benchmark::State& state) {
    TempDir dir;
    BareStore bare(dir.path() / "bare.db");
    const std::string key = "coins";
    int v = 0;
    bool ok = true;
    for (auto _ : state) ok &= bare.upsert(key, v ^= 1);
    if (!ok) state.SkipWithError("upsert failed");
}
BENCHMARK(BM_BareUpsert)->MinTime(1.0);

// The durable write and the bare upsert in alternating rounds of the same run, so that machine
// noise (other processes, the disk) falls on both sides alike; the ratio is the goal's figure.
void BM_WriteVsUpsertInterleaved(benchmark::State& state) {
    TempDir dir;
    auto store = sd::PreferenceStore::open(dir.path() / "prefs.db");
    fill(*store);
    BareStore bare(dir.path() / "bare.db");
    const std::string key = "coins";
    using Clock = std::chrono::steady_clock;
    Clock::duration storeTime{}, bareTime{};
    long rounds = 0;
    int v = 0;
    bool ok = true;
    for (auto _ : state) {
        constexpr int kRound = 200;
        const auto t0 = Clock::now();
        for (int i = 0; i < kRound; ++i) store->setInt(key, v ^= 1);
        const auto t1 = Clock::now();
        for (int i = 0; i < kRound; ++i) ok &= bare.upsert(key, v ^= 1);
        const auto t2 = Clock::now();
        storeTime += t1 - t0;
        bareTime += t2 - t1;
        rounds += kRound;
    }
    if (!ok || store->lastWriteFailed()) state.SkipWithError("write failed");
    const double storeUs = std::chrono::duration<double, std::micro>(storeTime).count() / static_cast<double>(rounds);
    const double bareUs = std::chrono::duration<double, std::micro>(bareTime).count() / static_cast<double>(rounds);
    state.counters["store_write_us"] = storeUs;
    state.counters["bare_upsert_us"] = bareUs;
    state.counters["ratio"] = storeUs / bareUs;
    std::printf("durable write %.2f us vs bare upsert %.2f us, interleaved: %.2fx (goal <= 1.1)\n", storeUs, bareUs,
                storeUs / bareUs);
}
BENCHMARK(BM_WriteVsUpsertInterleaved)->MinTime(2.0);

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
