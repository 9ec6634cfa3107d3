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
// Outline by four lines: bottom, right, top, left.
void DrawRect(int16_t left, int16_t top, int16_t right, int16_t bottom);
