// Scalar references of the textured rasterizers, pixel by pixel from the rules with closed-form
// span values (start + k * slope) instead of stepped ones. Only the tests use them.
#pragma once
#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "math/fixed_point.h"
#include "raster/bump.h"
#include "raster/bump_lookup.h"
#include "raster/bump_textured.h"
#include "raster/double_textured.h"
#include "raster/gouraud_textured.h"
#include "raster/textured.h"
#include "span_reference.h"

namespace reference {

// The maps as the references read them: the bump map's heights, where the rasterizers read the
// slopes formed from them.
struct BumpHeightMaps {
    const uint32_t* environmentMap;
    const uint8_t* bumpMap;
};
struct BumpTexturedHeightMaps {
    const uint32_t* texture;
    const uint32_t* environmentMap;
    const uint8_t* bumpMap;
};

// The slopes the rasterizers read, formed from 512 x 512 heights.
inline std::vector<uint32_t> BumpSlopes(const std::vector<uint8_t>& heights)
{
    std::vector<uint32_t> slopes(heights.size());
    BuildBumpSlopes(heights.data(), slopes.data());
    return slopes;
}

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

// A single-precision value rounded to nearest, ties to even (0x80000000 out of range).
inline int32_t RoundFloat(float f) { return _mm_cvtss_si32(_mm_set_ss(f)); }

// Byte by byte (a_k * b_k) >> 8.
inline uint32_t Product(uint32_t a, uint32_t b)
{
    uint32_t out = 0;
    for (int k = 0; k < 4; ++k)
        out |= (((a >> (8 * k)) & 0xff) * ((b >> (8 * k)) & 0xff) >> 8) << (8 * k);
    return out;
}

// The environment texel index of the bumped lookup, or false outside the map.
inline bool BumpedEnvironment(int32_t u, int32_t v, int32_t mu, int32_t mv, const uint8_t* bump, uint32_t& index)
{
    const int64_t cell = int64_t(u >> 8) + 512 * int64_t(v >> 8);
    auto height = [&](int64_t i) { return int32_t(bump[((i % 262144) + 262144) % 262144]); };
    const int64_t column = int64_t(uint32_t(mv) >> 8) + height(cell - 1) - height(cell + 1);
    const int64_t row = int64_t(uint32_t(mu) >> 8) + height(cell - 512) - height(cell + 512);
    if (column < 0 || column > 511 || row < 0 || row > 511)
        return false;
    index = uint32_t(row * 512 + column);
    return true;
}

inline void BumpTexturedSpan(int16_t y, BumpTexturedSpanEnd a, BumpTexturedSpanEnd b, const BumpTexturedHeightMaps& maps,
                             const RasterTarget& t)
{
    if (y < 0 || y >= t.height || a.x == b.x)
        return;
    if (a.x > b.x)
        std::swap(a, b);
    int32_t left = a.x, right = b.x;
    if (left >= t.width || right <= 0)
        return;
    const int32_t width = right - left;
    const int32_t qa[7] = {a.z, a.u, a.v, a.mu, a.mv, a.tu, a.tv}, qb[7] = {b.z, b.u, b.v, b.mu, b.mv, b.tu, b.tv};
    const int32_t n = left < 0 ? -left : 0;
    int32_t q0[7], dq[7];
    for (int i = 0; i < 7; ++i) {
        dq[i] = RoundFloat(float(WrapSub(qb[i], qa[i])) / float(width));
        q0[i] = WrapAdd(qa[i], WrapMul(dq[i], n));
    }
    left += n;
    right = std::min<int32_t>(right, t.width);
    for (int32_t k = 0; k < right - left; ++k) {
        int32_t q[7];
        for (int i = 0; i < 7; ++i)
            q[i] = WrapAdd(q0[i], WrapMul(k, dq[i]));
        const int32_t at = y * t.width + left + k;
        if (q[0] >= t.depth[at])
            continue;
        uint32_t environment, colour = 0;
        if (BumpedEnvironment(q[1], q[2], q[3], q[4], maps.bumpMap, environment))
            colour = Product(maps.environmentMap[environment], maps.texture[MapIndex(q[5], q[6])]);
        t.frame[at] = colour;
        t.depth[at] = q[0];
    }
}

// Every edge slope (x, z and the coordinates) as difference / (dy / 255) in single precision.
struct ScaledSlope {
    int32_t operator()(std::size_t i, int32_t end, int32_t start, int32_t dy) const
    {
        if (dy == 0)
            return 0;
        const int32_t difference = i <= 1 ? Difference16(end, start) : end - start; // x, z in 16 bits
        return RoundFloat(float(difference) / (float(dy) / 255.0f));
    }
};

inline void BumpTexturedTriangle(PackedPoint p0, PackedPoint p1, PackedPoint p2, MapCoord t0, MapCoord t1,
                                 MapCoord t2, MapCoord e0, MapCoord e1, MapCoord e2, int16_t z0, int16_t z1,
                                 int16_t z2, MapCoord tt0, MapCoord tt1, MapCoord tt2, const BumpTexturedHeightMaps& maps,
                                 const RasterTarget& t)
{
    auto corner = [](PackedPoint p, MapCoord m, MapCoord e, int16_t z, MapCoord tt) {
        return Corner<7>{PackedY(p),
                         {PackedX(p), z, MapCoordU(m), MapCoordV(m), MapCoordU(e), MapCoordV(e), MapCoordU(tt),
                          MapCoordV(tt)}};
    };
    auto end = [](const std::array<int32_t, 8>& v) {
        return BumpTexturedSpanEnd{int16_t(v[0] >> 8), v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
    };
    Walk<7>({corner(p0, t0, e0, z0, tt0), corner(p1, t1, e1, z1, tt1), corner(p2, t2, e2, z2, tt2)},
            [&](int16_t y, auto& l, auto& s, bool, auto&) { BumpTexturedSpan(y, end(l), end(s), maps, t); },
            ScaledSlope{});
}

// The depth and coordinates z, u, v, mu, mv of a coordinate-pair span: depth slope truncated,
// coordinate slopes rounded from single precision, the left clip exact. pixel(q) gives the
// colour of each visited pixel that passes the depth test (whose depth is then written). With
// `grouped`, lanes of the four-pixel groups carry the lane-start rounding (SpanOffset) and the
// count % 4 single pixels continue exactly; otherwise every pixel is start + k * slope.
template <class End, class Pixel>
void CoordPairSpan(int16_t y, End a, End b, const RasterTarget& t, bool grouped, Pixel&& pixel)
{
    if (y < 0 || y >= t.height || a.x == b.x)
        return;
    if (a.x > b.x)
        std::swap(a, b);
    int32_t left = a.x, right = b.x;
    if (left >= t.width || right <= 0)
        return;
    const int32_t width = right - left;
    const int32_t qa[5] = {a.z, a.u, a.v, a.mu, a.mv}, qb[5] = {b.z, b.u, b.v, b.mu, b.mv};
    const int32_t n = left < 0 ? -left : 0;
    int32_t q0[5], dq[5];
    for (int i = 0; i < 5; ++i) {
        dq[i] = i == 0 ? WrapSub(qb[0], qa[0]) / width : RoundFloat(float(WrapSub(qb[i], qa[i])) / float(width));
        q0[i] = WrapAdd(qa[i], WrapMul(dq[i], n));
    }
    left += n;
    right = std::min<int32_t>(right, t.width);
    const int32_t count = right - left;
    for (int32_t k = 0; k < count; ++k) {
        int32_t q[5];
        for (int i = 0; i < 5; ++i)
            q[i] = WrapAdd(q0[i], grouped ? SpanOffset(dq[i], k, count) : WrapMul(k, dq[i]));
        const int32_t at = y * t.width + left + k;
        if (q[0] >= t.depth[at])
            continue;
        t.frame[at] = pixel(q);
        t.depth[at] = q[0];
    }
}

inline void DoubleTexturedSpan(int16_t y, DoubleTexturedSpanEnd a, DoubleTexturedSpanEnd b,
                               const DoubleTexturedMaps& maps, const RasterTarget& t)
{
    CoordPairSpan(y, a, b, t, true, [&](const int32_t* q) {
        return Product(maps.texture[MapIndex(q[1], q[2])], maps.environmentMap[MapIndex(q[3], q[4])]);
    });
}

// x and z step with 256 (truncating); each coordinate by difference * (255 * estimate of 1 / dy),
// rounded.
struct CoordPairSlope {
    int32_t operator()(std::size_t i, int32_t end, int32_t start, int32_t dy) const
    {
        if (i <= 1)
            return EdgeSlope(end, start, dy);
        if (dy == 0)
            return 0;
        const float factor = 255.0f * _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(float(dy))));
        return RoundFloat(float(end - start) * factor);
    }
};

inline void DoubleTexturedTriangle(PackedPoint p0, PackedPoint p1, PackedPoint p2, MapCoord t0, MapCoord t1,
                                   MapCoord t2, MapCoord e0, MapCoord e1, MapCoord e2, int16_t z0, int16_t z1,
                                   int16_t z2, const DoubleTexturedMaps& maps, const RasterTarget& t)
{
    auto corner = [](PackedPoint p, MapCoord m, MapCoord e, int16_t z) {
        return Corner<5>{PackedY(p), {PackedX(p), z, MapCoordU(m), MapCoordV(m), MapCoordU(e), MapCoordV(e)}};
    };
    auto end = [](const std::array<int32_t, 6>& v) {
        return DoubleTexturedSpanEnd{int16_t(v[0] >> 8), v[1], v[2], v[3], v[4], v[5]};
    };
    Walk<5>({corner(p0, t0, e0, z0), corner(p1, t1, e1, z1), corner(p2, t2, e2, z2)},
            [&](int16_t y, auto& l, auto& s, bool, auto&) { DoubleTexturedSpan(y, end(l), end(s), maps, t); },
            CoordPairSlope{});
}

// Affine textured: slopes truncated, lanes of a group with the lane-start rounding, the nearest-
// lower texel with the index wrapped over the map.
inline void TexturedSpan(int16_t y, TexturedSpanEnd a, TexturedSpanEnd b, const uint32_t* map, const RasterTarget& t)
{
    if (y < 0 || y >= t.height || a.x == b.x)
        return;
    if (a.x > b.x)
        std::swap(a, b);
    int32_t left = a.x, right = b.x;
    if (left >= t.width || right <= 0)
        return;
    const int32_t width = right - left;
    const int32_t du = WrapSub(b.u, a.u) / width, dv = WrapSub(b.v, a.v) / width, dz = WrapSub(b.z, a.z) / width;
    const int32_t n = left < 0 ? -left : 0;
    const int32_t u0 = WrapAdd(a.u, WrapMul(du, n)), v0 = WrapAdd(a.v, WrapMul(dv, n)), z0 = WrapAdd(a.z, WrapMul(dz, n));
    left += n;
    right = std::min<int32_t>(right, t.width);
    const int32_t count = right - left;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t at = y * t.width + left + k;
        const int32_t z = WrapAdd(z0, SpanOffset(dz, k, count));
        if (z >= t.depth[at])
            continue;
        t.frame[at] = map[MapIndex(WrapAdd(u0, SpanOffset(du, k, count)), WrapAdd(v0, SpanOffset(dv, k, count)))];
        t.depth[at] = z;
    }
}

// Rejected before any row: a corner coordinate outside 0..511 (signed), or all three corners
// below and right of the view.
inline void TexturedTriangle(PackedPoint p0, PackedPoint p1, PackedPoint p2, MapCoord c0, MapCoord c1, MapCoord c2,
                             int16_t z0, int16_t z1, int16_t z2, const uint32_t* map, const RasterTarget& t)
{
    const PackedPoint p[3] = {p0, p1, p2};
    const MapCoord c[3] = {c0, c1, c2};
    bool below = true, right = true;
    for (int i = 0; i < 3; ++i) {
        below = below && PackedY(p[i]) >= t.height;
        right = right && PackedX(p[i]) >= t.width;
        for (int16_t coord : {int16_t(MapCoordU(c[i])), int16_t(MapCoordV(c[i]))})
            if (coord < 0 || coord > 511)
                return;
    }
    if (below && right)
        return;
    auto corner = [](PackedPoint p, MapCoord c, int16_t z) {
        return Corner<3>{PackedY(p), {PackedX(p), MapCoordU(c), MapCoordV(c), z}};
    };
    auto end = [](const std::array<int32_t, 4>& v) { return TexturedSpanEnd{int16_t(v[0] >> 8), v[1], v[2], v[3]}; };
    Walk<3>({corner(p0, c0, z0), corner(p1, c1, z1), corner(p2, c2, z2)},
            [&](int16_t y, auto& l, auto& s, bool, auto&) { TexturedSpan(y, end(l), end(s), map, t); });
}

// Bump-mapped, one pixel at a time: black (and the depth written) where the bumped lookup
// leaves the map.
inline void BumpSpan(int16_t y, BumpSpanEnd a, BumpSpanEnd b, const BumpHeightMaps& maps, const RasterTarget& t)
{
    CoordPairSpan(y, a, b, t, false, [&](const int32_t* q) {
        uint32_t environment;
        return BumpedEnvironment(q[1], q[2], q[3], q[4], maps.bumpMap, environment) ? maps.environmentMap[environment]
                                                                                     : 0u;
    });
}

inline void BumpTriangle(PackedPoint p0, PackedPoint p1, PackedPoint p2, MapCoord t0, MapCoord t1, MapCoord t2,
                         MapCoord e0, MapCoord e1, MapCoord e2, int16_t z0, int16_t z1, int16_t z2, const BumpHeightMaps& maps,
                         const RasterTarget& t)
{
    auto corner = [](PackedPoint p, MapCoord m, MapCoord e, int16_t z) {
        return Corner<5>{PackedY(p), {PackedX(p), z, MapCoordU(m), MapCoordV(m), MapCoordU(e), MapCoordV(e)}};
    };
    auto end = [](const std::array<int32_t, 6>& v) {
        return BumpSpanEnd{int16_t(v[0] >> 8), v[1], v[2], v[3], v[4], v[5]};
    };
    Walk<5>({corner(p0, t0, e0, z0), corner(p1, t1, e1, z1), corner(p2, t2, e2, z2)},
            [&](int16_t y, auto& l, auto& s, bool, auto&) { BumpSpan(y, end(l), end(s), maps, t); }, CoordPairSlope{});
}

} // namespace reference
