// The four-pixel span routines against the scalar references, on random spans and triangles
// (fixed seeds), into depth buffers pre-filled with random values so that the masked stores
// keep some lanes and change others. Whole frame and depth buffers must match.
#include <gtest/gtest.h>

#include <random>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>

#include "span_reference.h"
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

const auto SpanSizes = {std::pair<uint16_t, uint16_t>{37, 5}, {133, 3}, {8, 2}};

std::string Describe(int16_t y, int16_t xa, int16_t xb, double za, double zb)
{
    std::ostringstream s;
    s << "y " << y << " x " << xa << ".." << xb << " z " << za << ".." << zb;
    return s.str();
}

TEST(SimdVersusReference, GouraudSpans)
{
    Compare(11, false, SpanSizes, 4000, [](Random& rnd, Buffers& b) {
        const int16_t y = rnd.Row(b.simd.height);
        const int w = b.simd.width;
        const GouraudSpanEnd e0{rnd.Column(w), rnd.Depth(), rnd.Channel(), rnd.Channel(), rnd.Channel()};
        const GouraudSpanEnd e1{rnd.Column(w), rnd.Depth(), rnd.Channel(), rnd.Channel(), rnd.Channel()};
        DrawGouraudSpan(y, e0, e1, b.simd.Target());
        reference::GouraudSpan(y, e0, e1, b.ref.Target());
        return Describe(y, e0.x, e1.x, e0.z, e1.z) + " blue " + std::to_string(e0.b) + ".." + std::to_string(e1.b);
    });
}

TEST(SimdVersusReference, FlatSpans)
{
    Compare(12, false, SpanSizes, 4000, [](Random& rnd, Buffers& b) {
        const int16_t y = rnd.Row(b.simd.height), xa = rnd.Column(b.simd.width), xb = rnd.Column(b.simd.width);
        const int32_t za = rnd.Depth(), zb = rnd.Depth();
        const uint32_t colour = uint32_t(rnd.engine());
        DrawFlatSpan(y, xa, xb, za, zb, colour, b.simd.Target());
        reference::FlatSpan(y, xa, xb, za, zb, colour, b.ref.Target());
        return Describe(y, xa, xb, za, zb);
    });
}

// Some spans are level (dz = 0) over stored depths equal to theirs, so that equal depths meet
// both the strict group test and the tail's less-or-equal.
TEST(SimdVersusReference, FloatDepthSpans)
{
    Compare(13, true, SpanSizes, 4000, [](Random& rnd, Buffers& b) {
        const int16_t y = rnd.Row(b.simd.height), xa = rnd.Column(b.simd.width), xb = rnd.Column(b.simd.width);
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
        return Describe(y, xa, xb, za, zb);
    });
}

// Corners mostly near the view (so triangles cross every border), sometimes far outside.
PackedPoint RandomCorner(Random& rnd, const Canvas& c)
{
    if (rnd.Chance(5))
        return MakePackedPoint(int16_t(rnd.Int(-20000, 20000)), int16_t(rnd.Int(-20000, 20000)));
    const int w = c.width, h = c.height;
    return MakePackedPoint(int16_t(rnd.Int(-w / 2, w + w / 2)), int16_t(rnd.Int(-h / 2, h + h / 2)));
}

const auto TriangleSizes = {std::pair<uint16_t, uint16_t>{37, 29}, {64, 48}};

TEST(SimdVersusReference, GouraudTriangles)
{
    Compare(21, false, TriangleSizes, 1500, [](Random& rnd, Buffers& b) {
        PackedPoint p[3];
        GouraudCorner c[3];
        for (int i = 0; i < 3; ++i) {
            p[i] = RandomCorner(rnd, b.simd);
            c[i] = {uint16_t(rnd.Int(0, 255)), uint16_t(rnd.Int(0, 255)), uint16_t(rnd.Int(0, 255)),
                    int16_t(rnd.Int(-32768, 32767))};
        }
        DrawGouraudTriangle(p[0], p[1], p[2], c[0], c[1], c[2], b.simd.Target());
        reference::GouraudTriangle(p[0], p[1], p[2], c[0], c[1], c[2], b.ref.Target());
        return std::string("gouraud triangle");
    });
}

TEST(SimdVersusReference, FlatTriangles)
{
    Compare(22, false, TriangleSizes, 1500, [](Random& rnd, Buffers& b) {
        PackedPoint p[3];
        int16_t z[3];
        for (int i = 0; i < 3; ++i) {
            p[i] = RandomCorner(rnd, b.simd);
            z[i] = int16_t(rnd.Int(-32768, 32767));
        }
        const uint32_t colour = uint32_t(rnd.engine());
        DrawFlatTriangle(p[0], p[1], p[2], z[0], z[1], z[2], colour, b.simd.Target());
        reference::FlatTriangle(p[0], p[1], p[2], z[0], z[1], z[2], colour, b.ref.Target());
        return std::string("flat triangle");
    });
}

TEST(SimdVersusReference, FloatDepthTriangles)
{
    Compare(23, true, TriangleSizes, 1500, [](Random& rnd, Buffers& b) {
        PackedPoint p[3];
        float z[3];
        for (int i = 0; i < 3; ++i) {
            p[i] = RandomCorner(rnd, b.simd);
            z[i] = rnd.Float(900.0f, 1100.0f);
        }
        const uint32_t colour = uint32_t(rnd.engine());
        DrawFlatTriangleFloat(p[0], p[1], p[2], z[0], z[1], z[2], colour, b.simd.Target());
        reference::FlatTriangleFloat(p[0], p[1], p[2], z[0], z[1], z[2], colour, b.ref.Target());
        return std::string("float-depth triangle");
    });
}

} // namespace
