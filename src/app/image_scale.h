// Shrinking a 32-bit picture for the gallery's tiles.
#pragma once
#include <cstdint>

// Each destination pixel is the mean, per colour byte, of the lit (not black) pixels of its
// source box, or black when the box has none. A plain box mean would fade a one-pixel line
// or a node to a fraction of its colour; taking only the lit pixels keeps thin drawings as
// bright as they are and surfaces at their colour. dstWidth <= srcWidth, dstHeight <=
// srcHeight, both at least 1; the unused byte of the result is 0.
void ShrinkImage(const uint32_t* src, int srcWidth, int srcHeight, uint32_t* dst, int dstPitch, int dstWidth,
                 int dstHeight);
