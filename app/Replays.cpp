#include "app/Replays.h"

#include <filesystem>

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

#ifndef SD_VERSION
#define SD_VERSION "dev"
#endif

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
}

std::vector<sd::replay::PrefValue> snapshot(const sd::PreferenceStore& prefs) {
    std::vector<sd::replay::PrefValue> out;
    for (const sd::PrefEntry& p : prefs.entries()) {
        switch (p.type) {
            case sd::PrefType::Int:
                out.push_back({p.key, p.i});
                break;
            case sd::PrefType::Float:
                out.push_back({p.key, p.f});
                break;
            case sd::PrefType::String:
                out.push_back({p.key, p.s});
                break;
            case sd::PrefType::None:
                break;
        }
    }
    return out;
}

void restore(sd::PreferenceStore& prefs, const std::vector<sd::replay::PrefValue>& values) {
    prefs.deleteAll();
    for (const auto& p : values) {
        if (auto* i = std::get_if<int>(&p.value))
            prefs.setInt(p.key, *i);
        else if (auto* f = std::get_if<float>(&p.value))
            prefs.setFloat(p.key, *f);
        else
            prefs.setString(p.key, std::get<std::string>(p.value));
    }
}

}  // namespace

std::string replayBuild() { return SD_VERSION; }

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
    head.prefs = snapshot(engine.prefs());
    freshStart(engine, scene, seed);
    engine.service<RecordingTarget>().path = path;
    // Created after the services it reads, so it sees each frame's input and each step's
    // controls once they are final.
    recorder.begin(std::move(head));
    return std::nullopt;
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

PlaybackEnd playReplay(sd::Engine& engine, const std::string& path,
                       const std::function<void()>& afterFrame) {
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
    restore(engine.prefs(), r.prefs);
    engine.setFps(r.fps);
    freshStart(engine, r.scene, r.seed);
    auto& player = engine.service<sd::replay::Player>();
    long before = engine.time().frameCount;
    player.begin(r);
    end.reachedEnd = player.runToEnd(afterFrame);
    end.frames = static_cast<std::uint32_t>(engine.time().frameCount - before);
    end.scene = engine.activeSceneName();
    if (auto pos = sd::replay::currentCarPosition()) {
        end.hasCar = true;
        end.position = {pos->x, pos->y, pos->z};
    }
    return end;
}

Script replayScript(const std::string& path) {
    std::string quoted;
    for (char c : path) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    ParseResult parsed = parseScript(sd::cat("replay \"", quoted, "\"\nexpect replay-result\n"),
                                     allCommands(), "--replay");
    return std::move(parsed.script);
}

std::string describeEnd(const std::string& scene, bool hasCar, const std::array<float, 3>& pos) {
    if (!hasCar) return sd::cat("scene ", scene, ", no current car");
    return sd::cat("scene ", scene, ", car at (", pos[0], ", ", pos[1], ", ", pos[2], ")");
}

}  // namespace app
