#pragma once
// Playing a player's track in the TK gameplay scene: the track is chosen as the scene's stunt
// level (content/tk/StuntLevelSource.h) in the first level's place, and noted here with what
// the scene needs beyond its recipe: its records, medals and replays go under the track's
// content key, its title is its name, and finishing it leaves the level series' progress alone.
#include <optional>
#include <string>

#include "content/tracks/TrackFile.h"

class Custom;

namespace sd {
class Engine;
}

namespace content {
struct StuntLevelSource;
}

namespace tracks {

struct PlayedTrack {
    std::string key;  // the content key, also the chosen source's key
    int authorMs = 0;
    std::string title;
};

// Chooses TRACK for the next loads of "TK_Gameplay" in stunt mode ("modes" 1) and stores
// "modes" 1; the caller loads the scene.
void choosePlayerTrack(sd::Engine& engine, const Track& track);
// Clears the choice of a track (and of any chosen stunt level).
void clearPlayerTrack(sd::Engine& engine);
// The track the scene's chosen level is, if it is one.
std::optional<PlayedTrack> playedTrack(sd::Engine& engine);

}  // namespace tracks

namespace content {
// The TK gameplay scene's builder: makes RUN keep SOURCE's records as a track's when it is one.
void applyPlayedTrack(sd::Engine& engine, const StuntLevelSource& source, Custom& run);
}  // namespace content
