// The four-pixel span routines against the scalar references, on random spans and triangles
// (fixed seeds), into depth buffers pre-filled with random values so that the masked stores
// keep some lanes and change others. Whole frame and depth buffers must match.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "raster/span_reference.h"
#include "raster_canvas.h"

namespace {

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

constexpr uint16_t Sizes[][2] = {{37, 5}, {133, 3}, {8, 2}};

TEST(SimdVersusReference, GouraudSpans)
{
    Random rnd(11);
    for (auto [w, h] : Sizes) {
        Buffers b(w, h);
        for (int n = 0; n < 4000; ++n) {
            b.Fill(rnd, false);
            const int16_t y = rnd.Row(h);
            const GouraudSpanEnd e0{rnd.Column(w), rnd.Depth(), rnd.Channel(), rnd.Channel(), rnd.Channel()};
            const GouraudSpanEnd e1{rnd.Column(w), rnd.Depth(), rnd.Channel(), rnd.Channel(), rnd.Channel()};
            DrawGouraudSpan(y, e0, e1, b.simd.Target());
            reference::GouraudSpan(y, e0, e1, b.ref.Target());
            ASSERT_TRUE(b.Same()) << w << "x" << h << " y " << y << " x " << e0.x << ".." << e1.x << " z " << e0.z
                                  << ".." << e1.z << " b " << e0.b << ".." << e1.b;
        }
    }
}

TEST(SimdVersusReference, FlatSpans)
{
    Random rnd(12);
    for (auto [w, h] : Sizes) {
        Buffers b(w, h);
        for (int n = 0; n < 4000; ++n) {
            b.Fill(rnd, false);
            const int16_t y = rnd.Row(h), xa = rnd.Column(w), xb = rnd.Column(w);
            const int32_t za = rnd.Depth(), zb = rnd.Depth();
            const uint32_t colour = uint32_t(rnd.engine());
            DrawFlatSpan(y, xa, xb, za, zb, colour, b.simd.Target());
            reference::FlatSpan(y, xa, xb, za, zb, colour, b.ref.Target());
            ASSERT_TRUE(b.Same()) << w << "x" << h << " y " << y << " x " << xa << ".." << xb << " z " << za << ".."
                                  << zb;
        }
    }
}

// Some spans are level (dz = 0) over stored depths equal to theirs, so that equal depths meet
// both the strict group test and the tail's less-or-equal.
TEST(SimdVersusReference, FloatDepthSpans)
{
    Random rnd(13);
    for (auto [w, h] : Sizes) {
        Buffers b(w, h);
        for (int n = 0; n < 4000; ++n) {
            b.Fill(rnd, true);
            const int16_t y = rnd.Row(h), xa = rnd.Column(w), xb = rnd.Column(w);
            const float za = rnd.Float(900.0f, 1100.0f);
            const bool level = rnd.Chance(25);
            const float zb = level ? za : rnd.Float(900.0f, 1100.0f);
            if (level)
                for (size_t i = 0; i < b.simd.depth.size(); ++i)
                    if (rnd.Chance(50))
                        b.simd.depth[i] = b.ref.depth[i] = FloatBits(za);
            const uint32_t colour = uint32_t(rnd.engine());
            DrawFlatSpanFloat(y, xa, xb, za, zb, colour, b.simd.Target());
            reference::FlatSpanFloat(y, xa, xb, za, zb, colour, b.ref.Target());
            ASSERT_TRUE(b.Same()) << w << "x" << h << " y " << y << " x " << xa << ".." << xb << " z " << za << ".."
                                  << zb;
        }
    }
}

// Corners mostly near the view (so triangles cross every border), sometimes far outside.
PackedPoint RandomCorner(Random& rnd, int w, int h)
{
    if (rnd.Chance(5))
        return MakePackedPoint(int16_t(rnd.Int(-20000, 20000)), int16_t(rnd.Int(-20000, 20000)));
    return MakePackedPoint(int16_t(rnd.Int(-w / 2, w + w / 2)), int16_t(rnd.Int(-h / 2, h + h / 2)));
}

constexpr uint16_t TriangleSizes[][2] = {{37, 29}, {64, 48}};

TEST(SimdVersusReference, GouraudTriangles)
{
    Random rnd(21);
    for (auto [w, h] : TriangleSizes) {
        Buffers b(w, h);
        for (int n = 0; n < 1500; ++n) {
            b.Fill(rnd, false);
            PackedPoint p[3];
            GouraudCorner c[3];
            for (int i = 0; i < 3; ++i) {
                p[i] = RandomCorner(rnd, w, h);
                c[i] = {uint16_t(rnd.Int(0, 255)), uint16_t(rnd.Int(0, 255)), uint16_t(rnd.Int(0, 255)),
                        int16_t(rnd.Int(-32768, 32767))};
            }
            DrawGouraudTriangle(p[0], p[1], p[2], c[0], c[1], c[2], b.simd.Target());
            reference::GouraudTriangle(p[0], p[1], p[2], c[0], c[1], c[2], b.ref.Target());
            ASSERT_TRUE(b.Same()) << "triangle " << n << " of " << w << "x" << h;
        }
    }
}

TEST(SimdVersusReference, FlatTriangles)
{
    Random rnd(22);
    for (auto [w, h] : TriangleSizes) {
        Buffers b(w, h);
        for (int n = 0; n < 1500; ++n) {
            b.Fill(rnd, false);
            PackedPoint p[3];
            int16_t z[3];
            for (int i = 0; i < 3; ++i) {
                p[i] = RandomCorner(rnd, w, h);
                z[i] = int16_t(rnd.Int(-32768, 32767));
            }
            const uint32_t colour = uint32_t(rnd.engine());
            DrawFlatTriangle(p[0], p[1], p[2], z[0], z[1], z[2], colour, b.simd.Target());
            reference::FlatTriangle(p[0], p[1], p[2], z[0], z[1], z[2], colour, b.ref.Target());
            ASSERT_TRUE(b.Same()) << "triangle " << n << " of " << w << "x" << h;
        }
    }
}

TEST(SimdVersusReference, FloatDepthTriangles)
{
    Random rnd(23);
    for (auto [w, h] : TriangleSizes) {
        Buffers b(w, h);
        for (int n = 0; n < 1500; ++n) {
            b.Fill(rnd, true);
            PackedPoint p[3];
            float z[3];
            for (int i = 0; i < 3; ++i) {
                p[i] = RandomCorner(rnd, w, h);
                z[i] = rnd.Float(900.0f, 1100.0f);
            }
            const uint32_t colour = uint32_t(rnd.engine());
            DrawFlatTriangleFloat(p[0], p[1], p[2], z[0], z[1], z[2], colour, b.simd.Target());
            reference::FlatTriangleFloat(p[0], p[1], p[2], z[0], z[1], z[2], colour, b.ref.Target());
            ASSERT_TRUE(b.Same()) << "triangle " << n << " of " << w << "x" << h;
        }
    }
}

} // namespace
