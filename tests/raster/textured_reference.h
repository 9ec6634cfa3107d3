// Scalar references of the textured rasterizers, pixel by pixel from the rules with closed-form
// span values (start + k * slope) instead of stepped ones. Only the tests use them.
#pragma once
#include <algorithm>
#include <cstdint>
#include <utility>

#include "math/fixed_point.h"
#include "raster/gouraud_textured.h"
#include "span_reference.h"

namespace reference {

// ((v >> 8) * 512 + (u >> 8)) modulo 262144, the shifts arithmetic.
inline uint32_t MapIndex(int32_t u, int32_t v) { return (uint32_t(v >> 8) * 512u + uint32_t(u >> 8)) & 0x3ffff; }

// Per channel (texel byte * light) >> 8; byte 3 is 0xff.
inline uint32_t ModulateTexel(uint32_t texel, const int32_t light[3])
{
    uint32_t pixel = 0xff000000u;
    for (int c = 0; c < 3; ++c)
        pixel |= (((texel >> (8 * c)) & 0xff) * uint32_t(Clamp255(light[c])) >> 8) << (8 * c);
    return pixel;
}

inline void GouraudTexturedSpan(int16_t y, GouraudTexturedSpanEnd a, GouraudTexturedSpanEnd b,
                                const uint32_t* texture, const RasterTarget& t)
{
    if (y < 0 || y >= t.height || a.x == b.x)
        return;
    if (a.x > b.x)
        std::swap(a, b);
    int32_t left = a.x, right = b.x;
    if (right <= 0 || left >= t.width)
        return;
    const int32_t width = right - left;
    const int32_t qa[6] = {a.z, a.b, a.g, a.r, a.u, a.v}, qb[6] = {b.z, b.b, b.g, b.r, b.u, b.v};
    int32_t q0[6], dq[6];
    const int32_t n = left < 0 ? -left : 0;
    for (int i = 0; i < 6; ++i) {
        dq[i] = WrapSub(qb[i], qa[i]) / width;
        q0[i] = WrapAdd(qa[i], WrapMul(dq[i], n));
    }
    left += n;
    right = std::min<int32_t>(right, t.width);
    for (int32_t k = 0; k < right - left; ++k) {
        int32_t q[6];
        for (int i = 0; i < 6; ++i)
            q[i] = WrapAdd(q0[i], WrapMul(k, dq[i]));
        const int32_t at = y * t.width + left + k;
        if (q[0] >= t.depth[at])
            continue;
        const uint32_t u = uint32_t(q[4]), v = uint32_t(q[5]);
        const int32_t light[3] = {q[1] >> 8, q[2] >> 8, q[3] >> 8};
        t.frame[at] = ModulateTexel(texture[((v >> 8) * 512 + (u >> 8)) & 0x3ffff], light);
        t.depth[at] = q[0];
    }
}

inline void GouraudTexturedTriangle(PackedPoint p0, PackedPoint p1, PackedPoint p2, GouraudCorner c0,
                                    GouraudCorner c1, GouraudCorner c2, MapCoord t0, MapCoord t1, MapCoord t2,
                                    const uint32_t* texture, const RasterTarget& t)
{
    auto corner = [](PackedPoint p, GouraudCorner c, MapCoord m) {
        return Corner<6>{PackedY(p), {PackedX(p), c.z, c.b, c.g, c.r, MapCoordU(m), MapCoordV(m)}};
    };
    auto end = [](const std::array<int32_t, 7>& v) {
        return GouraudTexturedSpanEnd{int16_t(v[0] >> 8), v[1], v[2], v[3], v[4], v[5], v[6]};
    };
    Walk<6>({corner(p0, c0, t0), corner(p1, c1, t1), corner(p2, c2, t2)},
            [&](int16_t y, auto& l, auto& s, bool, auto&) { GouraudTexturedSpan(y, end(l), end(s), texture, t); });
}

} // namespace reference
