#pragma once
// The player's tracks: the files of the data folder's tracks/ ("My tracks"). A file's name is
// made here from the track's name (lower-case letters, digits and dashes, never a path from
// the file's content), made unique in the folder; renaming a track rewrites the name inside
// its file and keeps the file. Operations take a file name, never a path: a name with a
// separator, a leading dot or another extension is refused.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/tracks/TrackFile.h"

namespace tracks {

inline constexpr std::string_view kExtension = ".track";
inline constexpr std::size_t kMaxListed = 500;

struct ShelfEntry {
    std::string file;            // "sky-loop.track"
    std::optional<Track> track;  // none when the file is refused
    std::string error;           // why it was refused
};

class TrackLibrary {
  public:
    explicit TrackLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}
    const std::filesystem::path& folder() const { return folder_; }

    // The track files in the folder, by track name (refused files last, by file name); at most
    // kMaxListed.
    std::vector<ShelfEntry> list() const;

    // Saves TRACK as a new file named after it; the file name, or none with ERROR.
    std::optional<std::string> saveNew(const Track& track, std::string& error) const;
    // Writes TRACK over the existing FILE.
    bool save(const std::string& file, const Track& track, std::string& error) const;
    ParseResult load(const std::string& file) const;
    bool rename(const std::string& file, const std::string& newName, std::string& error) const;
    bool remove(const std::string& file, std::string& error) const;

    // A file name for a track named NAME: "sky-loop.track"; "track.track" when nothing is left.
    static std::string slugFor(const std::string& name);
    static bool isPlainFileName(const std::string& file);

  private:
    bool ensureFolder(std::string& error) const;
    std::filesystem::path folder_;
};

}  // namespace tracks
