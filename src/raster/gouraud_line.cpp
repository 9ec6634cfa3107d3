#include "raster/depth_lines.h"

#include "raster/lane_constants.h"
#include "raster/line_walk.h"
#include "raster/span_setup.h"

// ---------------------------------------------------------------------------------------------
// Blue, green, red and depth step together in one vector of 24.8 lanes, one add per pixel. A
// pixel that passes the strict depth test gets the three channels' integer parts, saturated to
// 0..255, and byte 3 cleared by LineLaneMask (the depth lane packs into it).
// ---------------------------------------------------------------------------------------------
void DrawGouraudLine(const GouraudLineEnd& a, const GouraudLineEnd& b, const RasterTarget& target)
{
    LinePlan<GouraudLineEnd> line;
    if (!PlanLine(a, b, target.width, target.height, line))
        return;
    const GouraudLineEnd& p = line.p;
    const GouraudLineEnd& q = line.q;
    __m128i value = _mm_setr_epi32(p.b * 256, p.g * 256, p.r * 256, p.z * 256);
    const double reciprocal = Reciprocal(line.n);
    const __m128i difference = _mm_setr_epi32(Difference16(q.b, p.b) * 256, Difference16(q.g, p.g) * 256,
                                              Difference16(q.r, p.r) * 256, Difference16(q.z, p.z) * 256);
    const __m128i slope = TruncatingDivide4(difference, reciprocal);
    int32_t z = p.z * 256;
    const int32_t dz = LaneValue<3>(slope);
    const __m128i laneMask = _mm_load_si128(reinterpret_cast<const __m128i*>(LineLaneMask));
    uint32_t* const frame = target.frame;
    int32_t* const depth = target.depth;
    WalkLine(line, target, [&](int32_t at, bool inBand) {
        if (inBand && z < depth[at]) {
            const __m128i words = _mm_packs_epi32(_mm_srai_epi32(value, 8), _mm_setzero_si128());
            frame[at] = uint32_t(_mm_cvtsi128_si32(_mm_and_si128(_mm_packus_epi16(words, words), laneMask)));
            depth[at] = z;
        }
        value = _mm_add_epi32(value, slope);
        z = WrapAdd(z, dz);
    });
}
