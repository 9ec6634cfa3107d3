// The edge walk of the triangles that step coordinate pairs (bump, double-textured): x and depth
// as every triangle steps them (with 256, truncating), and the pairs u, v, mu, mv scaled by 255
// through a reciprocal estimate of the edge height.
#pragma once
#include <emmintrin.h>

#include <cstdint>

#include "math/fixed_point.h"
#include "raster/divide.h"
#include "raster/raster_target.h"
#include "raster/span_setup.h"

// Coordinate edge steps are scaled by this instead of 256: a pair walked from one corner to the
// next reaches only 255/256 of its difference before the next corner's value takes over.
constexpr int32_t CoordStepScale = 255;

// A corner: position, depth (sign-extended) and the two pairs (zero-extended) u, v, mu, mv.
struct CoordPairCorner {
    int16_t x, y;
    int32_t z;
    __m128i q;

    CoordPairCorner(PackedPoint p, int16_t depth, MapCoord t, MapCoord e)
        : x(PackedX(p)), y(PackedY(p)), z(depth),
          q(_mm_setr_epi32(MapCoordU(t), MapCoordV(t), MapCoordU(e), MapCoordV(e)))
    {
    }
};

// ---------------------------------------------------------------------------------------------
// x and z: ((end - start) * 256) / dy with 16-bit differences, truncating. Each coordinate:
// (end - start) * (255 * estimate of 1 / dy) in single precision, rounded to nearest; the
// estimate is the processor's reciprocal (relative error at most 1.5 * 2^-12). dy = 0 gives
// zero slopes. Values start at corner value * 256.
// ---------------------------------------------------------------------------------------------
struct CoordPairEdge {
    int32_t x, dx, z, dz;
    __m128i q, dq; // u, v, mu, mv

    int16_t Column() const { return Column24_8(x); }

    void Start(const CoordPairCorner& from, const CoordPairCorner& to)
    {
        x = int32_t(from.x) * 256;
        z = from.z * 256;
        q = _mm_slli_epi32(from.q, 8);
        const int32_t dy = int16_t(uint16_t(to.y - from.y));
        if (dy == 0) {
            dx = dz = 0;
            dq = _mm_setzero_si128();
            return;
        }
        dx = TruncatingDivide(Difference16(to.x, from.x) * 256, dy);
        dz = TruncatingDivide(Difference16(to.z, from.z) * 256, dy);
        const __m128 factor = _mm_mul_ss(_mm_set_ss(float(CoordStepScale)), _mm_rcp_ss(_mm_set_ss(float(dy))));
        const __m128 difference = _mm_cvtepi32_ps(_mm_sub_epi32(to.q, from.q));
        dq = _mm_cvtps_epi32(_mm_mul_ps(difference, _mm_shuffle_ps(factor, factor, 0)));
    }

    void Step()
    {
        x = WrapAdd(x, dx);
        z = WrapAdd(z, dz);
        q = _mm_add_epi32(q, dq);
    }

    void Skip(int32_t k)
    {
        x = WrapAdd(x, WrapMul(dx, k));
        z = WrapAdd(z, WrapMul(dz, k));
        q = _mm_add_epi32(q, MultiplyLanes(dq, k));
    }
};

// A row end of a coordinate-pair span: column, depth and u, v, mu, mv, all 24.8.
struct CoordPairRowEnd {
    int16_t x;
    int32_t z;
    __m128i q;
};

// ---------------------------------------------------------------------------------------------
// The quantities of an ordered span at its first visited pixel and their per-pixel slopes over
// the whole width: the depth truncated, each coordinate by an exact single-precision division
// rounded to nearest, ties to even; a left clip advances each by its slope times the clipped
// columns.
// ---------------------------------------------------------------------------------------------
struct CoordPairSpanStart {
    int32_t z, dz;
    __m128i q, dq;

    CoordPairSpanStart(const CoordPairRowEnd& a, const CoordPairRowEnd& b, const SpanColumns& span)
        : dz(SpanSlope(b.z, a.z, span.width)),
          dq(_mm_cvtps_epi32(_mm_div_ps(_mm_cvtepi32_ps(_mm_sub_epi32(b.q, a.q)), _mm_set1_ps(float(span.width)))))
    {
        z = WrapAdd(a.z, WrapMul(dz, span.clipped));
        q = span.clipped > 0 ? _mm_add_epi32(a.q, MultiplyLanes(dq, span.clipped)) : a.q;
    }
};

// The depth and the four coordinates of one pixel as scalars, for the pixel-by-pixel loops,
// stepped together.
struct CoordPairPixel {
    int32_t z, u, v, mu, mv;
    int32_t dz, du, dv, dmu, dmv;

    CoordPairPixel(int32_t z_, __m128i q, int32_t dz_, __m128i dq)
        : z(z_), u(LaneValue<0>(q)), v(LaneValue<1>(q)), mu(LaneValue<2>(q)), mv(LaneValue<3>(q)), dz(dz_),
          du(LaneValue<0>(dq)), dv(LaneValue<1>(dq)), dmu(LaneValue<2>(dq)), dmv(LaneValue<3>(dq))
    {
    }

    void Step()
    {
        z = WrapAdd(z, dz);
        u = WrapAdd(u, du);
        v = WrapAdd(v, dv);
        mu = WrapAdd(mu, dmu);
        mv = WrapAdd(mv, dmv);
    }
};
