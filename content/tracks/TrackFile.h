#pragma once
// Track files: one stunt track a text file, readable and editable in a text editor
// (docs/track-format.md describes the format). A track is its name, its state (a draft, or
// published with the author time its medals are set from) and its chain of pieces, each piece
// one word of the stunt level recipes (content/tk/StuntLevels.h); the generator lays every piece
// from the end of the one before, adds the start, the finish, the failure volume and the kill
// plane.
//
// The reader refuses, naming the line and the reason, anything it does not take as it is:
// another format or a newer version, a file cut short (no "end" line), too large a file, too
// many pieces, unknown piece words, numbers that are not finite or out of their range, and a
// track that leaves the world's bounds. It never repairs a file: a file the game wrote reads
// back to the same track and writes back to the same bytes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/tk/StuntLevels.h"

namespace tracks {

inline constexpr int kFormatVersion = 1;
inline constexpr std::string_view kMagic = "stuntdrive-track";
inline constexpr std::size_t kMaxFileBytes = 256 * 1024;
inline constexpr std::size_t kMaxLineBytes = 200;
inline constexpr std::size_t kMaxPieces = 5000;
inline constexpr std::size_t kMaxNameBytes = 40;

struct Track {
    std::string name = "New track";
    bool published = false;
    int authorMs = 0;  // the playtest pilot's finish time; 0 until published
    std::vector<content::Segment> pieces;

    bool operator==(const Track& o) const;
};

struct ParseResult {
    std::optional<Track> track;
    int line = 0;       // the line the reason is about (0: the whole file)
    std::string error;  // "line 7: ..." or a reason about the whole file
};

ParseResult parseTrack(std::string_view text);
std::string writeTrack(const Track& track);

// One piece as its recipe word ("S60", "U20/3", "P"); a piece read from a file writes back as
// it was read.
std::string pieceWord(const content::Segment& piece);
// The pieces as a recipe line for the generator.
std::string recipeOf(const Track& track);
// Reads one piece word with its numbers checked; an empty string when it is good, else why not.
std::string readPiece(std::string_view word, content::Segment& out);

// What identifies a track's road: a hash of its pieces (not of its name or state), as 16
// lower-case hex digits. Best times, medals, ghosts and replays are kept under it, so an edited
// track is a new track and a renamed one keeps its records.
std::string contentKey(const Track& track);

// A name as the game keeps it: control characters removed, spaces trimmed, at most
// kMaxNameBytes bytes (cut at a character boundary); "Untitled" when nothing is left.
std::string cleanName(std::string_view name);

// The file at PATH read and parsed; a folder, a device, an unreadable or too large file is
// refused with its reason, which names the file.
ParseResult readTrackFile(const std::filesystem::path& path);
// Writes TRACK to PATH through a temporary file and a rename.
bool writeTrackFile(const std::filesystem::path& path, const Track& track, std::string& error);

}  // namespace tracks
