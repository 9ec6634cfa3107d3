// The view drawn in horizontal bands by several threads. Every band is drawn with every face in
// face order, each triangle and line walked from its own first row and clipped to the band, so
// each pixel gets exactly the values of a frame drawn by one thread.
#pragma once
#include "raster/raster_target.h"

constexpr int MaxFrameThreads = 64;

// n threads draw each frame from now on (1 to MaxFrameThreads; 1, the default, draws on the
// calling thread alone). The n - 1 helpers start here and wait between frames; false if a
// thread could not be started (then one thread draws).
bool SetFrameThreads(int n);
int FrameThreads();

// Calls draw(context, band, k) once for each band k of the target's rows (0 .. FrameThreads() -
// 1), the bands at the same time when there are helpers, and returns when every band is drawn.
using BandDraw = void (*)(void* context, const RasterTarget& band, int k);
void DrawBands(const RasterTarget& target, BandDraw draw, void* context);
