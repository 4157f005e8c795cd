/*
 * Picks the folder for the game's files by precedence, then vets and creates it as a separate
 * step. Choosing reads variables only through the lookup passed in and leaves the disk alone.
 * makeFolder does the disk work in a fixed order: refuse unsuitable places, create, confirm that
 * it is a folder, look for stray files. In those checks nullopt means no objection, and a string
 * is the message to show.
 */
#include "app/DataFolder.h"

#include <cstdlib>
#include <system_error>

#include "platform/base/Log.h"

namespace app {

EnvLookup processEnvironment() {
    return [](std::string_view name) -> std::optional<std::string> {
        // A string_view need not end in a null character, which getenv requires, hence the
        // temporary string.
        const char* v = std::getenv(std::string(name).c_str());
        if (!v) return std::nullopt;
        return std::string(v);
    };
}

DataFolder chooseDataFolder(const std::optional<std::filesystem::path>& fromCommandLine,
                            const EnvLookup& env) {
    auto var = [&](std::string_view name) -> std::optional<std::string> {
        auto v = env(name);
        if (v && v->empty()) return std::nullopt;
        return v;
    };
    if (fromCommandLine) return {*fromCommandLine, std::nullopt};
    if (auto v = var("STUNTDRIVE_DATA")) return {*v, std::nullopt};
    if (auto v = var("XDG_DATA_HOME"))
        return {std::filesystem::path(*v) / "stuntdrive", std::nullopt};
    if (auto v = var("HOME"))
        return {std::filesystem::path(*v) / ".local" / "share" / "stuntdrive", std::nullopt};
    // The path is empty here, so callers must look at error before using it.
    return {{}, "no data folder: HOME is not set; give one with --data-dir or STUNTDRIVE_DATA"};
}

std::optional<std::string> refusedFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path absolute = fs::absolute(folder, ec).lexically_normal();
    if (ec) return std::nullopt;  // makeFolder reports what is wrong with it
    // Through symlinks too: a link to /dev is /dev.
    fs::path real = fs::weakly_canonical(absolute, ec);
    // Both spellings are tested; if symlinks cannot be resolved, the plain absolute path stands in
    // for the second.
    for (const fs::path& p : {absolute, ec ? absolute : real}) {
        fs::path top;  // the first folder below the root
        auto it = p.begin();
        // The first element of an absolute path is the root itself: /dev/shm/save gives "/", then
        // "dev", which is refused.
        if (it != p.end()) ++it;
        if (it != p.end()) top = *it;
        if (top.empty() || top == "." || p == p.root_path())
            return sd::cat("the data folder ", folder,
                           " is the root of the file system; choose a folder of its own");
        if (top == "dev" || top == "proc" || top == "sys")
            return sd::cat("the data folder ", folder, " is in /", top.string(),
                           ", which holds devices and system files, not saved games; choose "
                           "another folder");
    }
    return std::nullopt;
}

std::optional<std::string> strayFile(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    // Opening a named pipe for the log or the analytics would wait for a reader for ever.
    for (const char* name :
         {"stuntdrive.log", "stuntdrive.log.1", "analytics.jsonl", "ads.ini", "promo.ini"}) {
        std::error_code ec;
        fs::file_status st = fs::status(folder / name, ec);
        // A file not there yet is fine, and a link to a regular file passes because status follows
        // links.
        if (ec || !fs::exists(st) || fs::is_regular_file(st)) continue;
        return sd::cat(folder / name, " is ",
                       fs::is_directory(st) ? "a folder" : "not a regular file",
                       "; the game keeps a file of its own there: move it away");
    }
    return std::nullopt;
}

std::optional<std::string> makeFolder(const std::filesystem::path& folder) {
    // Comes first so that nothing is created in a refused place.
    if (auto refused = refusedFolder(folder)) return refused;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return sd::cat("cannot create the data folder ", folder, ": ", ec.message());
    if (!std::filesystem::is_directory(folder, ec))
        return sd::cat("the data folder ", folder, " exists but is not a folder");
    return strayFile(folder);
}

}  // namespace app
