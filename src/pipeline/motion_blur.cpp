// Motion blur: every pixel becomes the rounded-up mean of the means of its vertical and its
// 4-apart horizontal neighbours, minus 1, filtered in place four pixels at a time.
#include <algorithm>
#include <cstring>
#include <emmintrin.h>

#include "pipeline/drawn_regions.h"
#include "pipeline/motion_blur.h"
#include "pipeline/render_frame.h"
#include "pipeline/screen.h"

// Subtracted with saturation from every byte of the filtered picture.
alignas(16) static const uint8_t BlurFade[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

namespace {

/*
 * How far a pass spreads light into a black picture that is lit only inside a rectangle R. A
 * pixel reads the old pixels below it and 4 further on and the new ones above it and 4 back;
 * every new byte is at most avg(avg(255, 255), avg(255, 255)) - 1 = 254, and R's last row and
 * last four columns, which read 0 below or on the right, at most avg(254, 127) - 1 = 190. A
 * pixel whose two old neighbours are 0 gets light only from the new ones above (a) and before
 * it (l), at most avg(ceil(a / 2), ceil(l / 2)) - 1. So:
 * - every row above R's top row less one is 0;
 * - a row below R whose largest byte is N, under one whose largest is N', has N <= f(N') =
 *   ceil(N' / 2) - 1, as l may come from the end of the row above: 190 -> 94 -> 46 -> 22 ->
 *   10 -> 4 -> 1 -> 0, six rows at most;
 * - where the light cannot cross a row end (R one group or more from the left end and its
 *   reach short of the right end), l of a row below R comes from its own row, or from the end
 *   of the row above, which is at most 2 there (below), and then N <= g(N'), g(m) being the
 *   largest x with x <= avg(ceil(x / 2), ceil(m / 2)) - 1: 190 -> 63 -> 21 -> 7 -> 2 -> 0,
 *   four rows at most; by columns the same, the largest byte of a column right of R at most g
 *   of the one a group before it: four groups at most; and pixels more than a group left of R
 *   are 0.
 */
constexpr int32_t BlurSpreadRows = 4;
constexpr int32_t BlurSpreadGroups = 4;
constexpr int32_t BlurSpreadRowsAcrossRowEnds = 6;
constexpr int32_t GroupPixels = 4;

// The rectangle from the first to the last lit pixel of a run of groups (flat indices): exact
// in one row, whole rows where the run's lit pixels lie in more than one.
PixelRect LitRun(uint64_t first, uint64_t last, uint32_t width)
{
    const uint64_t firstRow = first / width, lastRow = last / width;
    if (firstRow == lastRow)
        return PixelRect{int32_t(first - firstRow * width), int32_t(firstRow), int32_t(last - lastRow * width) + 1,
                         int32_t(firstRow) + 1};
    return PixelRect{0, int32_t(firstRow), int32_t(width), int32_t(lastRow) + 1};
}

// The bits of the pixels of a group that are not 0, four to a pixel.
inline uint32_t LitBits(__m128i v)
{
    return uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128()))) ^ 0xffffu;
}

// Groups filtered between two looks at whether they are lit: a look costs little next to 16
// groups, and only the first and the last lit stretch of a run are searched group by group.
constexpr uint32_t LitStretch = 16;

inline uint32_t GroupLitBits(const uint32_t* base, uint32_t g)
{
    return LitBits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(base + size_t(g) * 4)));
}

// Adds the pixels from the first lit one of groups first .. firstEnd - 1 to the last lit one of
// groups last .. lastEnd - 1 (each stretch holds a lit pixel) to the lit part.
void AddLitPixels(MotionBlurSteps& steps, uint32_t first, uint32_t firstEnd, uint32_t last, uint32_t lastEnd)
{
    const uint32_t* base = steps.pixels + steps.width;
    uint32_t bits = 0;
    for (; first < firstEnd && (bits = GroupLitBits(base, first)) == 0; ++first) {
    }
    const uint64_t firstPixel = steps.width + uint64_t(first) * 4 + (__builtin_ctz(bits) >> 2);
    for (; lastEnd > last && (bits = GroupLitBits(base, lastEnd - 1)) == 0; --lastEnd) {
    }
    const uint64_t lastPixel = steps.width + uint64_t(lastEnd - 1) * 4 + ((31 - __builtin_clz(bits)) >> 2);
    steps.lit = UniteRects(steps.lit, LitRun(firstPixel, lastPixel, steps.width));
}

// Filters groups first .. end - 1 in order and, when tracking, adds where they are lit.
template <bool Track>
void FilterGroups(MotionBlurSteps& steps, uint32_t first, uint32_t end)
{
    const uint32_t width = steps.width;
    const __m128i fade = _mm_load_si128(reinterpret_cast<const __m128i*>(BlurFade));
    uint32_t* p = steps.pixels + width + size_t(first) * 4;
    uint32_t firstLit = end, lastLit = end; // the first and the last lit stretch
    // The group to the left is the one just filtered: kept in a register, not read back.
    __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 4));
    for (uint32_t g = first; g < end;) {
        const uint32_t stretch = g, stretchEnd = Track && end - g > LitStretch ? g + LitStretch : end;
        __m128i any = _mm_setzero_si128();
        for (; g < stretchEnd; ++g, p += 4) {
            const __m128i below = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + width));
            const __m128i above = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - width));
            const __m128i right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4));
            const __m128i a = _mm_avg_epu8(below, above);
            const __m128i b = _mm_avg_epu8(left, right);
            left = _mm_subs_epu8(_mm_avg_epu8(a, b), fade);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), left);
            if (Track)
                any = _mm_or_si128(any, left);
        }
        if (Track && LitBits(any) != 0) {
            firstLit = firstLit == end ? stretch : firstLit;
            lastLit = stretch;
        }
    }
    if (Track && firstLit != end)
        AddLitPixels(steps, firstLit, std::min(firstLit + LitStretch, end), lastLit, std::min(lastLit + LitStretch, end));
}

// The first pixel of the rows after the tail, which the pass leaves as they are.
uint64_t UntouchedFrom(uint32_t width, uint32_t height, uint32_t groups)
{
    return height >= 4 ? 2 * uint64_t(width) + 4 * uint64_t(groups) : width;
}

} // namespace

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
    steps.reach = PixelRect{0, 0, int32_t(width), int32_t(height)};
    return steps;
}

PixelRect MotionBlurReach(const PixelRect& lit, uint32_t width, uint32_t height)
{
    if (lit.Empty())
        return PixelRect{};
    const int32_t w = int32_t(width);
    // A view narrower than a group, whose groups span rows, is filtered whole.
    if (w < GroupPixels)
        return PixelRect{0, 0, w, int32_t(height)};
    PixelRect r{lit.left - GroupPixels, lit.top - 1, lit.right + BlurSpreadGroups * GroupPixels,
                lit.bottom + BlurSpreadRows};
    // Where the light may cross a row end, the rows are taken whole, so that the flat order of
    // the groups carries it on.
    if (r.left < 0 || r.right > w) {
        r = PixelRect{0, lit.top - 1, w, lit.bottom + BlurSpreadRowsAcrossRowEnds};
    }
    r.top = std::max(r.top, 0);
    r.bottom = std::min(r.bottom, int32_t(height));
    return r.Empty() ? PixelRect{} : r;
}

MotionBlurSteps StartMotionBlur(uint32_t* pixels, uint32_t width, uint32_t height, const PixelRect& litBefore)
{
    MotionBlurSteps steps = StartMotionBlur(pixels, width, height);
    PixelRect lit = litBefore;
    lit.left = std::max(lit.left, 0);
    lit.top = std::max(lit.top, 0);
    lit.right = std::min(lit.right, int32_t(width));
    lit.bottom = std::min(lit.bottom, int32_t(height));
    steps.reach = MotionBlurReach(lit, width, height);
    steps.row = steps.reach.top;
    steps.trackLit = true;
    // The rows after the tail keep their pixels: where they are lit, exactly (a row or two).
    const uint64_t from = UntouchedFrom(width, height, steps.groups);
    for (int32_t y = std::max<int32_t>(lit.top, int32_t(from / std::max(width, 1u))); y < lit.bottom; ++y) {
        const uint32_t* row = pixels + size_t(y) * width;
        int32_t x0 = std::max<int32_t>(lit.left, int32_t(std::max<int64_t>(int64_t(from) - int64_t(y) * width, 0)));
        int32_t x1 = lit.right;
        while (x0 < x1 && row[x0] == 0)
            ++x0;
        while (x1 > x0 && row[x1 - 1] == 0)
            --x1;
        if (x0 < x1)
            steps.lit = UniteRects(steps.lit, PixelRect{x0, y, x1, y + 1});
    }
    return steps;
}

void MotionBlurUpToRow(MotionBlurSteps& steps, uint32_t row)
{
    const uint64_t width = steps.width;
    // Group g starts at pixel width + 4 g: above row `row` for g < ((row - 1) width) / 4, rounded up.
    const uint64_t startAbove = row > 1 ? ((uint64_t(row) - 1) * width + 3) / 4 : 0;
    const uint32_t end = startAbove < steps.groups ? uint32_t(startAbove) : steps.groups;
    const PixelRect& reach = steps.reach;
    if (!steps.trackLit && reach.left == 0 && reach.right == int32_t(width)) {
        // Whole rows: one run.
        if (steps.done < end)
            FilterGroups<false>(steps, steps.done, end);
        steps.done = std::max(steps.done, end);
    }
    for (; steps.row < reach.bottom && steps.done < end; ++steps.row) {
        // The groups that hold a pixel of the row's columns left .. right - 1.
        const uint64_t from = uint64_t(steps.row) * width + uint64_t(reach.left);
        const uint64_t to = uint64_t(steps.row) * width + uint64_t(reach.right);
        const uint64_t firstGroup = from > width ? (from - width) / 4 : 0;
        const uint64_t endGroup = to > width ? (to - width + 3) / 4 : 0;
        const uint32_t first = uint32_t(std::max<uint64_t>(firstGroup, steps.done));
        const uint32_t last = uint32_t(std::min<uint64_t>(endGroup, steps.groups));
        const uint32_t stop = std::min(last, end);
        if (first < stop) {
            if (steps.trackLit)
                FilterGroups<true>(steps, first, stop);
            else
                FilterGroups<false>(steps, first, stop);
        }
        steps.done = std::max(steps.done, stop);
        if (last > end)
            break; // the rest of the row waits for the next step
    }
    if (end == steps.groups && !steps.tailCleared) {
        std::memset(steps.pixels + width + size_t(steps.groups) * 4, 0, size_t(width) * 4);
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
