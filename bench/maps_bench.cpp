// The two shading maps, rebuilt from the lights of start-up (and from random lights,
// which put the spots off-centre). Each must build well under a second on one core.
#include <benchmark/benchmark.h>

#include "shading/lights.h"

namespace {

void SetLights(bool randomized)
{
    ResetLights();
    if (randomized)
        RandomizeLights(0x1234);
    NormalizeLights();
}

void BM_BuildLightMap(benchmark::State& state)
{
    SetLights(state.range(0) != 0);
    for (auto _ : state) {
        BuildLightMap();
        benchmark::DoNotOptimize(Lighting.LightMap[MapTexels / 2]);
    }
    state.SetItemsProcessed(state.iterations() * MapTexels);
}
BENCHMARK(BM_BuildLightMap)->Arg(0)->Arg(1)->ArgName("randomized")->Unit(benchmark::kMillisecond);

void BM_BuildEnvironmentMap(benchmark::State& state)
{
    SetLights(state.range(0) != 0);
    for (auto _ : state) {
        BuildEnvironmentMap();
        benchmark::DoNotOptimize(Lighting.EnvironmentMap[MapTexels / 2]);
    }
    state.SetItemsProcessed(state.iterations() * MapTexels);
}
BENCHMARK(BM_BuildEnvironmentMap)->Arg(0)->Arg(1)->ArgName("randomized")->Unit(benchmark::kMillisecond);

} // namespace
