// Exactly-sized frame and depth buffers for rasterizer tests (so the sanitizers catch any
// write outside them), with a coverage picture for readable expectations.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "raster/raster_target.h"

struct Canvas {
    uint16_t width, height;
    std::vector<uint32_t> frame;
    std::vector<int32_t> depth;

    Canvas(uint16_t w, uint16_t h, int32_t depthFill = DepthFar)
        : width(w), height(h), frame(size_t(w) * h, 0), depth(size_t(w) * h, depthFill)
    {
    }

    static Canvas ForFloatDepth(uint16_t w, uint16_t h) { return Canvas(w, h, int32_t(DepthFarFloatBits)); }

    RasterTarget Target() { return RasterTarget{frame.data(), depth.data(), width, height}; }

    uint32_t Pixel(int x, int y) const { return frame[size_t(y) * width + x]; }
    int32_t Depth(int x, int y) const { return depth[size_t(y) * width + x]; }
    float FloatDepth(int x, int y) const
    {
        float z;
        std::memcpy(&z, &depth[size_t(y) * width + x], 4);
        return z;
    }

    // One string per row: '#' where a pixel was written (frame non-zero), '.' elsewhere.
    std::vector<std::string> Coverage() const
    {
        std::vector<std::string> rows(height, std::string(width, '.'));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (Pixel(x, y) != 0)
                    rows[y][x] = '#';
        return rows;
    }

    int Written() const
    {
        int n = 0;
        for (uint32_t p : frame)
            n += p != 0;
        return n;
    }
};

inline int32_t FloatBits(float z)
{
    int32_t bits;
    std::memcpy(&bits, &z, 4);
    return bits;
}
