#include "raster/line2d.h"

DrawState2D Draw2D;

// ---------------------------------------------------------------------------------------
// DrawHorizontalRun: columns min(xa, xb) .. max(xa, xb) - 1 of row y; the larger column is
// left out unless both are equal, which still writes one pixel.
// ---------------------------------------------------------------------------------------
void DrawHorizontalRun(int32_t xa, int32_t y, int32_t xb)
{
    const int32_t lo = xa < xb ? xa : xb;
    const int32_t hi = xa < xb ? xb : xa;
    int32_t count = hi - lo;
    if (count == 0)
        count = 1;
    uint32_t* p = Draw2D.DrawTarget + static_cast<intptr_t>(y) * Draw2D.DrawPitch + lo;
    for (int32_t n = 0; n < count; ++n)
        p[n] = Draw2D.DrawColour;
}

// ---------------------------------------------------------------------------------------
// DrawLine: one run per row from the upper end A to the lower end B, x stepped in 16.16.
// The slope spreads xb - xa over rows = yb - ya + 1 (not rows - 1), and x starts at
// xa + 0x7fff/65536, just under half a pixel right of xa; each row runs from the integer
// x at its start to the integer x at the start of the next row. Signed 16.16 values are
// floored by the arithmetic shift, never truncated towards zero.
// ---------------------------------------------------------------------------------------
void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (y0 == y1) {
        DrawHorizontalRun(x0, y0, x1);
        return;
    }
    const bool firstIsUpper = y0 < y1;
    const int32_t xa = firstIsUpper ? x0 : x1, ya = firstIsUpper ? y0 : y1;
    const int32_t xb = firstIsUpper ? x1 : x0, yb = firstIsUpper ? y1 : y0;
    const int32_t rows = yb - ya + 1;
    const int32_t slope = ((xb - xa) * 65536) / rows; // the one division; truncates to 0
    int32_t fx = xa * 65536 + 0x7fff;
    for (int32_t y = ya; y <= yb; ++y) {
        const int32_t nx = fx + slope;
        DrawHorizontalRun(fx >> 16, y, nx >> 16);
        fx = nx;
    }
}

// Bottom, right, top, left: with the runs leaving out their larger column, these four
// lines still cover every pixel of the outline, corners included.
void DrawRect(int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    DrawLine(right, bottom, left, bottom);
    DrawLine(right, bottom, right, top);
    DrawLine(right, top, left, top);
    DrawLine(left, bottom, left, top);
}
