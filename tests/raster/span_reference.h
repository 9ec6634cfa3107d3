// Scalar reference versions of the Gouraud, flat and float-depth rasterizers, written pixel by
// pixel from the rules (closed-form edge and span values instead of stepped ones). Only the
// tests use them: the four-pixel routines must give the same frame and depth buffers.
#pragma once
#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "math/fixed_point.h"
#include "raster/flat.h"
#include "raster/gouraud.h"

namespace reference {

// i * slope as the four-pixel loops form it for lane i: a single-precision product rounded to
// nearest (0x80000000 when it leaves the 32-bit range, as the conversion instruction gives).
inline int32_t LaneOffset(int32_t slope, int32_t i)
{
    return _mm_cvtss_si32(_mm_set_ss(float(slope) * float(i)));
}

// k * slope for the k-th pixel of a span of `count`: lanes of a group carry the product rounding,
// the count % 4 single pixels continue exactly from lane 0.
inline int32_t SpanOffset(int32_t slope, int32_t k, int32_t count)
{
    if (k < (count & ~3))
        return WrapAdd(WrapMul(k & ~3, slope), LaneOffset(slope, k & 3));
    return WrapMul(k, slope);
}

inline int32_t Clamp255(int32_t v) { return std::min(255, std::max(0, v)); }

inline void GouraudSpan(int16_t y, GouraudSpanEnd a, GouraudSpanEnd b, const RasterTarget& t)
{
    if (y < 0 || y >= t.height || a.x == b.x)
        return;
    if (a.x > b.x)
        std::swap(a, b);
    int32_t left = a.x, right = b.x;
    if (left >= t.width || right <= 0)
        return;
    const int32_t width = right - left;
    const int32_t dz = WrapSub(b.z, a.z) / width;
    const int32_t dc[3] = {WrapMul(WrapSub(b.b, a.b), 256) / width, WrapMul(WrapSub(b.g, a.g), 256) / width,
                           WrapMul(WrapSub(b.r, a.r), 256) / width};
    const int32_t ca[3] = {a.b, a.g, a.r};
    int32_t z0 = a.z, c0[3];
    const int32_t n = left < 0 ? -left : 0;
    z0 = WrapAdd(z0, WrapMul(dz, n));
    for (int i = 0; i < 3; ++i)
        c0[i] = WrapMul(WrapAdd(ca[i], WrapMul(dc[i], n) >> 8), 256);
    left += n;
    right = std::min<int32_t>(right, t.width);
    const int32_t count = right - left;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t at = y * t.width + left + k;
        const int32_t z = WrapAdd(z0, SpanOffset(dz, k, count));
        if (z >= t.depth[at])
            continue;
        uint32_t pixel = 0xff000000u;
        for (int i = 0; i < 3; ++i)
            pixel |= uint32_t(Clamp255(WrapAdd(c0[i], SpanOffset(dc[i], k, count)) >> 8)) << (8 * i);
        t.frame[at] = pixel;
        t.depth[at] = z;
    }
}

inline void FlatSpan(int16_t y, int16_t xa, int16_t xb, int32_t za, int32_t zb, uint32_t colour,
                     const RasterTarget& t)
{
    if (y < 0 || y > t.height - 1 || xa == xb)
        return;
    if (xa > xb) {
        std::swap(xa, xb);
        std::swap(za, zb);
    }
    int32_t left = xa, right = xb;
    if (left > t.width || right <= 0)
        return;
    const int32_t dz = WrapSub(zb, za) / (right - left);
    if (left < 0) {
        za = WrapAdd(za, WrapMul(dz, -left));
        left = 0;
    }
    right = std::min<int32_t>(right, t.width);
    for (int32_t k = 0; k < right - left; ++k) {
        const int32_t at = y * t.width + left + k;
        const int32_t z = WrapAdd(za, WrapMul(k, dz));
        if (z < t.depth[at]) {
            t.frame[at] = colour | 0xff000000u;
            t.depth[at] = z;
        }
    }
}

inline void FlatSpanFloat(int16_t y, int16_t xa, int16_t xb, float za, float zb, uint32_t colour,
                          const RasterTarget& t)
{
    if (y < 0 || y >= t.height || xa == xb)
        return;
    if (xa > xb) {
        std::swap(xa, xb);
        std::swap(za, zb);
    }
    int32_t left = xa, right = xb;
    if (left > t.width || right <= 0)
        return;
    const float dz = float(((long double)zb - (long double)za) / (long double)(right - left));
    if (left < 0) {
        za = dz * float(-left) + za;
        left = 0;
    }
    if (right >= t.width)
        right = t.width;
    const int32_t count = right - left;
    float lanes[4];
    for (int i = 0; i < 4; ++i)
        lanes[i] = za + float(i) * dz;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t at = y * t.width + left + k;
        const bool inGroup = k < (count & ~3);
        const float z = lanes[k & 3];
        float stored;
        std::memcpy(&stored, &t.depth[at], 4);
        if (inGroup ? z < stored : z <= stored) {
            t.frame[at] = colour | 0xff000000u;
            std::memcpy(&t.depth[at], &z, 4);
        }
        if (inGroup && (k & 3) == 3)
            for (float& lane : lanes)
                lane = lane + dz * 4.0f;
    }
}

// A corner for the reference walk: x, then the integer attributes as 16-bit corner values.
template <std::size_t N>
struct Corner {
    int16_t y;
    std::array<int32_t, N + 1> v; // v[0] = x
};

inline int32_t EdgeSlope(int32_t end, int32_t start, int32_t dy)
{
    return dy == 0 ? 0 : Difference16(end, start) * 256 / dy;
}

// The edge slope of every quantity i (i = 0 is x) of the triangles that step with 256.
struct TruncatedSlope {
    int32_t operator()(std::size_t, int32_t end, int32_t start, int32_t dy) const { return EdgeSlope(end, start, dy); }
};

// Value at row y of an edge from `from` to `to` (attribute i), in 24.8.
template <std::size_t N, class Slope>
int32_t EdgeValue(const Corner<N>& from, const Corner<N>& to, std::size_t i, int32_t y, const Slope& slope)
{
    const int32_t dy = int16_t(uint16_t(to.y - from.y));
    return WrapAdd(WrapMul(from.v[i], 256), WrapMul(y - from.y, slope(i, to.v[i], from.v[i], dy)));
}

// Sorts (swap loop), rejects, and calls row(y, longValues, shortValues, shortRestarted) per row.
template <std::size_t N, class Row, class Slope = TruncatedSlope>
void Walk(std::array<Corner<N>, 3> c, Row&& row, const Slope& slope = {})
{
    for (;;) {
        if (c[0].y > c[1].y)
            std::swap(c[0], c[1]);
        if (c[1].y <= c[2].y)
            break;
        std::swap(c[1], c[2]);
    }
    if ((c[0].v[0] < 0 && c[1].v[0] < 0 && c[2].v[0] < 0) || (c[0].y < 0 && c[1].y < 0 && c[2].y < 0))
        return;
    for (int32_t y = c[0].y; y < c[2].y; ++y) {
        std::array<int32_t, N + 1> longValues, shortValues;
        const bool lower = y >= c[1].y;
        for (std::size_t i = 0; i <= N; ++i) {
            longValues[i] = EdgeValue(c[0], c[2], i, y, slope);
            shortValues[i] = lower ? EdgeValue(c[1], c[2], i, y, slope) : EdgeValue(c[0], c[1], i, y, slope);
        }
        row(int16_t(y), longValues, shortValues, lower, c);
    }
}

inline void GouraudTriangle(PackedPoint p0, PackedPoint p1, PackedPoint p2, GouraudCorner c0, GouraudCorner c1,
                            GouraudCorner c2, const RasterTarget& t)
{
    auto corner = [](PackedPoint p, GouraudCorner c) { return Corner<4>{PackedY(p), {PackedX(p), c.z, c.b, c.g, c.r}}; };
    auto end = [](const std::array<int32_t, 5>& v) {
        return GouraudSpanEnd{int16_t(v[0] >> 8), v[1], v[2] >> 8, v[3] >> 8, v[4] >> 8};
    };
    Walk<4>({corner(p0, c0), corner(p1, c1), corner(p2, c2)}, [&](int16_t y, auto& l, auto& s, bool, auto&) {
        GouraudSpan(y, end(l), end(s), t);
    });
}

inline void FlatTriangle(PackedPoint p0, PackedPoint p1, PackedPoint p2, int16_t z0, int16_t z1, int16_t z2,
                         uint32_t colour, const RasterTarget& t)
{
    auto corner = [](PackedPoint p, int16_t z) { return Corner<1>{PackedY(p), {PackedX(p), z}}; };
    Walk<1>({corner(p0, z0), corner(p1, z1), corner(p2, z2)}, [&](int16_t y, auto& l, auto& s, bool, auto&) {
        FlatSpan(y, int16_t(l[0] >> 8), int16_t(s[0] >> 8), l[1], s[1], colour, t);
    });
}

// The float depths are stepped row by row in float32, so they are accumulated here too; the
// corner's float depth rides along as its bit pattern in attribute 1 (not interpolated).
inline void FlatTriangleFloat(PackedPoint p0, PackedPoint p1, PackedPoint p2, float z0, float z1, float z2,
                              uint32_t colour, const RasterTarget& t)
{
    auto corner = [](PackedPoint p, float z) {
        int32_t bits;
        std::memcpy(&bits, &z, 4);
        return Corner<1>{PackedY(p), {PackedX(p), bits}};
    };
    auto depth = [](const Corner<1>& c) {
        float z;
        std::memcpy(&z, &c.v[1], 4);
        return z;
    };
    auto slope = [&](const Corner<1>& from, const Corner<1>& to) {
        const int32_t dy = int16_t(uint16_t(to.y - from.y));
        return dy == 0 ? 0.0f : float(((long double)depth(to) - (long double)depth(from)) / (long double)dy);
    };
    float longZ = 0, shortZ = 0;
    bool started = false, restarted = false;
    Walk<1>({corner(p0, z0), corner(p1, z1), corner(p2, z2)},
            [&](int16_t y, auto& l, auto& s, bool lower, const std::array<Corner<1>, 3>& c) {
                if (!started) {
                    longZ = shortZ = depth(c[0]);
                    started = true;
                } else {
                    longZ += slope(c[0], c[2]);
                    shortZ += restarted ? slope(c[1], c[2]) : slope(c[0], c[1]);
                }
                if (lower && !restarted) {
                    shortZ = depth(c[1]);
                    restarted = true;
                }
                FlatSpanFloat(y, int16_t(l[0] >> 8), int16_t(s[0] >> 8), longZ, shortZ, colour, t);
            });
}

} // namespace reference
