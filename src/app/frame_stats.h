// Frame timing for the label strip: the mean RenderFrame time and the frame rate over the
// last second of main-loop passes.
#pragma once
#include <cstddef>

struct FrameStatsState {
    // A fixed ring of the latest passes, nothing allocated per frame. At more passes per second
    // than it holds (a headless run of a tiny object) the window is the latest Capacity passes.
    static constexpr int Capacity = 4096;
    double passStart[Capacity];
    double renderMs[Capacity];
    int first = 0, count = 0;
};

extern FrameStatsState FrameStats;

void ResetFrameStats();
// One pass of the main loop that started at passStart (milliseconds) and spent renderMs in
// RenderFrame. Passes that started more than a second before this one are dropped.
void RecordFramePass(double passStart, double renderMs);
// The mean RenderFrame time of the passes kept; false before the first pass.
bool MeanRenderMilliseconds(double& ms);
// Passes per second over the span of the passes kept; false while fewer than two are kept.
bool FramesPerSecond(double& fps);
