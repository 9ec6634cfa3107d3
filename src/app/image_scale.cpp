/*
 * Cuts the source into dstWidth by dstHeight boxes and turns each box into one destination pixel,
 * keeping no state between calls. Neighbouring boxes share a boundary, so each source pixel falls
 * in exactly one box.
 */
#include "app/image_scale.h"

namespace {
// Box i of n over a source of `size` pixels: [i * size / n, (i + 1) * size / n), never empty
// for n <= size.
int BoxStart(int i, int size, int n)
{
    // The product is taken in 64 bits, where i * size cannot overflow. For size 10 and n 4 the
    // boxes start at 0, 2, 5 and 7, and the last ends at 10.
    return int(int64_t(i) * size / n);
}
} // namespace

void ShrinkImage(const uint32_t* src, int srcWidth, int srcHeight, uint32_t* dst, int dstPitch, int dstWidth,
                 int dstHeight)
{
    for (int dy = 0; dy < dstHeight; ++dy) {
        const int y0 = BoxStart(dy, srcHeight, dstHeight), y1 = BoxStart(dy + 1, srcHeight, dstHeight);
        for (int dx = 0; dx < dstWidth; ++dx) {
            const int x0 = BoxStart(dx, srcWidth, dstWidth), x1 = BoxStart(dx + 1, srcWidth, dstWidth);
            uint64_t sum[3] = {}, lit = 0;
            for (int y = y0; y < y1; ++y) {
                const uint32_t* row = src + int64_t(y) * srcWidth;
                for (int x = x0; x < x1; ++x) {
                    const uint32_t p = row[x] & 0x00ffffffu;
                    if (p == 0)
                        continue;
                    sum[0] += p & 0xff;
                    sum[1] += p >> 8 & 0xff;
                    sum[2] += p >> 16;
                    ++lit;
                }
            }
            uint32_t out = 0;
            // Adding lit / 2 rounds to the nearest value: a sum of 5 over 2 lit pixels gives (5 +
            // 1) / 2 = 3.
            if (lit != 0)
                for (int c = 0; c < 3; ++c)
                    out |= uint32_t((sum[c] + lit / 2) / lit) << (8 * c);
            dst[int64_t(dy) * dstPitch + dx] = out;
        }
    }
}
