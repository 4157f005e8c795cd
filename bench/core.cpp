// The cost of the runtime's frame: idle behaviours, and the same frame with pending delayed
// calls and waiting sequences. Goal: a frame with 1,000 idle behaviours under 20 us.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"

namespace {

// A behaviour with a frame update that does nothing, the common case of a quiet scene.
class Idle : public sd::Behaviour {
    SD_COMPONENT(Idle, sd::Behaviour)
public:
    int ticks = 0;
    void update() override { benchmark::DoNotOptimize(ticks); }
    void Tick() { ++ticks; }
    static void describe(sd::Describe<Idle>& d) { d.op("Tick", &Idle::Tick); }
    sd::Sequence waitLong() { co_await sd::WaitSeconds{1e9f}; }
};
SD_REGISTER(Idle)

std::vector<Idle*> populate(sd::Engine& engine, int count) {
    sd::Scene& s = engine.emptyScene("Bench");
    std::vector<Idle*> out;
    for (int i = 0; i < count; ++i) out.push_back(&s.create("Idle").addComponent<Idle>());
    engine.frame();  // everything started
    return out;
}

void BM_FrameIdleBehaviours(benchmark::State& state) {
    sd::Engine engine;
    populate(engine, static_cast<int>(state.range(0)));
    for (auto _ : state) engine.frame();
    state.SetLabel("behaviours per frame");
}
BENCHMARK(BM_FrameIdleBehaviours)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithPendingCallsAndSequences(benchmark::State& state) {
    sd::Engine engine;
    auto idle = populate(engine, 1000);
    for (int i = 0; i < 100; ++i) {
        idle[i]->invoke("Tick", 1e9f);  // pending, never due
        idle[i + 100]->startSequence(idle[i + 100]->waitLong());
    }
    for (auto _ : state) engine.frame();
}
BENCHMARK(BM_FrameWithPendingCallsAndSequences)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
