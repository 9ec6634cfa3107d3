// Motion blur: every pixel becomes the rounded-up mean of the means of its vertical and its
// 4-apart horizontal neighbours, minus 1, filtered in place four pixels at a time.
#include <cstring>
#include <emmintrin.h>

#include "pipeline/drawn_regions.h"
#include "pipeline/motion_blur.h"
#include "pipeline/render_frame.h"
#include "pipeline/screen.h"

// Subtracted with saturation from every byte of the filtered picture.
alignas(16) static const uint8_t BlurFade[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

/*
 * One pass over the FrameBuffer as a flat array. Groups of four pixels start at row 1 and run
 * in increasing order; a group reads the memory as it stands, so the pixels above it and the
 * group to its left already hold this pass's values while those to the right and below still
 * hold the old ones. This ordering is part of the picture: a uniform area settles at v - 2,
 * not v - 1, and a lone pixel spreads upwards and to the left.
 */
MotionBlurSteps StartMotionBlur(uint32_t* pixels, uint32_t width, uint32_t height)
{
    std::memset(pixels, 0, size_t(width) * 4);
    MotionBlurSteps steps;
    steps.pixels = pixels;
    steps.width = width;
    if (height >= 4) {
        steps.groups = uint32_t((uint64_t(width) * (height - 4)) / 4);
        steps.tailCleared = false;
    }
    return steps;
}

void MotionBlurUpToRow(MotionBlurSteps& steps, uint32_t row)
{
    const uint32_t width = steps.width;
    // Group g starts at pixel width + 4 g: above row `row` for g < ((row - 1) width) / 4, rounded up.
    const uint64_t startAbove = row > 1 ? ((uint64_t(row) - 1) * width + 3) / 4 : 0;
    const uint32_t end = startAbove < steps.groups ? uint32_t(startAbove) : steps.groups;
    const __m128i fade = _mm_load_si128(reinterpret_cast<const __m128i*>(BlurFade));
    uint32_t* p = steps.pixels + width + size_t(steps.done) * 4;
    for (uint32_t g = steps.done; g < end; ++g, p += 4) {
        const __m128i below = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + width));
        const __m128i above = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - width));
        const __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 4));
        const __m128i right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4));
        const __m128i a = _mm_avg_epu8(below, above);
        const __m128i b = _mm_avg_epu8(left, right);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_subs_epu8(_mm_avg_epu8(a, b), fade));
    }
    steps.done = end;
    if (end == steps.groups && !steps.tailCleared) {
        std::memset(p, 0, size_t(width) * 4);
        steps.tailCleared = true;
    }
}

void MotionBlur(int passes)
{
    ForgetDrawnPicture();
    const uint32_t height = Screen.ViewHeight;
    for (int i = 0; i < passes; ++i) {
        MotionBlurSteps steps = StartMotionBlur(Screen.FrameBuffer, Screen.ViewWidth, height);
        MotionBlurUpToRow(steps, height);
    }
}
