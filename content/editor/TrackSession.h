#pragma once
// What the editor keeps across scene loads (an engine service): the player's tracks folder,
// the track being edited with its file, selection and view, and whether a test drive is under
// way, so the editor opens where the player left it after a test drive.
#include <filesystem>
#include <optional>
#include <string>

#include "content/editor/TrackDraft.h"
#include "content/tracks/TrackLibrary.h"

namespace sd {
class Engine;
}

namespace editor {

inline constexpr const char* kEditorScene = "TrackEditor";

class TrackSession {
  public:
    explicit TrackSession(sd::Engine&) {}

    // The data folder's tracks/; empty: tracks cannot be saved (the editor says so).
    std::filesystem::path folder;
    tracks::TrackLibrary library() const { return tracks::TrackLibrary(folder); }
    // The game program that publishes a track in a helper run ("--publish-track FILE"); the
    // game sets its own. Empty: publishing is not offered.
    std::filesystem::path publisher;

    // The track the editor opens; none: a new track.
    std::optional<TrackDraft> draft;
    std::string file;  // its file in the folder, empty until first saved
    bool topView = true;
    bool testDriving = false;  // a test drive from the editor is being played

    // Opens TRACK (from FILE, empty for a new one) in the editor on its next load.
    void edit(tracks::Track track, std::string file);
    void editNew();
};

// Test-drives TRACK (the draft as it stands) from piece FROM (0: the start): the editor's state
// stays in the session and "TK_Gameplay" is loaded.
void startTestDrive(sd::Engine& engine, const tracks::Track& track, int from);
// Ends a test drive and loads the editor again.
void endTestDrive(sd::Engine& engine);
// The part of TRACK from piece FROM on, with the road settings in force there (width, bank,
// barriers, the pilot's speed), laid from the start.
tracks::Track trackFrom(const tracks::Track& track, int from);

}  // namespace editor
