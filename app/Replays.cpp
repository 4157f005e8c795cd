#include "app/Replays.h"

#include <cmath>
#include <filesystem>
#include <map>

#include "BuildId.h"  // SD_BUILD_ID, made at build time
#include "app/Commands.h"
#include "app/Script.h"
#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Components.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/replay/Recorder.h"
#include "settings/QualityChoice.h"

namespace app {

namespace {

// Where the running recording goes.
struct RecordingTarget {
    explicit RecordingTarget(sd::Engine&) {}
    std::string path;
};

// The same start for a recording and its playback: nothing kept from earlier scenes, the
// clocks and time scale started over, the seed, and SCENE loaded afresh. The services the recorder
// and player read after are created first, so their frame hooks run after them.
void freshStart(sd::Engine& e, const std::string& scene, std::uint64_t seed) {
    std::vector<sd::GameObject*> survivors;
    for (auto& root : e.persistentScene().roots()) survivors.push_back(root.get());
    for (sd::GameObject* g : survivors) e.destroy(*g);
    if (!survivors.empty()) e.frame();
    e.time().timeScale = 1;
    settings::applyStoredQuality(e);
    e.service<sd::Input>().releaseAll();
    e.service<sd::PhysicsSystem>();
    e.service<sd::CarSystem>();
    e.random().seed(seed);
    e.restartClocks();
    e.loadScene(scene);
    // Seeded again once the scene is built: a run the game recorded by itself was seeded at
    // this point, after its scene's load.
    e.random().seed(seed);
}

std::string prefText(const sd::replay::PrefValue& p) {
    if (auto* i = std::get_if<int>(&p.value)) return sd::cat(*i);
    if (auto* f = std::get_if<float>(&p.value)) return sd::cat(*f);
    return sd::cat("\"", std::get<std::string>(p.value), "\"");
}

// The first key whose value FOUND does not hold as RECORDED did, and how; none when they agree.
std::optional<std::string> prefsDiffer(const std::vector<sd::replay::PrefValue>& recorded,
                                       const std::vector<sd::replay::PrefValue>& found) {
    auto byKey = [](const std::vector<sd::replay::PrefValue>& v) {
        std::map<std::string, const sd::replay::PrefValue*> m;
        for (const auto& p : v) m[p.key] = &p;
        return m;
    };
    const auto want = byKey(recorded), got = byKey(found);
    for (const auto& [key, p] : want) {
        auto it = got.find(key);
        if (it == got.end())
            return sd::cat(key, " is absent where the recording had ", prefText(*p));
        if (!(it->second->value == p->value))
            return sd::cat(key, " is ", prefText(*it->second), " where the recording had ",
                           prefText(*p));
    }
    for (const auto& [key, p] : got)
        if (!want.contains(key))
            return sd::cat(key, " is ", prefText(*p), ", absent in the recording");
    return std::nullopt;
}

}  // namespace

std::string replayBuild() { return SD_BUILD_ID; }

std::optional<std::string> startRecording(sd::Engine& engine, const std::string& path,
                                          std::uint64_t seed) {
    auto& recorder = engine.service<sd::replay::Recorder>();
    if (recorder.recording()) return "a recording is already running; end it with record stop";
    std::string scene = engine.activeSceneName();
    if (scene.empty() || engine.buildIndexOf(scene) < 0)
        return "no scene of the build list is loaded to record";
    sd::replay::Replay head;
    head.build = replayBuild();
    head.seed = seed;
    head.fps = engine.fps();
    head.scene = scene;
    head.prefs = sd::replay::snapshotPrefs(engine.prefs());
    freshStart(engine, scene, seed);
    engine.service<RecordingTarget>().path = path;
    // Created after the services it reads, so it sees each frame's input and each step's
    // controls once they are final.
    recorder.begin(std::move(head));
    return std::nullopt;
}

void noteAction(sd::Engine& engine, sd::replay::Event e) {
    if (auto* recorder = engine.findService<sd::replay::Recorder>();
        recorder && recorder->recording())
        recorder->note(std::move(e));
}

RecordingSaved stopRecording(sd::Engine& engine) {
    RecordingSaved saved;
    saved.path = engine.service<RecordingTarget>().path;
    sd::replay::Replay r = engine.service<sd::replay::Recorder>().finish();
    saved.frames = r.frames;
    saved.bytes = sd::replay::encode(r).size();
    sd::replay::writeFile(saved.path, r, saved.error);
    return saved;
}

PlaybackEnd beginPlayback(sd::Engine& engine, const std::string& path) {
    PlaybackEnd end;
    sd::replay::ReadResult read = sd::replay::readFile(path, replayBuild());
    if (!read.replay) {
        end.error = read.error;
        return end;
    }
    end.recorded = *read.replay;
    const auto& r = end.recorded;
    if (engine.buildIndexOf(r.scene) < 0) {
        end.error =
            sd::cat("replay \"", path, "\" refused: its scene ", r.scene, " is not in this build");
        return end;
    }
    sd::replay::restorePrefs(engine.prefs(), r.prefs);
    engine.setFps(r.fps);
    freshStart(engine, r.scene, r.seed);
    engine.setFixedPhase(r.fixedPhase);
    engine.service<sd::replay::Player>().begin(r);
    return end;
}

void endPlayback(sd::Engine& engine, PlaybackEnd& end, bool reachedEnd, long framesRun) {
    end.reachedEnd = reachedEnd;
    end.frames = static_cast<std::uint32_t>(framesRun);
    end.scene = engine.activeSceneName();
    if (auto pos = sd::replay::currentCarPosition()) {
        end.hasCar = true;
        end.position = {pos->x, pos->y, pos->z};
    }
    end.prefs = sd::replay::snapshotPrefs(engine.prefs());
}

PlaybackEnd playReplay(sd::Engine& engine, const std::string& path,
                       const std::function<void()>& afterFrame) {
    PlaybackEnd end = beginPlayback(engine, path);
    if (!end.error.empty()) return end;
    long before = engine.time().frameCount;
    bool reached = engine.service<sd::replay::Player>().runToEnd(afterFrame);
    endPlayback(engine, end, reached, engine.time().frameCount - before);
    return end;
}

std::optional<std::string> playbackMismatch(const PlaybackEnd& e) {
    const auto& r = e.recorded;
    if (!e.reachedEnd) return "the playback did not reach its last frame";
    // A playback in a fresh game is exact; one later in the same game can differ by a hair,
    // as the physics world keeps internal caches from the earlier run.
    float d = std::hypot(e.position[0] - r.endPosition[0], e.position[1] - r.endPosition[1],
                         e.position[2] - r.endPosition[2]);
    if (e.scene != r.endScene || e.hasCar != r.endHasCar || d > 0.01f)
        return sd::cat(describeEnd(e.scene, e.hasCar, e.position), ", ", d, " m away");
    if (r.endPrefs) {
        if (auto diff = prefsDiffer(*r.endPrefs, e.prefs))
            return "the saved game differs: " + *diff;
    }
    return std::nullopt;
}

Script replayScript(const std::string& path) {
    // Made line by line rather than parsed from text, so any path (one with a newline or a
    // quote in it) is the one argument of the replay line as given.
    auto command = [](std::string_view name) {
        for (const Command& c : allCommands())
            if (c.name == name) return &c;
        return static_cast<const Command*>(nullptr);
    };
    std::string quoted;
    for (char c : path) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    Script script;
    script.name = "--replay";
    script.lines.push_back(
        {1, sd::cat("replay \"", quoted, "\""), command("replay"), {{path, true}}});
    script.lines.push_back({2, "expect replay-result", command("expect replay-result"), {}});
    return script;
}

std::string describeEnd(const std::string& scene, bool hasCar, const std::array<float, 3>& pos) {
    if (!hasCar) return sd::cat("scene ", scene, ", no current car");
    return sd::cat("scene ", scene, ", car at (", pos[0], ", ", pos[1], ", ", pos[2], ")");
}

}  // namespace app
