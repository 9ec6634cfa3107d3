// Eight-pixel groups for the AVX2 build of a span source (raster/avx2_build.h defines
// TRIVOLTA_AVX2_TARGET there): lane starts, the depth-tested walk with its masked last group, and
// the map reads. Every lane holds exactly the value the pixel-by-pixel walk gives its pixel, so
// a span drawn in eights draws what it draws in fours and singles.
#pragma once
#include <immintrin.h>

#include <cstdint>

#include "raster/texel_index.h"
#include "raster/wide_groups.h"

// Spans of WideSpanPixels (raster/wide_groups.h) or more take the groups of eight, those of four
// to seven pixels as one masked group, cheaper than a group of four and single pixels. Shorter
// spans take the pixel-by-pixel walk of the baseline build, whose set-up costs less than eight
// lane starts and a masked group (measured: 64000 faces of a few pixels each draw a fifth
// faster so). A deferred row, which stores its lanes' cells and reads no map, takes one masked
// group from one pixel on (DeferredWideSpanPixels).
constexpr int32_t DeferredWideSpanPixels = 1;

// Whether a span of `count` pixels takes the groups of eight: a deferred row (one that stores
// its cells) from DeferredWideSpanPixels on, a row that shades from WideSpanPixels on.
inline bool TakesWideGroups(int32_t count, bool deferred)
{
    return count >= (deferred ? DeferredWideSpanPixels : WideSpanPixels);
}

// Lane i = start + i * slope exactly, with 32-bit wrap-around.
inline __m256i ExactLanes8(int32_t start, int32_t slope)
{
    return _mm256_add_epi32(_mm256_set1_epi32(start),
                            _mm256_mullo_epi32(_mm256_set1_epi32(slope), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
}

// The same for quantity `Lane` of start and
// slopes, each a 4-lane vector of quantities in both halves. Stepping by eight slopes keeps
// every pixel at the value that adding the slope pixel by pixel gives.
template <int Lane>
inline __m256i ExactStartLanes8(__m256i start, __m256i slopes)
{
    const __m256i steps = _mm256_mullo_epi32(_mm256_shuffle_epi32(slopes, Lane * 0x55), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    return _mm256_add_epi32(_mm256_shuffle_epi32(start, Lane * 0x55), steps);
}

// Eight times slope `Lane` in every lane.
template <int Lane>
inline __m256i EightSlopes(__m256i slopes)
{
    return _mm256_slli_epi32(_mm256_shuffle_epi32(slopes, Lane * 0x55), 3);
}

// Eight texels of a 512 x 512 map at the indices in `cell` (each inside the map), read one by one:
// the processor's gather instruction is slower here. The indices move out two at a time in 64-bit
// words (TexelsAt), fewer operations than one extraction a lane.
inline __m256i GatherTexels8(const uint32_t* map, __m256i cell)
{
    return _mm256_inserti128_si256(_mm256_castsi128_si256(TexelsAt(map, _mm256_castsi256_si128(cell))),
                                   TexelsAt(map, _mm256_extracti128_si256(cell, 1)), 1);
}

// ---------------------------------------------------------------------------------------------
// The groups of eight of a span of `count` pixels, then the last count % 8 in one group whose
// lanes past the span are masked off. A group compares its depths (new < stored, signed) at
// once, is skipped when none passes, and writes pixels and depths only in the passing lanes:
// all eight at once, else blended into the eight read. The last group does that too while its
// eight pixels lie inside the row (`room` pixels from the span's first to the row's end: a
// pixel past the span gets back what was read, and only this band writes its row); at the end
// of the row it reads and writes through lane masks, slower than a blend on some processors.
// Lanes holds the eight depths in `z` and provides Pixels() (asked for only when a lane passes)
// and Advance() (eight pixels on). Always inlined, as the four-pixel walk.
// ---------------------------------------------------------------------------------------------
template <class Lanes>
[[gnu::always_inline]] inline void DrawDepthGroup8(uint32_t* frame, int32_t* depth, __m256i stored, __m256i pass,
                                                   const Lanes& lanes)
{
    __m256i* const frameAt = reinterpret_cast<__m256i*>(frame);
    __m256i* const depthAt = reinterpret_cast<__m256i*>(depth);
    const int passing = _mm256_movemask_epi8(pass);
    if (passing == -1) {
        _mm256_storeu_si256(frameAt, lanes.Pixels());
        _mm256_storeu_si256(depthAt, lanes.z);
    } else if (passing != 0) {
        _mm256_storeu_si256(frameAt, _mm256_blendv_epi8(_mm256_loadu_si256(frameAt), lanes.Pixels(), pass));
        _mm256_storeu_si256(depthAt, _mm256_blendv_epi8(stored, lanes.z, pass));
    }
}

// The last group alone: its first `count` lanes (1 to 7) lie in the span.
template <class Lanes>
[[gnu::always_inline]] inline void DrawLastDepthGroup8(uint32_t* frame, int32_t* depth, int32_t count, int32_t room,
                                                       const Lanes& lanes)
{
    const __m256i inSpan = FirstLanes(count);
    if (room >= 8) {
        const __m256i stored = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(depth));
        DrawDepthGroup8(frame, depth, stored, _mm256_and_si256(_mm256_cmpgt_epi32(stored, lanes.z), inSpan), lanes);
        return;
    }
    const __m256i stored = _mm256_maskload_epi32(depth, inSpan);
    const __m256i pass = _mm256_and_si256(_mm256_cmpgt_epi32(stored, lanes.z), inSpan);
    if (_mm256_movemask_epi8(pass) != 0) {
        _mm256_maskstore_epi32(reinterpret_cast<int*>(frame), pass, lanes.Pixels());
        _mm256_maskstore_epi32(depth, pass, lanes.z);
    }
}

template <class Lanes>
[[gnu::always_inline]] inline void WalkDepthGroups8(uint32_t* frame, int32_t* depth, int32_t count, int32_t room,
                                                    Lanes& lanes)
{
    for (; count >= 8; count -= 8, room -= 8, frame += 8, depth += 8) {
        const __m256i stored = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(depth));
        DrawDepthGroup8(frame, depth, stored, _mm256_cmpgt_epi32(stored, lanes.z), lanes);
        lanes.Advance();
    }
    if (count != 0)
        DrawLastDepthGroup8(frame, depth, count, room, lanes);
}

// The deferred models' groups: where the depth test passes, a group stores what its lanes give
// for the target's frame (Lanes::Cell: a bump cell or a texel index) and for the slice's plane
// (Lanes::Starts: an environment start or texel index) and their depths, as DrawDepthGroup8
// stores pixels.
template <class Lanes>
[[gnu::always_inline]] inline void DeferredGroup8(uint32_t* frame, uint32_t* starts, int32_t* depth, __m256i stored,
                                                  __m256i pass, const Lanes& lanes)
{
    __m256i* const f = reinterpret_cast<__m256i*>(frame);
    __m256i* const s = reinterpret_cast<__m256i*>(starts);
    __m256i* const d = reinterpret_cast<__m256i*>(depth);
    const int passing = _mm256_movemask_epi8(pass);
    if (passing == -1) {
        _mm256_storeu_si256(f, lanes.Cell());
        _mm256_storeu_si256(s, lanes.Starts());
        _mm256_storeu_si256(d, lanes.z);
    } else if (passing != 0) {
        _mm256_storeu_si256(f, _mm256_blendv_epi8(_mm256_loadu_si256(f), lanes.Cell(), pass));
        _mm256_storeu_si256(s, _mm256_blendv_epi8(_mm256_loadu_si256(s), lanes.Starts(), pass));
        _mm256_storeu_si256(d, _mm256_blendv_epi8(stored, lanes.z, pass));
    }
}

// The last group alone, masked as DrawLastDepthGroup8 masks it: its first `count` lanes (1 to 7)
// lie in the span.
template <class Lanes>
[[gnu::always_inline]] inline void DeferLastGroup8(uint32_t* frame, uint32_t* starts, int32_t* depth, int32_t count,
                                                   int32_t room, const Lanes& lanes)
{
    const __m256i inSpan = FirstLanes(count);
    if (room >= 8) {
        const __m256i stored = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(depth));
        DeferredGroup8(frame, starts, depth, stored, _mm256_and_si256(_mm256_cmpgt_epi32(stored, lanes.z), inSpan),
                       lanes);
        return;
    }
    const __m256i stored = _mm256_maskload_epi32(depth, inSpan);
    const __m256i pass = _mm256_and_si256(_mm256_cmpgt_epi32(stored, lanes.z), inSpan);
    if (_mm256_movemask_epi8(pass) != 0) {
        _mm256_maskstore_epi32(reinterpret_cast<int*>(frame), pass, lanes.Cell());
        _mm256_maskstore_epi32(reinterpret_cast<int*>(starts), pass, lanes.Starts());
        _mm256_maskstore_epi32(depth, pass, lanes.z);
    }
}

// As WalkDepthGroups8.
template <class Lanes>
[[gnu::always_inline]] inline void WalkDeferred8(uint32_t* frame, uint32_t* starts, int32_t* depth, int32_t count,
                                                 int32_t room, Lanes& lanes)
{
    for (; count >= 8; count -= 8, room -= 8, frame += 8, starts += 8, depth += 8) {
        const __m256i stored = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(depth));
        DeferredGroup8(frame, starts, depth, stored, _mm256_cmpgt_epi32(stored, lanes.z), lanes);
        lanes.Advance();
    }
    if (count != 0)
        DeferLastGroup8(frame, starts, depth, count, room, lanes);
}

// Lanes 0 to 3 as a four-pixel group starts them (start plus the rounded single-precision
// product of the slope and 0 to 3), lanes 4 to 7 as the single pixels after that group (start
// plus 4 to 7 times the slope exactly, wrapping): a row of four to seven pixels drawn as one
// masked group of eight. Start and slope in every lane.
inline __m256i ShortRowLanes8(__m256i start, __m256i slope)
{
    const __m256i rounded = _mm256_cvtps_epi32(
        _mm256_mul_ps(_mm256_cvtepi32_ps(slope), _mm256_setr_ps(0.0f, 1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f)));
    const __m256i exact = _mm256_mullo_epi32(slope, _mm256_setr_epi32(0, 0, 0, 0, 4, 5, 6, 7));
    return _mm256_add_epi32(start, _mm256_blend_epi32(rounded, exact, 0xF0));
}

// The deferred passes' groups of eight in columns x .. right - 1 of a row: a group where a face
// passed (depth below DepthFar) takes shade(x), the colours of its eight pixels from what the
// rows stored for them, which is anything where no face passed; there the group keeps what it
// held, or with clearUncovered becomes 0. Returns the first column the groups left for one by
// one.
template <class Shade>
[[gnu::always_inline]] inline int32_t ResolveCoveredGroups8(uint32_t* frame, const int32_t* depth, int32_t x,
                                                            int32_t right, bool clearUncovered, Shade shade)
{
    const __m256i far = _mm256_set1_epi32(DepthFar);
    for (; x + 8 <= right; x += 8) {
        const __m256i covered = _mm256_cmpgt_epi32(far, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(depth + x)));
        const int mask = _mm256_movemask_epi8(covered);
        __m256i* const at = reinterpret_cast<__m256i*>(frame + x);
        if (mask == 0) {
            if (clearUncovered)
                _mm256_storeu_si256(at, _mm256_setzero_si256());
            continue;
        }
        const __m256i pixels = shade(x);
        const __m256i uncovered = clearUncovered ? _mm256_setzero_si256() : _mm256_loadu_si256(at);
        _mm256_storeu_si256(at, mask == -1 ? pixels : _mm256_blendv_epi8(uncovered, pixels, covered));
    }
    return x;
}
