#pragma once
// Publishing a track: the playtest pilot drives it in engines of its own (as the built-in
// levels' author times are measured, content/tk/AuthorTime.h). A track the pilot finishes is
// published with the pilot's time as its author time, which sets its medal times; one it cannot
// finish stays a draft, with the reason.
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

}  // namespace tracks
