#pragma once
// Recording a run to a replay file and playing one back, shared by the scenario runner's
// commands and `stuntdrive --replay FILE`.
//
// A recording starts from a fresh load of the active scene with a known seed and the saved
// game as it is then (every preference is kept in the file); a playback restores those
// preferences, the seed and the frame rate, loads the scene afresh the same way and feeds the
// recorded inputs, so the deterministic game runs the same course.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "platform/replay/ReplayFile.h"

namespace sd {
class Engine;
}

namespace app {

// This build's name in replay files: the version and a fingerprint of the code, the build
// files, the compiler and the build type. A replay from another build is refused.
std::string replayBuild();

// Starts recording (the active scene is loaded afresh first); the reason when it cannot.
std::optional<std::string> startRecording(sd::Engine& engine, const std::string& path,
                                          std::uint64_t seed);

// A script's tap, press, toggle or slider, handled at once: kept in the running recording, if
// there is one, so its playback does the same at the same moment.
void noteAction(sd::Engine& engine, sd::replay::Event e);

struct RecordingSaved {
    std::string path;
    std::uint32_t frames = 0;
    std::size_t bytes = 0;
    std::string error;
};
// Stops the recording and writes its file.
RecordingSaved stopRecording(sd::Engine& engine);

struct PlaybackEnd {
    std::string error;  // the file was refused or the scene is unknown
    sd::replay::Replay recorded;
    bool reachedEnd = false;
    std::uint32_t frames = 0;
    std::string scene;
    bool hasCar = false;
    std::array<float, 3> position{};
    std::vector<sd::replay::PrefValue> prefs;  // the saved game at the end
};
// Plays the file back to its last frame.
// AFTERFRAME runs after each frame (tests trace the run with it).
PlaybackEnd playReplay(sd::Engine& engine, const std::string& path,
                       const std::function<void()>& afterFrame = {});

// The two halves of a playback, for a front end that runs the frames itself: beginPlayback
// reads the file and starts the run afresh (the error is set when it is refused), then the
// caller runs frames while the Player service's nextFrame() gives them, and endPlayback notes
// where the run ended.
PlaybackEnd beginPlayback(sd::Engine& engine, const std::string& path);
void endPlayback(sd::Engine& engine, PlaybackEnd& end, bool reachedEnd, long framesRun);

// Why the playback did not end where the recording did; none when it did: the same scene, the
// car within 1 cm, and (when the file keeps it) the same saved game -- so the same finish time,
// coins and progress.
std::optional<std::string> playbackMismatch(const PlaybackEnd& end);

// The script `--replay FILE` runs: the playback and the check of its end.
struct Script;
Script replayScript(const std::string& path);

std::string describeEnd(const std::string& scene, bool hasCar, const std::array<float, 3>& pos);

}  // namespace app
