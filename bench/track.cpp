// Loading a track of 2,000 pieces headless: the file read and checked (tracks::parseTrack),
// the level built from it by the stunt level generator into a scene, placed as the game places
// a level and its first frame run, as the game does when a player's track starts. The goal is
// well under a second. The track is a serpentine of rows of 40 m straights with a coin word
// after each, turned at the ends by hairpins: 11 rows, some 38 km of road, inside the world's
// bounds.
#include <benchmark/benchmark.h>

#include <string>

#include "content/tk/StuntLevels.h"
#include "content/tracks/TrackFile.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"

namespace {

std::string serpentine(int pieces) {
    std::string s = "stuntdrive-track 1\nname Serpentine\nstate draft\n";
    int n = 0, row = 0;
    while (n < pieces) {
        for (int i = 0; i < 87 && n < pieces; ++i, n += 2) s += "S40\nC1\n";
        if (n++ < pieces) s += row++ % 2 ? "L180/100\n" : "R180/100\n";
    }
    return s + "end\n";
}

void BM_LoadTrack(benchmark::State& state) {
    sd::log::setStderrLevel(sd::LogLevel::Error);
    const int pieces = static_cast<int>(state.range(0));
    const std::string text = serpentine(pieces);
    sd::Engine engine;
    engine.registerScene("Empty", [](sd::Scene& s) { s.create("Nothing"); });
    size_t objects = 0;
    engine.registerScene("Track", [&](sd::Scene& s) {
        const tracks::ParseResult r = tracks::parseTrack(text);
        if (!r.track) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        sd::GameObject& level =
            content::buildStuntLevel(s, 0, tracks::recipeOf(*r.track), false, {});
        s.engine().instantiate(level);
        objects = level.children().size();
    });
    for (auto _ : state) {
        state.PauseTiming();
        engine.loadScene("Empty");
        engine.frame();
        state.ResumeTiming();
        engine.loadScene("Track");
        engine.frame();
    }
    state.counters["level parts"] = static_cast<double>(objects);
    state.SetLabel("parse, build, place and first frame");
}

}  // namespace

BENCHMARK(BM_LoadTrack)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
