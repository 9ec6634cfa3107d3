// Constant vectors read by the four-pixel span loops (16-byte aligned, never written).
#pragma once
#include <cstdint>

// float32 0, 1, 2, 3: lane i of a span vector starts at start + LaneFactors[i] * slope.
alignas(16) extern const float LaneFactors[4];
// Sixteen bytes 0xff: the alpha byte of every Gouraud pixel.
alignas(16) extern const uint8_t AlphaBytes[16];
// Four words 0x0003ffff (512 * 512 - 1): keeps a texel index inside a 512 x 512 map.
alignas(16) extern const uint32_t MapIndexMask[4];
// 0x00ffffff, then three words 0xffffffff: the lane mask of the Gouraud line.
alignas(16) extern const uint32_t LineLaneMask[4];
