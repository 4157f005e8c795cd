#pragma once
// The game's own stunt levels 1 to 30 as tracks: each level's recipe with its measured author
// time, written in the track format and read back through the same reader as a player's file.
// The editor opens them as starting points; tools/track_export writes them out as the shipped
// files in content/tracks/levels/.
#include <string>

#include "content/tracks/TrackFile.h"

namespace tracks {

// How many built-in levels there are as tracks (the endless track is not one).
int builtInTrackCount();
// Level LEVEL (0-based) as a track; an empty draft for a level outside 0 to count - 1.
Track builtInTrack(int level);
// The shipped file's name of level LEVEL (0-based): "level-01.track".
std::string builtInFileName(int level);

}  // namespace tracks
