// Replays of the real stunt world: a run of stunt level 1 (the intro, the autopilot to the
// finish, then the complete panel until a minute has passed) is recorded once, then played
// back headless from its file. Reported: playback as game time over the thread's CPU time
// (goal: 1,000x real time or better, the scene load counted) and the size of the minute's
// file (goal: under 64 KB).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "bench/ThreadClock.h"
#include "app/Replays.h"
#include "content/Content.h"
#include "platform/car/CarComponents.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

using bench::threadSeconds;

const std::string& recording() {
    static const std::string file = [] {
        std::string path =
            (std::filesystem::temp_directory_path() / "bench-stunt-replay.sdr").string();
        sd::Engine engine;
        engine.setPrefs(sd::PreferenceStore::inMemory());
        content::registerScenes(engine);
        engine.prefs().setInt("modes", 1);
        engine.prefs().setInt("stuntLevels", 0);
        engine.loadScene("TK_Gameplay");
        if (app::startRecording(engine, path, 0)) return std::string();
        engine.runSeconds(6.0);
        if (sd::CarController* car = sd::CarController::current()) {
            auto& pilot = car->gameObject().addComponent<sd::WaypointAutopilot>();
            pilot.follow(sd::WaypointRoute::declaredRoute(engine)->points(), false);
        }
        engine.runSeconds(54.0);
        app::RecordingSaved saved = app::stopRecording(engine);
        std::printf("a 60 s stunt level run recorded: %zu bytes (goal < 65536)\n", saved.bytes);
        return saved.error.empty() ? path : std::string();
    }();
    return file;
}

void BM_StuntReplayPlayback(benchmark::State& state) {
    const std::string& file = recording();
    double wall = 0, game = 0;
    for (auto _ : state) {
        sd::Engine engine;
        engine.setPrefs(sd::PreferenceStore::inMemory());
        content::registerScenes(engine);
        const double t0 = threadSeconds();
        app::PlaybackEnd end = app::playReplay(engine, file);
        wall += threadSeconds() - t0;
        game += engine.time().time;
        if (!end.error.empty() || !end.reachedEnd) state.SkipWithError("the playback failed");
    }
    const double times = wall > 0 ? game / wall : 0;
    state.counters["x_real_time"] = times;
    std::printf("stunt level 1 replay played back: %.0f x real time (goal >= 1000)\n", times);
}
BENCHMARK(BM_StuntReplayPlayback)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
