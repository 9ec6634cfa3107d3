// The two shading maps, rebuilt from the lights of start-up (and from random lights, which put
// the spots off-centre), and the bump map. Each must build well under a second on one core.
#include <benchmark/benchmark.h>

#include "shading/lights.h"
#include "shading/texture.h"

namespace {

void BM_BuildMap(benchmark::State& state, void (*build)(), const uint32_t* map)
{
    ResetLights();
    if (state.range(0) != 0)
        RandomizeLights(0x1234);
    NormalizeLights();
    for (auto _ : state) {
        build();
        benchmark::DoNotOptimize(map[MapTexels / 2]);
    }
    state.SetItemsProcessed(state.iterations() * MapTexels);
}
BENCHMARK_CAPTURE(BM_BuildMap, LightMap, BuildLightMap, Lighting.LightMap)
    ->Arg(0)->Arg(1)->ArgName("randomized")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildMap, EnvironmentMap, BuildEnvironmentMap, Lighting.EnvironmentMap)
    ->Arg(0)->Arg(1)->ArgName("randomized")->Unit(benchmark::kMillisecond);

// Both sources: random heights, and the mean of the stripe texture; four smoothing passes each.
void BM_BuildBumpMap(benchmark::State& state)
{
    MakeStripeTexture();
    for (auto _ : state) {
        BuildBumpMap(uint8_t(state.range(0)));
        benchmark::DoNotOptimize(Textures.BumpMap[MapTexels / 2]);
    }
    state.SetItemsProcessed(state.iterations() * MapTexels);
}
BENCHMARK(BM_BuildBumpMap)->Arg(BumpRandom)->Arg(BumpFromTexture)->ArgName("source")->Unit(benchmark::kMillisecond);

} // namespace
