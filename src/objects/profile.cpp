#include "objects/profile.h"

#include <emmintrin.h>

#include "raster/line2d.h"
#include "shading/random16.h"

ProfileState Profile;

HandlePoint& HandleOf(uint32_t id)
{
    return id < ControlPointCount ? Profile.ControlPoints[id] : Profile.PathEnds[id - PathEndId0];
}

void RandomizeControlPoints(uint64_t counter)
{
    SeedRandom16(counter);
    for (HandlePoint& p : Profile.ControlPoints) {
        p.x = int16_t(Random16(0, 399));
        p.y = int16_t(Random16(0, 399));
    }
}

namespace {

inline int16_t ClampHandle(int16_t v)
{
    return v < 5 ? int16_t(5) : (v > 395 ? int16_t(395) : v);
}

} // namespace

void DrawHandle(HandlePoint point, uint32_t id)
{
    const int x = ClampHandle(point.x), y = ClampHandle(point.y);
    const uint32_t colour = (id << 24) + (id < PathEndId0 ? 0x00ff0000u : 0x0000ffffu);
    for (int row = y - 2; row <= y + 2; ++row)
        for (int column = x - 5; column < x; ++column)
            Profile.EditorImage[row * EditorSize + column] = colour;
}

// ---------------------------------------------------------------------------------------------
// EvaluateProfileCurve: four samples per step in float32 lanes. The Bernstein weights are
// B0 = s(ss), B1 = ((ss)3)t, B2 = (3s)(tt), B3 = (tt)t with s = 1 - t, and each coordinate is
// (P0 B0 + P1 B1) + (P2 B2 + P3 B3); t starts at (1, 2, 3, 4) dt and grows by 4 dt per step,
// which lands the last sample on exactly 1.0. A sample is plotted at its coordinates rounded
// to nearest (ties to even); one outside the image converts to a value off it (the integer
// indefinite 0x80000000 for anything beyond 32 bits) and is left out.
// ---------------------------------------------------------------------------------------------
void EvaluateProfileCurve(const Vec3 (&points)[4], Vec3* destination)
{
    const __m128 dt = _mm_set1_ps(1.0f / 24.0f);
    const __m128 step = _mm_mul_ps(_mm_set1_ps(4.0f), dt);
    const __m128 one = _mm_set1_ps(1.0f), three = _mm_set1_ps(3.0f);
    __m128 t = _mm_mul_ps(_mm_setr_ps(1.0f, 2.0f, 3.0f, 4.0f), dt);
    for (int group = 0; group < SamplesPerCurve / 4; ++group) {
        const __m128 s = _mm_sub_ps(one, t);
        const __m128 ss = _mm_mul_ps(s, s), tt = _mm_mul_ps(t, t);
        const __m128 b0 = _mm_mul_ps(s, ss);
        const __m128 b1 = _mm_mul_ps(_mm_mul_ps(ss, three), t);
        const __m128 b2 = _mm_mul_ps(_mm_mul_ps(s, three), tt);
        const __m128 b3 = _mm_mul_ps(tt, t);
        auto weigh = [&](float Vec3::* c) {
            const __m128 near = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(points[0].*c), b0),
                                           _mm_mul_ps(_mm_set1_ps(points[1].*c), b1));
            const __m128 far = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(points[2].*c), b2),
                                          _mm_mul_ps(_mm_set1_ps(points[3].*c), b3));
            return _mm_add_ps(near, far);
        };
        alignas(16) float x[4], y[4], z[4];
        const __m128 vx = weigh(&Vec3::x), vy = weigh(&Vec3::y);
        _mm_store_ps(x, vx);
        _mm_store_ps(y, vy);
        _mm_store_ps(z, weigh(&Vec3::z));

        // Inside when 0 <= column < 400 and 0 <= row < 400: an unsigned compare in two
        // signed ones, as SSE2 has no unsigned compare.
        const __m128i column = _mm_cvtps_epi32(vx), row = _mm_cvtps_epi32(vy);
        const __m128i limit = _mm_set1_epi32(EditorSize);
        const __m128i inside = _mm_and_si128(
            _mm_and_si128(_mm_cmpgt_epi32(column, _mm_set1_epi32(-1)), _mm_cmplt_epi32(column, limit)),
            _mm_and_si128(_mm_cmpgt_epi32(row, _mm_set1_epi32(-1)), _mm_cmplt_epi32(row, limit)));
        alignas(16) int32_t columns[4], rows[4], in[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(columns), column);
        _mm_store_si128(reinterpret_cast<__m128i*>(rows), row);
        _mm_store_si128(reinterpret_cast<__m128i*>(in), inside);
        for (int lane = 0; lane < 4; ++lane) {
            destination[4 * group + lane] = Vec3{x[lane], y[lane], z[lane]};
            if (in[lane])
                Profile.EditorImage[rows[lane] * EditorSize + columns[lane]] = CurveSampleColour;
        }
        t = _mm_add_ps(t, step);
    }
}

// ---------------------------------------------------------------------------------------------
// RedrawEditor: background, the two path ends, the path line and the four tangent lines, the
// eight control points, then the two curves; later drawing covers earlier. Handles may lie
// below or right of the image (a drag does not bound them), so the lines are clipped.
// ---------------------------------------------------------------------------------------------
void RedrawEditor()
{
    uint32_t* image = Profile.EditorImage;
    const __m128i background = _mm_set1_epi32(int32_t(EditorBackground));
    for (int i = 0; i < EditorSize * EditorSize; i += 4)
        _mm_store_si128(reinterpret_cast<__m128i*>(image + i), background);

    const HandlePoint* ends = Profile.PathEnds;
    DrawHandle(ends[0], PathEndId0);
    DrawHandle(ends[1], PathEndId0 + 1);

    Draw2D.DrawTarget = image;
    Draw2D.DrawPitch = EditorSize;
    const HandlePoint* cp = Profile.ControlPoints;
    DrawLineClipped(ends[0].x, ends[0].y, ends[1].x, ends[1].y, EditorSize, EditorSize);
    for (int k = 0; k < ControlPointCount; k += 2)
        DrawLineClipped(cp[k].x, cp[k].y, cp[k + 1].x, cp[k + 1].y, EditorSize, EditorSize);

    for (uint32_t k = 0; k < ControlPointCount; ++k)
        DrawHandle(cp[k], k);

    for (int c = 0; c < 2; ++c) {
        Vec3 points[4];
        for (int k = 0; k < 4; ++k)
            points[k] = Vec3{float(cp[4 * c + k].x), float(cp[4 * c + k].y), 0.0f};
        EvaluateProfileCurve(points, Profile.CurvePoints + SamplesPerCurve * c);
    }
}
