#pragma once
// Where the game keeps its saved state (prefs.db) and its log (stuntdrive.log).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// Reads an environment variable; nullopt when unset.
using EnvLookup = std::function<std::optional<std::string>(std::string_view)>;
EnvLookup processEnvironment();

struct DataFolder {
    std::filesystem::path path;
    std::optional<std::string> error;  // no folder could be chosen or made
};

// --data-dir, else $STUNTDRIVE_DATA, else $XDG_DATA_HOME/stuntdrive, else
// $HOME/.local/share/stuntdrive (empty variables count as unset). Only chooses; see makeFolder.
DataFolder chooseDataFolder(const std::optional<std::filesystem::path>& fromCommandLine,
                            const EnvLookup& env);

// Why FOLDER cannot hold the game's files: the file system's root, or a folder in the device,
// process or kernel trees (/dev, /proc, /sys), also when reached through a symlink.
std::optional<std::string> refusedFolder(const std::filesystem::path& folder);

// A pipe, device or folder where the game keeps one of its own files (the log, the analytics,
// the ad and promotion settings): opening it would block or fail.
std::optional<std::string> strayFile(const std::filesystem::path& folder);

// Creates the folder (and its parents) if missing; the reason when it is refused, holds a
// stray file or cannot be made.
std::optional<std::string> makeFolder(const std::filesystem::path& folder);

}  // namespace app
