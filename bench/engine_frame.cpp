// One frame over a scene of 10,000 objects, each with one idle component. Target: under 333 us.

#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"

namespace {

// Does nothing in its frame steps; what a frame costs with it is the engine's own overhead.
class Idle : public engine::Component {
public:
    void update() override {}
    void lateUpdate() override {}
};

void buildScene(engine::Runtime& rt, int objects) {
    // A realistic shape: 100 groups of 100 objects rather than one flat list.
    engine::Runtime::BuildScope scope(rt);
    for (int g = 0; g < objects / 100; ++g) {
        engine::GameObject& group = rt.createObject("Group" + std::to_string(g));
        for (int i = 0; i < 100; ++i) group.createChild("Object" + std::to_string(i)).addComponent<Idle>();
    }
}

void BM_EngineFrame(benchmark::State& state) {
    engine::Runtime rt;
    buildScene(rt, static_cast<int>(state.range(0)));
    rt.step();  // the first frame runs every start()
    for (auto _ : state) rt.step();
    state.counters["objects"] = static_cast<double>(rt.objectCount());
}
BENCHMARK(BM_EngineFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
