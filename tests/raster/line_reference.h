// Scalar references of the depth-tested lines: every visited position and value in closed form
// (start + k * slope) from the rules. Only the tests use them.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "math/fixed_point.h"
#include "raster/depth_lines.h"
#include "span_reference.h"
#include "textured_reference.h"

namespace reference {

// Rejection, case, ordering and step count; calls visit(k, x, y) for k = 0 .. n - 1 with the
// ordered ends p (drawn) and q, and returns false when nothing is drawn.
template <class End, class Visit>
bool LineSteps(End a, End b, const RasterTarget& t, Visit&& visit)
{
    // A negative coordinate at either end rejects the whole line. Nothing is clipped, so the index
    // passed to visit needs no range test of its own.
    for (int32_t c : {int32_t(a.x), int32_t(a.y), int32_t(b.x), int32_t(b.y)})
        if (c < 0)
            return false;
    if (a.x > t.width - 1 || b.x > t.width - 1 || a.y > t.height - 1 || b.y > t.height - 1)
        return false;
    const int adx = std::abs(a.x - b.x), ady = std::abs(a.y - b.y);
    enum { Vertical, Horizontal, Diagonal, Steep, Shallow } kind;
    // The order of the tests matters: a single point also has adx == ady, but it is taken as
    // Vertical and ends at n == 0 below.
    kind = a.x == b.x ? Vertical : a.y == b.y ? Horizontal : adx == ady ? Diagonal : adx < ady ? Steep : Shallow;
    const bool byRow = kind == Vertical || kind == Steep;
    // Diagonal and Shallow lines are ordered by column, so their rows may still run upwards, with
    // a negative step.
    if (byRow ? a.y > b.y : a.x > b.x)
        std::swap(a, b);
    const int32_t n = byRow ? b.y - a.y : b.x - a.x;
    if (n == 0)
        return false;
    // The slopes are 24.8 and truncate toward zero, while the later >> 8 rounds down. From (0, 0)
    // to (4, 1), sy is 64 and all four pixels stay in row 0; from (0, 1) to (4, 0), sy is -64 and
    // only the first pixel is in row 1.
    const int32_t sx = (b.x - a.x) * 256 / n, sy = (b.y - a.y) * 256 / n;
    for (int32_t k = 0; k < n; ++k) {
        int32_t x = a.x, y = a.y;
        switch (kind) {
        case Vertical: y += k; break;
        case Horizontal: x += k; break;
        case Diagonal: x += k; y += b.y > a.y ? k : -k; break;
        case Steep: y += k; x = (a.x * 256 + k * sx) >> 8; break;
        case Shallow: x += k; y = (a.y * 256 + k * sy) >> 8; break;
        }
        visit(k, n, a, b, y * t.width + x);
    }
    return true;
}

// The slope is truncated before it is multiplied, so the error grows with k: from 0 to 10 in 3
// steps it is 2560 / 3 = 853, and k = 2 gives 1706.
inline int32_t LineValue(int32_t start, int32_t end, int32_t k, int32_t n)
{
    return WrapAdd(start * 256, WrapMul(k, Difference16(end, start) * 256 / n));
}

inline void GouraudLine(const GouraudLineEnd& a, const GouraudLineEnd& b, const RasterTarget& t)
{
    LineSteps(a, b, t, [&](int32_t k, int32_t n, const GouraudLineEnd& p, const GouraudLineEnd& q, int32_t at) {
        const int32_t z = LineValue(p.z, q.z, k, n);
        if (z >= t.depth[at])
            return;
        // Blue is the low byte, and byte 3 stays 0, unlike the spans, which set it to 0xff.
        t.frame[at] = uint32_t(Clamp255(LineValue(p.b, q.b, k, n) >> 8)) |
                      uint32_t(Clamp255(LineValue(p.g, q.g, k, n) >> 8)) << 8 |
                      uint32_t(Clamp255(LineValue(p.r, q.r, k, n) >> 8)) << 16;
        t.depth[at] = z;
    });
}

inline void TexturedLine(const TexturedLineEnd& a, const TexturedLineEnd& b, const uint32_t* map,
                         const RasterTarget& t)
{
    LineSteps(a, b, t, [&](int32_t k, int32_t n, const TexturedLineEnd& p, const TexturedLineEnd& q, int32_t at) {
        const int32_t z = LineValue(p.z, q.z, k, n);
        if (z >= t.depth[at])
            return;
        // The casts make map coordinates signed before interpolation: 40000 counts as -25536. The
        // texel is copied unlit.
        t.frame[at] = map[MapIndex(LineValue(int16_t(p.u), int16_t(q.u), k, n), LineValue(int16_t(p.v), int16_t(q.v), k, n))];
        t.depth[at] = z;
    });
}

} // namespace reference
