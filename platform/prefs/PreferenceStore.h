#pragma once
// The preference store: the game's persisted key-value state, typed like the engine
// store it replaces. Values are ints, floats or strings by case-sensitive key; a key keeps the type
// it was last written with, and reading it as another type yields the caller's default.
//
// Reads come from an in-memory map loaded at open. Every write is committed to an SQLite database
// (WAL journal) before it returns, so it survives a killed process; writing an unchanged value
// skips the disk. A disk error during a write is logged, the in-memory value is kept (the game
// keeps running) and lastWriteFailed() reports it; the next write of that key retries the disk.
//
// One running game owns a store file: open() takes an advisory lock (flock) on the database file
// itself, held for the store's lifetime, and throws StoreInUseError when another store holds it;
// the lock follows the file, so a symlink or second path to it finds it held. A file that is not
// a readable store is renamed aside ("<db>.corrupt-YYYYMMDD-HHMMSS", with its -wal and -shm),
// never deleted, and the store starts empty. open() refuses, touching nothing, a store saved by
// a newer build (a higher schema version), a database, WAL or shared-memory path that is not a
// regular file (a pipe there would hang the start) and a folder it cannot write. Not
// thread-safe: use it from the main thread.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sd {

// Another running game (or another store in this process) holds the store file.
class StoreInUseError : public std::runtime_error {
  public:
    explicit StoreInUseError(const std::filesystem::path& dbFile);
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The store file could not be opened at all (unwritable folder, not a regular file, saved by a
// newer build, rename impossible).
class StoreOpenError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class PrefType { None, Int, Float, String };

struct PrefEntry {
    std::string key;
    PrefType type = PrefType::None;
    int i = 0;      // valid when type == Int
    float f = 0.f;  // valid when type == Float
    std::string s;  // valid when type == String
};

class PreferenceStore {
  public:
    // Opens (creating if missing) the store at DBFILE; its folder is created if needed.
    // Throws StoreInUseError if another store holds it, StoreOpenError if it cannot be opened.
    static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& dbFile);
    // A store without a file, for unit tests of other components. Writes never fail.
    static std::unique_ptr<PreferenceStore> inMemory();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0.0f) const;
    std::string getString(std::string_view key, std::string_view def = "") const;
    bool hasKey(std::string_view key) const;
    PrefType typeOf(std::string_view key) const;

    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();

    // Changes whenever a value may have changed (any write or delete): a reader that looks a
    // key up every frame keeps what it read while this stays the same.
    std::uint64_t revision() const { return revision_; }

    // True when the most recent write, delete or deleteAll could not be saved to disk.
    bool lastWriteFailed() const { return lastWriteFailed_; }

    // Every key with its value, sorted by key (the "dump prefs" command).
    std::vector<PrefEntry> entries() const;

    // The database file; empty for an in-memory store.
    const std::filesystem::path& path() const { return path_; }

  private:
    struct Impl;
    explicit PreferenceStore(std::unique_ptr<Impl> impl, std::filesystem::path path);

    std::unique_ptr<Impl> impl_;
    std::filesystem::path path_;
    bool lastWriteFailed_ = false;
    std::uint64_t revision_ = 0;
};

}  // namespace sd
