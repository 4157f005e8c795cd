#pragma once
// The player's runs, kept as replays in the data folder's replays/ without the player asking.
//
// Once configured (the game does so for normal play; scripts and playbacks record nothing of
// their own), every load of a gameplay scene starts a recording. A stunt level's run is timed
// from the moment its car is released after the intro to the finish (or the failure); its
// recording ends there and is kept as the level's last run ("stunt-01-last.sdrp") and, when it
// is the best so far, as its best run ("stunt-01-best.sdrp"). The best is the finished run of
// the shortest time; a finished run always beats an unfinished one, and between unfinished
// runs the one that lasted longer is kept. Other gameplay scenes keep their last run
// ("last-GamePlay.sdrp"), written when the scene is left.
//
// The folder is bounded (at most kMaxFiles files and kMaxBytes bytes: the oldest last runs go
// first, then the oldest best runs) and a recording that grows past kMaxRecording is dropped.
// A failed write is logged and changes nothing else: play and the saved game never notice.
// A best run the reader refuses (damaged, or crafted) is set aside as "stunt-01-best.sdrp.refused"
// with one warning and the level plays without a best run; set-aside files go first when the
// folder is pruned.
//
// In a stunt level with a best run, a ghost car (GhostCar) drives that run's recorded poses
// alongside the player, unless the preference "GhostCar" is 0; the level-complete panel's
// "BestRun" label says how the run compares with the best. A best run recorded by an earlier
// build counts as well (its poses and time are all the ghost and the panel need).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/core/Engine.h"
#include "platform/replay/Recorder.h"

class RunArchive : public sd::System {
  public:
    static constexpr std::size_t kMaxFiles = 80;
    static constexpr std::uintmax_t kMaxBytes = 32u << 20;
    static constexpr std::size_t kMaxRecording = 4u << 20;
    static constexpr const char* kSetAsideSuffix = ".refused";

    explicit RunArchive(sd::Engine& engine);

    // Records play from the next scene load on, keeping the files in FOLDER; BUILD names
    // this build in them.
    void configure(std::filesystem::path folder, std::string build);
    bool configured() const { return !folder_.empty(); }
    const std::filesystem::path& folder() const { return folder_; }
    // Ends the running recording and keeps it (the game is closing).
    void close();

    // The car's trigger handler: the car crossed the finish line (the run's clock stops).
    void finishReached();
    // The run controller's report: the stunt run was completed (true) or failed.
    void stuntRunEnded(bool finished);

    // The stunt level (0-based) being played and its best run as kept; null when there is none.
    const sd::replay::Replay* levelBest() const { return best_.get(); }
    // Fixed steps since the stunt run's clock started, with the fraction of the step the
    // frame is into; none before the car is released.
    std::optional<double> runClock() const;
    // What the last finished run's comparison with the best said (also on the panel).
    const std::string& comparison() const { return comparison_; }

    // File names in the folder.
    static std::string stuntFile(int level, bool best);
    // "STEM-best.sdrp" or "STEM-last.sdrp" (a record's replayStem).
    static std::string runFile(const std::string& stem, bool best);
    static std::string lastFile(const std::string& scene);
    // "New best! 1.42 s faster", "0.80 s slower than your best", ..., "New best!" when PREVIOUS
    // is null (no best run yet) or never finished.
    static std::string compare(const sd::replay::RunResult& run,
                               const sd::replay::RunResult* previous);
    // Whether A is a better run than B.
    static bool better(const sd::replay::RunResult& a, const sd::replay::RunResult& b);

    void sceneLoaded(sd::Scene& scene) override;
    void fixedStep(float dt) override;
    void inputPhase() override;
    // A run that ended in this frame is kept at its end, so its replay holds whole frames.
    void draw() override;

  private:
    void begin(const std::string& scene);
    void keepStuntRun();
    void keep(sd::replay::Replay r, const std::string& name);
    void prune(const std::string& justWritten);
    void watchRelease();
    void showGhost();
    void setAside(const std::filesystem::path& file, const std::string& why);

    sd::Engine& engine_;
    sd::replay::Recorder recorder_;
    std::filesystem::path folder_;
    std::string build_;
    bool recording_ = false;
    std::string scene_;
    bool stunt_ = false;       // the recording is a stunt level's run
    int level_ = -1;           // the stunt level, known once the car is released
    std::string stem_;         // the replay files' stem ("stunt-01", "track-KEY")
    bool sawKinematic_ = false;
    std::optional<std::uint32_t> released_;  // the step the run clock started
    std::uint32_t stepsSeen_ = 0;            // fixed steps since the scene loaded
    std::optional<std::uint32_t> finishedAt_;  // the step the car crossed the finish
    bool ended_ = false;     // the stunt run ended (its result is known)
    sd::replay::RunResult result_;
    std::unique_ptr<sd::replay::Replay> best_;
    std::string comparison_;
    std::set<std::string> refused_;  // best runs refused and not movable, warned about once
};
