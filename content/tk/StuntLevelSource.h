#pragma once
// Which stunt level the TK gameplay scene builds and plays in stunt mode (1) and endless mode
// (3). The scene reads it when it is built: the level chosen for it with chooseStuntLevel, else
// the built-in level the saved game selects. A track from elsewhere (a track file) is played
// through the same scene by choosing a source with its own recipe before loading "TK_Gameplay".
// The run controller keeps what a run leaves (the next level stored, the medal, best time and
// replays) under the level's index, as for the built-in level in that place, unless the level
// is a player's track chosen through tracks::choosePlayerTrack (content/tracks/TrackPlay.h):
// that one keeps its records under its `key`, the track's content key, and moves no level on.
#include <optional>
#include <string>

namespace sd {
class Engine;
class PreferenceStore;
}  // namespace sd

namespace content {

struct StuntLevelSource {
    // The level's place in the run controller's level list (0 to 30): the scene builds it
    // there, titles it "Level " + (index + 1) and plays it.
    int index = 0;
    // The level's segment words (tk/StuntLevels.h).
    std::string recipe;
    // Only a start stretch: the endless track is laid on from its end while the car drives.
    bool endless = false;
    // Names the level for whatever is kept about it; a built-in level's is its template name,
    // "Level " + (index + 1).
    std::string key;

    bool operator==(const StuntLevelSource&) const = default;
};

// Built-in level INDEX, 0 to 30 (30 is the endless track); an index outside is clamped.
StuntLevelSource builtInStuntLevel(int index);

// The built-in level the saved game selects: the endless track when the stored "modes" is 3,
// else the stored "stuntLevels" within 0 to 29, as the run controller reads them. Reads only.
StuntLevelSource savedStuntLevel(const sd::PreferenceStore& prefs);

// Chooses SOURCE for the loads of "TK_Gameplay" from now on (restarts play it again) until
// the choice is cleared; without a choice the scene builds the saved game's level.
void chooseStuntLevel(sd::Engine& engine, StuntLevelSource source);
void clearStuntLevelChoice(sd::Engine& engine);
// The level chosen with chooseStuntLevel, if any.
std::optional<StuntLevelSource> chosenStuntLevel(sd::Engine& engine);

// What the next build of "TK_Gameplay" plays: the chosen level, else the saved game's.
StuntLevelSource stuntLevelToBuild(sd::Engine& engine);

}  // namespace content
