// Random cases for comparing a rasterizer with its scalar reference: a generator of columns,
// rows and depths that favour the borders, two buffer pairs pre-filled with random pixels and
// depths (so masked stores keep some lanes and change others), and the comparison loop.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "raster_canvas.h"

struct Random {
    std::mt19937 engine;
    explicit Random(uint32_t seed) : engine(seed) {}
    int32_t Int(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(engine); }
    bool Chance(int percent) { return Int(0, 99) < percent; }
    float Float(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(engine); }

    // Columns: mostly around the view, sometimes on a border, sometimes anywhere in 16 bits.
    int16_t Column(int width)
    {
        if (Chance(10))
            return int16_t(Int(-32768, 32767));
        if (Chance(15)) {
            const int borders[] = {-1, 0, 1, width - 1, width, width + 1};
            return int16_t(borders[Int(0, 5)]);
        }
        return int16_t(Int(-width / 2, width + width / 2));
    }
    int16_t Row(int height) { return Chance(10) ? int16_t(Int(-2, height + 1)) : int16_t(Int(0, height - 1)); }
    // 24.8 depths of 16-bit z, and now and then any 32-bit value (wrap-around, lane rounding).
    int32_t Depth() { return Chance(15) ? int32_t(engine()) : Int(-32768, 32767) * 256 + Int(0, 255); }
    int32_t Channel() { return Chance(5) ? Int(-300, 600) : Int(0, 255); }
};

struct Buffers {
    Canvas simd, ref;
    Buffers(uint16_t w, uint16_t h) : simd(w, h), ref(w, h) {}

    void Fill(Random& rnd, bool floatDepth)
    {
        for (size_t i = 0; i < simd.depth.size(); ++i) {
            simd.frame[i] = uint32_t(rnd.engine());
            simd.depth[i] = floatDepth ? FloatBits(rnd.Float(900.0f, 1100.0f)) : rnd.Depth();
        }
        ref = simd;
    }
    bool Same() const { return simd.frame == ref.frame && simd.depth == ref.depth; }
};

// Runs `cases` random cases per target size: refills both buffer pairs, lets drawCase draw the
// same case with the four-pixel routine and with the reference, and compares whole buffers.
// drawCase returns a description of its case for the failure message.
template <class DrawCase>
void Compare(uint32_t seed, bool floatDepth, std::initializer_list<std::pair<uint16_t, uint16_t>> sizes, int cases,
             DrawCase&& drawCase)
{
    Random rnd(seed);
    for (auto [w, h] : sizes) {
        Buffers b(w, h);
        for (int n = 0; n < cases; ++n) {
            b.Fill(rnd, floatDepth);
            const std::string what = drawCase(rnd, b);
            ASSERT_TRUE(b.Same()) << w << "x" << h << " case " << n << ": " << what;
        }
    }
}

inline const auto SpanSizes = {std::pair<uint16_t, uint16_t>{37, 5}, {133, 3}, {8, 2}};

inline std::string Describe(int16_t y, int16_t xa, int16_t xb, double za, double zb)
{
    std::ostringstream s;
    s << "y " << y << " x " << xa << ".." << xb << " z " << za << ".." << zb;
    return s.str();
}

// Corners mostly near the view (so triangles cross every border), sometimes far outside.
inline PackedPoint RandomCorner(Random& rnd, const Canvas& c)
{
    if (rnd.Chance(5))
        return MakePackedPoint(int16_t(rnd.Int(-20000, 20000)), int16_t(rnd.Int(-20000, 20000)));
    const int w = c.width, h = c.height;
    return MakePackedPoint(int16_t(rnd.Int(-w / 2, w + w / 2)), int16_t(rnd.Int(-h / 2, h + h / 2)));
}

inline const auto TriangleSizes = {std::pair<uint16_t, uint16_t>{37, 29}, {64, 48}};

// A 512 x 512 map of random texels.
inline std::vector<uint32_t> RandomMap(uint32_t seed)
{
    std::mt19937 engine(seed);
    std::vector<uint32_t> map(512 * 512);
    for (uint32_t& texel : map)
        texel = uint32_t(engine());
    return map;
}

// A 512 x 512 map whose texel i holds tag | i: every sample tells where it was taken.
inline std::vector<uint32_t> IndexMap(uint32_t tag)
{
    std::vector<uint32_t> map(512 * 512);
    for (uint32_t i = 0; i < map.size(); ++i)
        map[i] = tag | i;
    return map;
}
