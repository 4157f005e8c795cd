#include "play/RunArchive.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/input/Input.h"
#include "platform/physics/Components.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "play/Custom.h"
#include "play/GhostCar.h"

namespace fs = std::filesystem;

namespace {

// The scenes a player drives in.
bool gameplayScene(const std::string& name) {
    return name == "TK_Gameplay" || name == "GamePlay" || name == "EndlessMode" ||
           name == "Gameplay";
}

std::string seconds(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(s));
    return buf;
}

void hideGhosts(sd::Engine& engine) {
    for (GhostCar* g : engine.findObjectsOfType<GhostCar>(true)) engine.destroy(g->gameObject());
}

}  // namespace

RunArchive::RunArchive(sd::Engine& engine) : engine_(engine), recorder_(engine) {
    // Their frame hooks run before this one's, so each step's controls and each frame's keys
    // are final when they are recorded.
    engine.service<sd::Input>();
    engine.service<sd::PhysicsSystem>();
    engine.service<sd::CarSystem>();
}

void RunArchive::configure(fs::path folder, std::string build) {
    folder_ = std::move(folder);
    build_ = std::move(build);
}

std::string RunArchive::stuntFile(int level, bool best) {
    return runFile(tk::stuntRecordId(level).replayStem, best);
}

std::string RunArchive::runFile(const std::string& stem, bool best) {
    return stem + (best ? "-best.sdrp" : "-last.sdrp");
}

std::string RunArchive::lastFile(const std::string& scene) { return "last-" + scene + ".sdrp"; }

// Both step comparisons are strict, so a tie is not better and the stored best stays. An
// unfinished run whose clock never started beats nothing.
bool RunArchive::better(const sd::replay::RunResult& a, const sd::replay::RunResult& b) {
    if (a.finished != b.finished) return a.finished;
    if (a.finished) return a.steps < b.steps;
    return a.timed && (!b.timed || a.steps > b.steps);
}

std::string RunArchive::compare(const sd::replay::RunResult& run,
                                const sd::replay::RunResult* previous) {
    if (!run.finished) return "";
    // A first finish names no time of its own: the panel beside it shows the run's time as the
    // medals count it (from the car's release), which the recording's steps can miss by a frame.
    if (!previous || !previous->finished) return "New best!";
    const float d = previous->seconds() - run.seconds();
    if (run.steps < previous->steps) return "New best! " + seconds(d) + " s faster";
    if (run.steps == previous->steps) return "Same time as your best";
    return seconds(-d) + " s slower than your best";
}

void RunArchive::sceneLoaded(sd::Scene& scene) {
    if (!configured()) return;
    // This must come before begin(), which overwrites the scene, level and result state that the
    // old recording is still filed under.
    close();
    if (gameplayScene(scene.name())) begin(scene.name());
}

void RunArchive::begin(const std::string& scene) {
    scene_ = scene;
    stunt_ = scene == "TK_Gameplay" && engine_.prefs().getInt("modes") == 1;
    level_ = engine_.prefs().getInt("stuntLevels");
    stem_ = tk::stuntRecordId(level_).replayStem;
    sawKinematic_ = false;
    released_.reset();
    finishedAt_.reset();
    stepsSeen_ = 0;
    ended_ = false;
    best_.reset();
    comparison_.clear();

    sd::replay::Replay head;
    head.build = build_;
    // The run draws its random numbers from a seed the file keeps.
    head.seed = (std::uint64_t{engine_.random().nextU32()} << 32) | engine_.random().nextU32();
    engine_.random().seed(head.seed);
    head.fps = engine_.fps();
    head.scene = scene;
    head.prefs = sd::replay::snapshotPrefs(engine_.prefs());
    head.fixedPhase = engine_.fixedPhase();
    recorder_.begin(std::move(head));
    recording_ = true;
}

void RunArchive::close() {
    if (!recording_) return;
    if (stunt_) {
        // Has no effect if the run has already ended, so a completed result waiting to be written
        // is not turned into an unfinished one.
        stuntRunEnded(false);  // left before the end: kept as an unfinished run
        keepStuntRun();
    } else {
        keep(recorder_.finish(), lastFile(scene_));
        recording_ = false;
    }
}

void RunArchive::fixedStep(float dt) {
    if (!recording_) return;
    recorder_.fixedStep(dt);
    ++stepsSeen_;
    if (stunt_ && !ended_) watchRelease();
    if (recorder_.heldBytes() > kMaxRecording) {
        sd::logWarning(sd::cat("RunArchive: the run in ", scene_,
                               " is too long to keep; it is not recorded any further"));
        // The finished recording is discarded here, so nothing of this run reaches the folder.
        recorder_.finish();
        recording_ = false;
    }
}

void RunArchive::inputPhase() {
    if (recording_) recorder_.inputPhase();
}

void RunArchive::watchRelease() {
    // The car rests kinematic through the intro; the run starts when it is let go.
    Custom* run = Custom::instance.get();
    sd::Rigidbody* body = run ? run->corolla_car.get() : nullptr;
    if (!body || released_) return;
    if (body->isKinematic()) {
        sawKinematic_ = true;
        return;
    }
    if (!sawKinematic_) return;
    released_ = stepsSeen_ - 1;
    level_ = run->stuntLevels;
    stem_ = run->recordId().replayStem;
    fs::path file = folder_ / runFile(stem_, true);
    std::error_code ec;
    if (fs::exists(file, ec)) {
        // A best run of an earlier build still counts: the ghost drives its poses and the time
        // stands until a better run beats it (only playing it back needs the same build).
        sd::replay::ReadResult read = sd::replay::readFile(file.string(), "");
        if (read.replay)
            best_ = std::make_unique<sd::replay::Replay>(std::move(*read.replay));
        else
            setAside(file, read.error);
    }
    showGhost();
}

void RunArchive::setAside(const fs::path& file, const std::string& why) {
    // Moved out of the way, so the level plays without it (and a new best can be kept) and the
    // next start does not refuse it again; the file stays for whoever wants to look at it.
    fs::path aside = file;
    aside += kSetAsideSuffix;
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (!ec) {
        sd::logWarning(sd::cat("RunArchive: ", why, "; set aside as ", aside.filename().string(),
                               ", the level has no best run"));
    } else if (refused_.insert(file.string()).second) {
        sd::logWarning(sd::cat("RunArchive: ", why, "; the level has no best run"));
    }
}

void RunArchive::showGhost() {
    if (!best_ || best_->poses.empty() || engine_.prefs().getInt("GhostCar", 1) == 0) return;
    sd::CarController* car = sd::CarController::current();
    if (!car) return;
    GhostCar::create(engine_, car->gameObject());
}

// With released_ 199, a count of 230 and a frame halfway into a step, the clock reads 30 + 0.5 =
// 30.5. The clamp keeps the fraction within one step.
std::optional<double> RunArchive::runClock() const {
    if (!released_) return std::nullopt;
    const sd::Time& t = engine_.time();
    double into = t.fixedDeltaTime > 0 ? (t.time - t.fixedTime) / t.fixedDeltaTime : 0;
    return static_cast<double>(stepsSeen_ - 1 - *released_) + std::clamp(into, 0.0, 1.0);
}

void RunArchive::finishReached() {
    // Only the first crossing after the release counts. Recording goes on until the run is
    // reported as ended.
    if (recording_ && stunt_ && !ended_ && released_ && !finishedAt_) finishedAt_ = stepsSeen_;
}

void RunArchive::stuntRunEnded(bool finished) {
    if (!recording_ || !stunt_ || ended_) return;
    ended_ = true;
    hideGhosts(engine_);
    if (Custom* run = Custom::instance.get()) {
        level_ = run->stuntLevels;
        stem_ = run->recordId().replayStem;
    }
    result_.timed = released_.has_value();
    result_.finished = finished && result_.timed;
    result_.startStep = released_.value_or(0);
    const std::uint32_t end = finished && finishedAt_ ? *finishedAt_ : stepsSeen_;
    result_.steps = released_ ? end - *released_ : 0;
    comparison_ = compare(result_, best_ ? &best_->run : nullptr);
    if (Custom* run = Custom::instance.get(); run && run->LevelCompleteDialogue) {
        if (sd::Transform* t = run->LevelCompleteDialogue->transform().find("BestRun"))
            if (auto* label = t->gameObject().getComponent<sd::Text>()) label->text = comparison_;
    }
}

void RunArchive::draw() {
    if (recording_ && stunt_ && ended_) keepStuntRun();
}

void RunArchive::keepStuntRun() {
    sd::replay::Replay r = recorder_.finish();
    recording_ = false;
    r.run = result_;
    if (level_ < 0) return;
    if (r.run.timed && (!best_ || better(r.run, best_->run))) {
        keep(r, runFile(stem_, true));
        best_ = std::make_unique<sd::replay::Replay>(r);
    }
    keep(std::move(r), runFile(stem_, false));
}

void RunArchive::keep(sd::replay::Replay r, const std::string& name) {
    if (!configured()) return;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        sd::logWarning(sd::cat("RunArchive: cannot make ", folder_.string(), ": ", ec.message(),
                               "; the run is not kept"));
        return;
    }
    std::string error;
    if (!sd::replay::writeFile((folder_ / name).string(), r, error)) {
        sd::logWarning(sd::cat("RunArchive: ", error, "; the run is not kept"));
        return;
    }
    // Reached only after a successful write, so a failed one costs no older file.
    prune(name);
}

void RunArchive::prune(const std::string& justWritten) {
    struct Entry {
        fs::path path;
        int rank;  // the order of going: 0 set aside, 1 a last run, 2 a best run
        fs::file_time_type time;
        std::uintmax_t size;
    };
    std::vector<Entry> files;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec)) {
        std::error_code fe;
        if (!e.is_regular_file(fe)) continue;
        const std::string name = e.path().filename().string();
        if (sd::replay::isTemporaryName(name)) {
            fs::remove(e.path(), fe);  // a write cut short
            continue;
        }
        const bool setAside = name.ends_with(std::string(".sdrp") + kSetAsideSuffix);
        if ((!name.ends_with(".sdrp") && !setAside) || name == justWritten) continue;
        files.push_back({e.path(),
                         setAside                                   ? 0
                         : name.find("-best.") != std::string::npos ? 2
                                                                    : 1,
                         e.last_write_time(fe), e.file_size(fe)});
    }
    if (ec) return;
    std::uintmax_t total = 0;
    {
        std::error_code fe;
        total = fs::file_size(folder_ / justWritten, fe);
        if (fe) total = 0;
    }
    for (const Entry& e : files) total += e.size;
    // Set-aside files first, then last runs, then best runs, the oldest first.
    std::sort(files.begin(), files.end(), [](const Entry& a, const Entry& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.time < b.time;
    });
    std::size_t count = files.size() + 1;
    for (const Entry& e : files) {
        if (count <= kMaxFiles && total <= kMaxBytes) break;
        std::error_code fe;
        if (fs::remove(e.path, fe)) {
            --count;
            total -= e.size;
        }
    }
}
