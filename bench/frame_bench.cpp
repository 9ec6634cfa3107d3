// The frame's buffer passes on a 1520 x 980 view: one motion-blur pass (whole, and keeping
// where it leaves the picture lit) against one streaming pass over the frame buffer (a copy of
// it, read and written once), which bounds what the blur may add to a frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "pipeline/motion_blur.h"
#include "pipeline/render_frame.h"
#include "pipeline/screen.h"

namespace {

struct BenchView {
    BenchView()
    {
        SetScreenGeometry(1920, 1080);
        AllocateScreenBuffers();
        for (size_t i = 0, n = size_t(Screen.ViewWidth) * Screen.ViewHeight; i < n; ++i)
            Screen.FrameBuffer[i] = uint32_t(i * 2654435761u);
    }
    ~BenchView() { FreeScreenBuffers(); }
    size_t Bytes() const { return size_t(Screen.ViewWidth) * Screen.ViewHeight * 4; }
};

void BM_MotionBlurPass(benchmark::State& state)
{
    BenchView view;
    for (auto _ : state) {
        MotionBlur(1);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(view.Bytes()));
}
BENCHMARK(BM_MotionBlurPass)->Unit(benchmark::kMicrosecond);

// The same pass over a picture lit everywhere, keeping where its output is lit: what the
// tracking of a frame's blur costs where it cannot skip anything.
void BM_MotionBlurPassKeepingTheLitPart(benchmark::State& state)
{
    BenchView view;
    const PixelRect whole{0, 0, int32_t(Screen.ViewWidth), int32_t(Screen.ViewHeight)};
    for (auto _ : state) {
        MotionBlurSteps steps = StartMotionBlur(Screen.FrameBuffer, Screen.ViewWidth, Screen.ViewHeight, whole);
        MotionBlurUpToRow(steps, Screen.ViewHeight);
        benchmark::DoNotOptimize(steps.lit);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(view.Bytes()));
}
BENCHMARK(BM_MotionBlurPassKeepingTheLitPart)->Unit(benchmark::kMicrosecond);

void BM_StreamingPass(benchmark::State& state)
{
    BenchView view;
    std::vector<uint32_t> copy(view.Bytes() / 4);
    for (auto _ : state) {
        std::memcpy(copy.data(), Screen.FrameBuffer, view.Bytes());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(view.Bytes()));
}
BENCHMARK(BM_StreamingPass)->Unit(benchmark::kMicrosecond);

} // namespace
