/*
 * The program's own benchmark. Each drawing model that the build has runs a few warm-up frames
 * and then `frames` timed frames of the real main-loop work: the whole RenderFrame and the
 * rotation advance, from the same start angle for every model. Times are per frame; the line
 * gives the median, the minimum and the maximum:
 *
 *   bench model=<n> frames=<N> ms_per_frame=<median> min=<min> max=<max>
 */
#include "app/bench.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/panel.h"
#include "app/shell.h"
#include "objects/object_arrays.h"
#include "pipeline/screen.h"
#include "platform/platform.h"

namespace {
constexpr int WarmupFrames = 10;
} // namespace

int RunBench(int frames)
{
    std::vector<double> times(static_cast<size_t>(frames));
    std::vector<double> medians;
    const uint8_t savedModel = Panel.Buttons[BtnDrawModel].option;
    double totalMs = 0;
    int models = 0;
    for (uint8_t model = 0; model < DrawModelCount; ++model) {
        if (!DrawModelAvailable(model))
            continue;
        Panel.Buttons[BtnDrawModel].option = model;
        Render = RenderState();
        for (int i = 0; i < WarmupFrames; ++i) {
            RenderFrame(CurrentFrameSettings());
            AdvanceRotation();
        }
        Render = RenderState();
        for (int i = 0; i < frames; ++i) {
            const double start = PlatformNowMilliseconds();
            RenderFrame(CurrentFrameSettings());
            AdvanceRotation();
            times[size_t(i)] = PlatformNowMilliseconds() - start;
        }
        for (double t : times)
            totalMs += t;
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
        medians.push_back(median);
        ++models;
        std::printf("bench model=%u frames=%d ms_per_frame=%.3f min=%.3f max=%.3f\n", unsigned(model), frames, median,
                    sorted.front(), sorted.back());
        std::fflush(stdout);
    }
    Panel.Buttons[BtnDrawModel].option = savedModel;
    double sumMedians = 0;
    for (double m : medians)
        sumMedians += m;
    std::printf("bench summary models=%d frames=%d total_ms=%.3f mean_of_medians_ms=%.3f screen=%ux%u view=%ux%u "
                "vertices=%u faces=%u\n",
                models, frames * models, totalMs, models ? sumMedians / models : 0.0, unsigned(Screen.ScreenWidth),
                unsigned(Screen.ScreenHeight), unsigned(Screen.ViewWidth), unsigned(Screen.ViewHeight),
                unsigned(Object.VertexCount), unsigned(Object.FaceCount));
    return 0;
}
