// The preference store's loader on a mutated database file: whatever the file holds, open()
// either loads a store (possibly after moving the file aside) or throws StoreOpenError; the
// loaded values then read and write without a crash, and a write reported as saved survives
// a reopen.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/base/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace fs = std::filesystem;

namespace {

// One folder per fuzzing process, emptied before every input.
const fs::path& folder() {
    static const fs::path dir = [] {
        std::string tmpl = (fs::temp_directory_path() / "sd-fuzz-prefs-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) abort();
        sd::log::setStderrLevel(sd::LogLevel::Off);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(folder(), ec);
        });
        return fs::path(tmpl);
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& dir = folder();
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    const fs::path db = dir / "prefs.db";
    {
        std::ofstream out(db, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        auto store = sd::PreferenceStore::open(db);
        for (const sd::PrefEntry& e : store->entries()) {
            if (e.type == sd::PrefType::Int) store->setInt(e.key, e.i + 1);
            if (e.type == sd::PrefType::String) (void)store->getString(e.key);
        }
        store->setInt("coins", 7);
        // A tampered schema can refuse the write; then the store says so. A write it reports
        // as saved must read back after a reopen.
        const bool saved = !store->lastWriteFailed();
        store.reset();
        if (saved && sd::PreferenceStore::open(db)->getInt("coins") != 7) __builtin_trap();
    } catch (const sd::StoreOpenError&) {
        // A refusal (a newer build's save, a file that cannot be opened) is a valid outcome.
    }
    return 0;
}
