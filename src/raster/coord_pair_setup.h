// The edge walk of the triangles that step coordinate pairs (bump, double-textured): x and depth
// as every triangle steps them (with 256, truncating), and the pairs u, v, mu, mv scaled by 255
// through a reciprocal estimate of the edge height.
#pragma once
#include <emmintrin.h>

#include <cstdint>

#include "math/fixed_point.h"
#include "raster/divide.h"
#include "raster/raster_target.h"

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
};
