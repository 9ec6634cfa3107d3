#include "raster/line2d.h"

#include <cstdint>

DrawState2D Draw2D;

namespace {

// Columns lo .. lo + count - 1 of row y, as DrawHorizontalRun forms them, cut to 0 .. width - 1.
void ClippedRun(int64_t xa, int64_t y, int64_t xb, int64_t width)
{
    int64_t lo = xa < xb ? xa : xb;
    const int64_t hi = xa < xb ? xb : xa;
    int64_t end = hi == lo ? lo + 1 : hi;
    lo = lo < 0 ? 0 : lo;
    end = end > width ? width : end;
    uint32_t* p = Draw2D.DrawTarget + y * Draw2D.DrawPitch;
    for (int64_t x = lo; x < end; ++x)
        p[x] = Draw2D.DrawColour;
}

} // namespace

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

// ---------------------------------------------------------------------------------------
// DrawLineClipped: the walk of DrawLine in 64 bits, so that ends far outside the target do
// not overflow (for ends that DrawLine takes, the values are the same). The rows above the
// target are skipped by starting x where the repeated additions would have brought it: the
// sum of whole 16.16 steps is exact, so the visible runs are unchanged.
// ---------------------------------------------------------------------------------------
void DrawLineClipped(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width, int32_t height)
{
    if (y0 == y1) {
        if (y0 >= 0 && y0 < height)
            ClippedRun(x0, y0, x1, width);
        return;
    }
    const bool firstIsUpper = y0 < y1;
    const int64_t xa = firstIsUpper ? x0 : x1, ya = firstIsUpper ? y0 : y1;
    const int64_t xb = firstIsUpper ? x1 : x0, yb = firstIsUpper ? y1 : y0;
    const int64_t rows = yb - ya + 1;
    const int64_t slope = ((xb - xa) * 65536) / rows;
    const int64_t first = ya < 0 ? 0 : ya;
    const int64_t last = yb < height ? yb : int64_t(height) - 1;
    int64_t fx = xa * 65536 + 0x7fff + slope * (first - ya);
    for (int64_t y = first; y <= last; ++y) {
        const int64_t nx = fx + slope;
        ClippedRun(fx >> 16, y, nx >> 16, width);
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
