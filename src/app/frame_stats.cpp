/*
 * Keeps recent main-loop passes in a fixed ring, where first is the oldest entry and At maps an
 * age-ordered index to its slot, and derives both averages from it on request.
 */
#include "app/frame_stats.h"

FrameStatsState FrameStats;

namespace {
constexpr double WindowMs = 1000.0;

int At(int i) { return (FrameStats.first + i) % FrameStatsState::Capacity; }
} // namespace

void ResetFrameStats()
{
    FrameStats.first = FrameStats.count = 0;
}

void RecordFramePass(double passStart, double renderMs)
{
    FrameStatsState& s = FrameStats;
    // A full ring gives up its oldest pass, whose slot the new one then takes.
    if (s.count == FrameStatsState::Capacity) {
        s.first = At(1);
        --s.count;
    }
    const int slot = At(s.count);
    s.passStart[slot] = passStart;
    s.renderMs[slot] = renderMs;
    ++s.count;
    // The newest pass is kept, however long the gap before it.
    while (s.count > 1 && passStart - s.passStart[s.first] > WindowMs) {
        s.first = At(1);
        --s.count;
    }
}

bool MeanRenderMilliseconds(double& ms)
{
    if (FrameStats.count == 0)
        return false;
    double sum = 0;
    for (int i = 0; i < FrameStats.count; ++i)
        sum += FrameStats.renderMs[At(i)];
    ms = sum / FrameStats.count;
    return true;
}

bool FramesPerSecond(double& fps)
{
    const FrameStatsState& s = FrameStats;
    if (s.count < 2)
        return false;
    const double span = s.passStart[At(s.count - 1)] - s.passStart[s.first];
    if (span <= 0)
        return false;
    // Starts bound intervals: 61 passes spanning 1000 ms make 60 per second.
    fps = (s.count - 1) * 1000.0 / span;
    return true;
}
