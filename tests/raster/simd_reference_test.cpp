// The four-pixel span routines against the scalar references, on random spans and triangles
// (fixed seeds), into depth buffers pre-filled with random values so that the masked stores
// keep some lanes and change others. Whole frame and depth buffers must match.
#include <gtest/gtest.h>

#include <string>

#include "random_compare.h"
#include "span_reference.h"

namespace {

// Channel ends now and then lie outside 0..255, so clamping is compared too. The two columns come
// in either order, and both routines must handle a span given right to left.
TEST(SimdVersusReference, GouraudSpans)
{
    Compare(11, false, SpanSizes, 4000, [](Random& rnd, Buffers& b) {
        const int16_t y = rnd.Row(b.simd.height);
        const int w = b.simd.width;
        // A braced list is evaluated left to right, which keeps the random draws in a fixed order.
        // Moving a draw changes every later case of this seed.
        const GouraudSpanEnd e0{rnd.Column(w), rnd.Depth(), rnd.Channel(), rnd.Channel(), rnd.Channel()};
        const GouraudSpanEnd e1{rnd.Column(w), rnd.Depth(), rnd.Channel(), rnd.Channel(), rnd.Channel()};
        DrawGouraudSpan(y, e0, e1, b.simd.Target());
        reference::GouraudSpan(y, e0, e1, b.ref.Target());
        return Describe(y, e0.x, e1.x, e0.z, e1.z) + " blue " + std::to_string(e0.b) + ".." + std::to_string(e1.b);
    });
}

// Columns on the borders matter here: a span that starts exactly at the width passes the
// reference's rejection test, yet has no pixels left after the right end is cut.
TEST(SimdVersusReference, FlatSpans)
{
    Compare(12, false, SpanSizes, 4000, [](Random& rnd, Buffers& b) {
        const int16_t y = rnd.Row(b.simd.height), xa = rnd.Column(b.simd.width), xb = rnd.Column(b.simd.width);
        const int32_t za = rnd.Depth(), zb = rnd.Depth();
        // Byte 3 of the colour is random as well, so the case also checks that the stored pixel
        // has 0xff there.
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
    // The true flag fills the depth buffers with float bit patterns from 900 to 1100, the range
    // the span ends are drawn from, so both outcomes of the depth test occur.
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

// Corner depths span all 16 bits, so two corners can be 65535 apart, more than a signed 16-bit
// difference holds.
TEST(SimdVersusReference, GouraudTriangles)
{
    Compare(21, false, TriangleSizes, 1500, [](Random& rnd, Buffers& b) {
        PackedPoint p[3];
        GouraudCorner c[3];
        for (int i = 0; i < 3; ++i) {
            // Only the canvas size is read here, and it is the same for both buffers. Corners are
            // left unsorted, so every vertical order reaches the sorting step.
            p[i] = RandomCorner(rnd, b.simd);
            c[i] = {uint16_t(rnd.Int(0, 255)), uint16_t(rnd.Int(0, 255)), uint16_t(rnd.Int(0, 255)),
                    int16_t(rnd.Int(-32768, 32767))};
        }
        DrawGouraudTriangle(p[0], p[1], p[2], c[0], c[1], c[2], b.simd.Target());
        reference::GouraudTriangle(p[0], p[1], p[2], c[0], c[1], c[2], b.ref.Target());
        return std::string("gouraud triangle");
    });
}

// Each row becomes one flat span, so this compares the edge walk and the span together; depths
// reach the span in 24.8, while columns are shifted down to whole pixels.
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
    // Depths are compared as bit patterns with no tolerance, so both sides must add the row steps
    // in the same order and precision. A closed-form depth could differ in the last bit and fail.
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
