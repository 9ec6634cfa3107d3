// What every rasterizer draws into, and the shared corner format.
#pragma once
#include <cstdint>

// Signed 16-bit x in the high half, signed 16-bit y in the low half.
using PackedPoint = uint32_t;

inline PackedPoint MakePackedPoint(int16_t x, int16_t y)
{
    return (uint32_t(uint16_t(x)) << 16) | uint16_t(y);
}
inline int16_t PackedX(PackedPoint p) { return int16_t(p >> 16); }
inline int16_t PackedY(PackedPoint p) { return int16_t(p & 0xffff); }

// A coordinate pair of a 512 x 512 map (a texture or environment coordinate): column u in the
// low half, row v in the high half, 16 bits each.
using MapCoord = uint32_t;

inline uint16_t MapCoordU(MapCoord c) { return uint16_t(c & 0xffff); }
inline uint16_t MapCoordV(MapCoord c) { return uint16_t(c >> 16); }
inline MapCoord MakeMapCoord(uint16_t u, uint16_t v) { return uint32_t(u) | uint32_t(v) << 16; }

// Texels of a 512 x 512 map: index row * 512 + column, and the mask that keeps a linear
// index inside the map (a column past 511 runs into the next row, a row past 511 wraps to 0).
constexpr int32_t MapSide = 512;
constexpr uint32_t MapIndexBits = 0x3ffff;

// One row of a depth that the spans clear as they reach it (RasterTarget::lazyDepth): columns
// left .. right - 1 hold what the faces drawn into it stored or the far value, the others
// whatever was there before. Empty (right <= left) before the first span of the row.
struct LazyDepthRow {
    int32_t left, right;
};

// The frame and depth buffers (width x height, rows top first, pitch = width). The depth
// elements are 24.8 integers, or float32 for the float-depth rasterizer.
struct RasterTarget {
    uint32_t* frame;
    int32_t* depth;
    uint16_t width;
    uint16_t height;
    // The rows this call may write, bandTop .. bandBottom - 1: every row, or one band of them
    // when threads draw the view band by band. A triangle or line is still walked from its own
    // first row, so every pixel of a band gets exactly the values of the whole view.
    int16_t bandTop = 0;
    int16_t bandBottom = INT16_MAX;
    // Null: the depth was cleared before the faces. Otherwise the flat, Gouraud and float-depth
    // spans clear it as they go: row y's state is lazyDepth[y - bandTop], the far value
    // lazyDepthFar (the band is then one slice of a frame, whose depth nothing reads after it).
    LazyDepthRow* lazyDepth = nullptr;
    uint32_t lazyDepthFar = 0;

    bool InBand(int32_t y) const { return y >= bandTop && y < bandBottom; }
};

// Where row offset `offset` of the view (y * width + x) lies in a plane of the deferred rows
// (one slice's rows, from row `top` on); null without a plane.
inline uint32_t* DeferredPlaneAt(uint32_t* plane, int32_t top, int32_t offset, uint16_t width)
{
    return plane ? plane + (offset - top * int32_t(width)) : nullptr;
}

// Depth clear values.
constexpr int32_t DepthFar = 0x13880000;          // 5000 * 65536
constexpr uint32_t DepthFarFloatBits = 0x45bb80cd; // 6000.10009765625f
