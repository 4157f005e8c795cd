#pragma once
// Publishing a track: the playtest pilot drives it in engines of its own (as the built-in
// levels' author times are measured, content/tk/AuthorTime.h). A track the pilot finishes is
// published with the pilot's time as its author time, which sets its medal times; one it cannot
// finish stays a draft, with the reason.
#include <filesystem>
#include <string>

#include "content/tracks/TrackFile.h"

namespace tracks {

struct PublishResult {
    bool published = false;
    int authorMs = 0;
    bool clean = false;   // finished without a respawn
    std::string message;  // what the player reads: the time, or why it stays a draft
};

// Checks TRACK (TrackEditor's checks) and, if it passes, has the pilot drive it. On success
// TRACK is published with its author time; otherwise it is left a draft.
PublishResult publishTrack(Track& track);

// Publishes the track file PATH in this process (which must have no engine of its own yet) and
// writes it back: published with its author time, or as a draft. Exit status for the command
// line: 0 published, 1 kept a draft, 2 the file was refused or cannot be written.
int publishTrackFile(const std::filesystem::path& path, std::string& message);

// Publishes the track file PATH from inside the running game: the game has its engine, so the
// pilot drives in a helper run of the game PROGRAM ("--publish-track PATH"); waits for it.
PublishResult publishInHelper(const std::filesystem::path& program,
                              const std::filesystem::path& path);

}  // namespace tracks
