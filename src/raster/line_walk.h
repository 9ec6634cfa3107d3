// The walk shared by the depth-tested lines (Gouraud and textured): whole-line rejection, the
// five cases in their order, which end is drawn, and the pixel positions of each case.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "math/fixed_point.h"
#include "raster/divide.h"
#include "raster/raster_target.h"

enum class LineCase : uint8_t { Vertical, Horizontal, Diagonal, Steep, Shallow };

// A line ready to walk: from P (drawn) toward Q (never drawn) in n steps.
template <class End>
struct LinePlan {
    End p, q;
    LineCase kind;
    int32_t n;
};

// ---------------------------------------------------------------------------------------------
// False when nothing is drawn: an end outside the view (there is no clipping, so a line is
// drawn whole or not at all and every pixel it visits lies in the view), or equal ends.
// Vertical and steep lines start at the upper end, the others at the left end; each end keeps
// its own attributes. End needs int16_t x and y.
// ---------------------------------------------------------------------------------------------
template <class End>
bool PlanLine(const End& a, const End& b, uint16_t width, uint16_t height, LinePlan<End>& plan)
{
    const int32_t lastColumn = int32_t(width) - 1, lastRow = int32_t(height) - 1;
    if (a.x < 0 || a.y < 0 || b.x < 0 || b.y < 0 || a.x > lastColumn || b.x > lastColumn || a.y > lastRow ||
        b.y > lastRow)
        return false;
    const int32_t adx = std::abs(a.x - b.x), ady = std::abs(a.y - b.y);
    LineCase kind;
    if (a.x == b.x)
        kind = LineCase::Vertical;
    else if (a.y == b.y)
        kind = LineCase::Horizontal;
    else
        kind = adx == ady ? LineCase::Diagonal : adx < ady ? LineCase::Steep : LineCase::Shallow;
    const bool byRow = kind == LineCase::Vertical || kind == LineCase::Steep;
    const bool swap = byRow ? a.y > b.y : a.x > b.x;
    plan.p = swap ? b : a;
    plan.q = swap ? a : b;
    plan.kind = kind;
    plan.n = byRow ? plan.q.y - plan.p.y : plan.q.x - plan.p.x;
    return plan.n != 0;
}

// Per-step slope of a 16-bit quantity over n steps in 24.8: ((end - start) * 256) / n, the
// difference taken in 16 bits, the division truncating.
inline int32_t LineSlope(int32_t end, int32_t start, int32_t n)
{
    return TruncatingDivide(Difference16(end, start) * 256, n);
}

// ---------------------------------------------------------------------------------------------
// Calls pixel(index, inBand) for the n visited pixels in order, index = row * width + column and
// inBand whether the row lies in the target's band (the pixel then steps its values without
// drawing). The vertical, horizontal and diagonal cases advance the index by a constant; the
// steep and shallow cases carry the minor coordinate in 24.8 (from P's coordinate, adding the
// truncated slope after each step) and take its floor.
// ---------------------------------------------------------------------------------------------
template <class End, class Pixel>
inline void WalkLine(const LinePlan<End>& plan, const RasterTarget& target, Pixel&& pixel)
{
    const End& p = plan.p;
    const End& q = plan.q;
    const int32_t pitch = target.width;
    int32_t at = int32_t(p.y) * pitch + p.x;
    switch (plan.kind) {
    case LineCase::Vertical:
        for (int32_t k = 0; k < plan.n; ++k, at += pitch)
            pixel(at, target.InBand(p.y + k));
        break;
    case LineCase::Horizontal: {
        const bool inBand = target.InBand(p.y);
        for (int32_t k = 0; k < plan.n; ++k, ++at)
            pixel(at, inBand);
        break;
    }
    case LineCase::Diagonal: {
        const int32_t down = q.y > p.y ? 1 : -1;
        const int32_t step = down * pitch + 1;
        for (int32_t k = 0; k < plan.n; ++k, at += step)
            pixel(at, target.InBand(p.y + down * k));
        break;
    }
    case LineCase::Steep: {
        const int32_t dx = LineSlope(q.x, p.x, plan.n);
        int32_t x = int32_t(p.x) * 256;
        for (int32_t row = p.y; row < q.y; ++row, x += dx)
            pixel(row * pitch + (x >> 8), target.InBand(row));
        break;
    }
    case LineCase::Shallow: {
        const int32_t dy = LineSlope(q.y, p.y, plan.n);
        int32_t y = int32_t(p.y) * 256;
        for (int32_t column = p.x; column < q.x; ++column, y += dy)
            pixel((y >> 8) * pitch + column, target.InBand(y >> 8));
        break;
    }
    }
}
