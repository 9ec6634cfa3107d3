/*
 * The program's own benchmark. Each chosen drawing model runs a few warm-up frames and then
 * `frames` timed frames of the main loop's drawing, from the same start angles for every
 * model; only RenderFrame is timed, so the figures are the rasterizers' cost and not the
 * present. One line per model, then a summary:
 *
 *   bench model=<n> frames=<N> ms_per_frame=<median> min=<min> max=<max>
 *   bench summary models=<m> frames=<total> total_ms=... mean_of_medians_ms=... screen=WxH view=WxH
 *         vertices=<v> faces=<f>
 *
 * With --blur every frame is drawn with motion blur on, and each model's frames start from a
 * black picture. With a CSV file the same figures go there too, one row per model, with what
 * makes runs on different machines and objects comparable (see bench_csv.cpp).
 */
#include "app/bench.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/bench_csv.h"
#include "app/panel.h"
#include "app/shell.h"
#include "objects/object_arrays.h"
#include "pipeline/drawn_regions.h"
#include "pipeline/screen.h"
#include "platform/platform.h"

namespace {
constexpr int WarmupFrames = 10;

FrameTimes Summarise(std::vector<double>& times, int frames)
{
    FrameTimes t;
    double sum = 0;
    for (int i = 0; i < frames; ++i)
        sum += times[size_t(i)];
    std::sort(times.begin(), times.begin() + frames);
    const size_t n = size_t(frames);
    t.median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    t.min = times.front();
    t.max = times[n - 1];
    t.mean = sum / frames;
    return t;
}

bool WriteCsv(const std::string& path, const std::vector<BenchRow>& rows, const BenchContext& context)
{
    const std::string text = BenchCsvText(rows, context);
    std::string error;
    if (PlatformWriteFileReplacing(path, text.data(), text.size(), error))
        return true;
    std::fprintf(stderr, "trivolta: cannot write %s: %s\n", path.c_str(), error.c_str());
    return false;
}
} // namespace

std::string TrimmedModelLabel(uint8_t model)
{
    std::string label(ModelLabels[model].text, ModelLabelLength);
    label.erase(label.find_last_not_of(' ') + 1);
    return label;
}

std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

FrameTimes TimeDrawModel(uint8_t model, int warmup, int frames, std::vector<double>& times)
{
    Panel.Buttons[BtnDrawModel].option = model;
    Render = RenderState();
    for (int i = 0; i < warmup; ++i) {
        RenderFrame(CurrentFrameSettings());
        AdvanceRotation();
    }
    Render = RenderState();
    for (int i = 0; i < frames; ++i) {
        const double start = PlatformNowMilliseconds();
        RenderFrame(CurrentFrameSettings());
        times[size_t(i)] = PlatformNowMilliseconds() - start;
        AdvanceRotation();
    }
    return Summarise(times, frames);
}

int RunBench(const BenchOptions& options)
{
    const BenchContext context = CurrentBenchContext(options.objectPath, WarmupFrames);
    std::vector<BenchRow> rows;
    // The file is written once before the first model, so that a path that cannot be written
    // fails at once, and again after every model, so that a cut-short run keeps its rows.
    if (!options.csvPath.empty() && !WriteCsv(options.csvPath, rows, context))
        return 1;

    std::vector<double> times(size_t(options.frames));
    const uint8_t savedModel = Panel.Buttons[BtnDrawModel].option;
    const uint8_t savedBlur = Panel.Buttons[BtnMotionBlur].option;
    if (options.blur)
        Panel.Buttons[BtnMotionBlur].option = 0;
    double totalMs = 0, sumMedians = 0;
    for (uint8_t model = 0; model < DrawModelCount; ++model) {
        if (options.models && (options.models >> model & 1) == 0)
            continue;
        if (options.blur) {
            // Each model's trail starts from a black picture, not from the model before.
            std::memset(Screen.FrameBuffer, 0, size_t(Screen.ViewWidth) * Screen.ViewHeight * 4);
            ForgetDrawnRegions();
        }
        const FrameTimes t = TimeDrawModel(model, WarmupFrames, options.frames, times);
        totalMs += t.mean * options.frames;
        sumMedians += t.median;
        rows.push_back({model, options.frames, t});
        std::printf("bench model=%u frames=%d ms_per_frame=%.3f min=%.3f max=%.3f\n", unsigned(model), options.frames,
                    t.median, t.min, t.max);
        std::fflush(stdout);
        if (!options.csvPath.empty() && !WriteCsv(options.csvPath, rows, context))
            return 1;
    }
    Panel.Buttons[BtnDrawModel].option = savedModel;
    Panel.Buttons[BtnMotionBlur].option = savedBlur;
    const int models = int(rows.size());
    std::printf("bench summary models=%d frames=%d total_ms=%.3f mean_of_medians_ms=%.3f screen=%ux%u view=%ux%u "
                "vertices=%u faces=%u\n",
                models, options.frames * models, totalMs, models ? sumMedians / models : 0.0,
                unsigned(Screen.ScreenWidth), unsigned(Screen.ScreenHeight), unsigned(Screen.ViewWidth),
                unsigned(Screen.ViewHeight), unsigned(Object.VertexCount), unsigned(Object.FaceCount));
    return 0;
}
