// One step of a profile drag: the editor redrawn, the object regenerated and prepared (the
// work of every pointer move; target: well under 2 ms on one core).
#include <benchmark/benchmark.h>

#include "objects/generated_objects.h"
#include "objects/profile.h"

namespace {

template <bool (*Generate)(const SegmentParamSet&)>
void BM_DragStep(benchmark::State& state)
{
    RandomizeControlPoints(0x1357);
    SegmentParamSet params = {{12, 40, 0}, {200, 7, 0}};
    int16_t x = 0;
    for (auto _ : state) {
        Profile.ControlPoints[2].x = int16_t(100 + (x++ & 63)); // a handle that moves each step
        RedrawEditor();
        Generate(params);
        benchmark::DoNotOptimize(Object.VertexNormals[0]);
    }
    state.counters["faces"] = Object.FaceCount;
    FreeObjectArrays();
}
BENCHMARK_TEMPLATE(BM_DragStep, GenerateRsObject)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_DragStep, GeneratePipeObject)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_DragStep, GenerateRspObject)->Unit(benchmark::kMicrosecond);

void BM_RedrawEditor(benchmark::State& state)
{
    RandomizeControlPoints(0x1357);
    for (auto _ : state) {
        RedrawEditor();
        benchmark::DoNotOptimize(Profile.EditorImage[0]);
    }
}
BENCHMARK(BM_RedrawEditor)->Unit(benchmark::kMicrosecond);

} // namespace
