// Loading and tearing down whole scenes of 100 to 90,000 objects: a third carry a static box
// collider, a third a behaviour, and objects come as roots with a few children, the way level
// content is built. One moving body for every 400 objects rests on the pieces, like traffic on
// a road, so the broadphase holds pairs when the scene goes. Goal: teardown linear in the number
// of objects, within 1.5x the load.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "platform/core/Engine.h"
#include "platform/physics/Components.h"

namespace {

class Marker : public sd::Behaviour {
    SD_COMPONENT(Marker, sd::Behaviour)
  public:
    int hits = 0;
    static void describe(sd::Describe<Marker>& d) { d.field("hits", &Marker::hits); }
};
SD_REGISTER(Marker)

// N objects: roots with three children each; every third object has a box collider, every
// third a behaviour. Colliders are spread on a grid so the broadphase sees real positions.
void build(sd::Scene& s, int n) {
    int made = 0;
    for (int root = 0; made < n; ++root) {
        sd::GameObject& r = s.create("Piece " + std::to_string(root));
        r.transform().setPosition(
            {static_cast<float>(root % 100) * 6.0f, 0, static_cast<float>(root / 100) * 6.0f});
        std::array<sd::GameObject*, 4> group{&r, nullptr, nullptr, nullptr};
        ++made;
        for (int c = 1; c < 4 && made < n; ++c, ++made) {
            group[c] = &s.create("Part", &r);
            group[c]->transform().setLocalPosition({static_cast<float>(c), 0.5f, 0});
        }
        for (sd::GameObject* g : group) {
            if (!g) continue;
            const int k = (made + static_cast<int>(g->childCount())) % 3;
            if (k == 0) g->addComponent<sd::BoxCollider>();
            if (k == 1) g->addComponent<Marker>();
        }
    }
    // Bodies lying across the pieces of a grid cell (their bottom sinks into the parts' tops).
    for (int b = 0; b < n / 400; ++b) {
        const int root = (b * 37) % (n / 4 + 1);
        sd::GameObject& g = s.create("Mover");
        g.transform().setPosition(
            {static_cast<float>(root % 100) * 6.0f + 1.5f, 1.4f, static_cast<float>(root / 100) * 6.0f});
        g.transform().setLocalScale({4, 1, 1});
        g.addComponent<sd::BoxCollider>();
        g.addComponent<sd::Rigidbody>();
    }
}

// Runs frames until the bodies have met the pieces (three fixed steps).
void settle(sd::Engine& engine) { engine.runFrames(4); }

// "Level" holds N objects; "Empty" one, to load in between.
void registerScenes(sd::Engine& engine, int n) {
    engine.registerScene("Empty", [](sd::Scene& s) { s.create("Nothing"); });
    engine.registerScene("Level", [n](sd::Scene& s) { build(s, n); });
}

void BM_SceneLoad(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    sd::Engine engine;
    registerScenes(engine, n);
    for (auto _ : state) {
        state.PauseTiming();
        engine.loadScene("Empty");
        engine.frame();
        state.ResumeTiming();
        engine.loadScene("Level");
        engine.frame();  // the load applies at the end of the frame
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetLabel("build, awake and register N objects");
}

void BM_SceneTeardown(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    sd::Engine engine;
    registerScenes(engine, n);
    for (auto _ : state) {
        state.PauseTiming();
        engine.loadScene("Level");
        settle(engine);
        state.ResumeTiming();
        engine.loadScene("Empty");
        engine.frame();  // tears the level down, builds a one-object scene
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetLabel("disable, destroy and unregister N objects");
}

void BM_DestroyManyInOneFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    sd::Engine engine;
    sd::Scene& s = engine.emptyScene("Bench");
    for (auto _ : state) {
        state.PauseTiming();
        build(s, n);
        settle(engine);
        std::vector<sd::GameObject*> roots;
        for (sd::GameObject* g : engine.loadedRoots()) roots.push_back(g);
        state.ResumeTiming();
        for (sd::GameObject* g : roots) engine.destroy(*g);
        engine.frame();  // applies the destruction at its end
        engine.frame();  // its step lets the broadphase drop the pieces' leaves
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetLabel("destroy() on every root; the frame that applies it and the next");
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int n : {100, 1000, 10000, 30000, 90000}) b->Arg(n);
    b->Unit(benchmark::kMillisecond)->Iterations(5);
}

BENCHMARK(BM_SceneLoad)->Apply(sizes);
BENCHMARK(BM_SceneTeardown)->Apply(sizes);
BENCHMARK(BM_DestroyManyInOneFrame)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
