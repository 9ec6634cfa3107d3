// One-colour 2D lines and rectangle outlines without depth, into DrawTarget.
#pragma once
#include <cstdint>

struct DrawState2D {
    uint32_t* DrawTarget = nullptr; // first pixel, rows top first
    int32_t DrawPitch = 0;          // pixels per row
    uint32_t DrawColour = 0x0000ff00;
};

extern DrawState2D Draw2D;

// Neither clips: both ends must lie inside the target.
void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void DrawHorizontalRun(int32_t xa, int32_t y, int32_t xb);
// DrawLine cut to the columns 0 .. width - 1 and rows 0 .. height - 1 of the target: it writes
// exactly those pixels of that rectangle that DrawLine would write on a target large enough
// for the whole line, and nothing outside it. The ends may lie anywhere.
void DrawLineClipped(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width, int32_t height);
// Outline by four lines: bottom, right, top, left.
void DrawRect(int16_t left, int16_t top, int16_t right, int16_t bottom);
