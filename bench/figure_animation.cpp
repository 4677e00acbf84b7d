// 500 walking and running figures (the enemies of a crowded level) animated for one frame, with
// the share of a 60 Hz frame it takes printed beside it (frameShare, 0.02 = 2 %). Target: under
// 2 % of the frame, leaving most of the enemies' 10 % to physics and navigation.

#include <benchmark/benchmark.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Runtime.h"
#include "scenes/figures/CatalogueLooks.h"
#include "scenes/figures/FigureBuilder.h"

namespace {

void BM_FigureAnimation(benchmark::State& state) {
    engine::Runtime rt;
    const int figures = static_cast<int>(state.range(0));
    {
        engine::Runtime::BuildScope scope(rt);
        for (int i = 0; i < figures; ++i) {
            engine::GameObject& root = rt.createObject("Enemy");
            root.transform.position = {static_cast<float>(i % 25) * 2, 0, static_cast<float>(i / 25) * 2};
            engine::Animator& a = forgeon::scenes::buildFigure(root, forgeon::scenes::enemyLook(std::to_string(i % 6)));
            a.play(i % 3 ? "Walk_2_Anim" : "run_Anim");
        }
    }
    rt.step();
    auto& animation = engine::AnimationSystem::of(rt);
    for (auto _ : state) {
        animation.evaluate(1.0 / 60.0);
        benchmark::ClobberMemory();
    }
    state.counters["figures"] = figures;
    // Share of one 60 Hz frame per evaluation (mean time / 16.67 ms).
    state.counters["frameShare"] =
        benchmark::Counter(1.0 / 60.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FigureAnimation)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
