// A slice's depth cleared by the spans as they reach it (RasterTarget::lazyDepth) against the
// same faces drawn into a depth cleared before them: the pictures must match byte for byte, and
// so must the depths wherever a row's valid run says the depth holds something. The lazy depth
// starts as random words, as the slice before would leave it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "random_compare.h"
#include "raster/lazy_depth.h"
#include "raster/raster_kernels.h"

namespace {

// The runs of a row of 40 columns after each claim, and what the claim answered.
TEST(LazyDepth, ClaimsKeepOneRunAndFillWhatLiesBetween)
{
    constexpr int32_t Far = 77, Stale = -1;
    std::array<int32_t, 40> depth;
    depth.fill(Stale);
    LazyDepthRow row{0, 0};
    const RasterTarget target{nullptr, depth.data(), 40, 1, 0, 1, &row, uint32_t(Far)};
    struct Step {
        int32_t from, to;
        bool fresh;
        LazyDepthRow run;
        const char* after; // per column: 's' stale, 'f' far, '-' left to the span
    };
    const Step steps[] = {
        {10, 20, true, {10, 20}, "ssssssssss----------ssssssssssssssssssss"},
        {30, 35, true, {10, 35}, "ssssssssss----------ffffffffff-----sssss"},
        {20, 30, false, {10, 35}, "ssssssssss----------ffffffffff-----sssss"},
        {5, 12, false, {5, 35}, "sssssfffff-------------------------sssss"},
        {0, 3, true, {0, 35}, "---ff------------------------------sssss"},
        {33, 38, false, {0, 38}, "---ff------------------------------fffss"},
    };
    for (const Step& s : steps) {
        // The span's columns outside the run take its marks before the claim: a fresh span's are
        // left to it, those of a span that meets the run are filled.
        for (int32_t x = s.from; x < s.to; ++x)
            if (x < row.left || x >= row.right)
                depth[size_t(x)] = 1000 + x;
        const bool fresh = ClaimDepthRow(target, 0, s.from, s.to);
        EXPECT_EQ(fresh, s.fresh) << s.from << ".." << s.to;
        EXPECT_EQ(row.left, s.run.left) << s.from << ".." << s.to;
        EXPECT_EQ(row.right, s.run.right) << s.from << ".." << s.to;
        std::string seen;
        for (int32_t x = 0; x < 40; ++x)
            seen += depth[size_t(x)] == Stale ? 's' : depth[size_t(x)] == Far ? 'f' : '-';
        EXPECT_EQ(seen, s.after) << s.from << ".." << s.to;
        for (int32_t x = s.from; x < s.to; ++x)
            depth[size_t(x)] = 2000; // what the span then writes
    }
}

// One kind of face or span drawn by the given routines into a target.
using Draw = std::function<void(const RasterKernels&, const RasterTarget&)>;

struct Kind {
    const char* name;
    bool floatDepth;
    std::function<Draw(Random&, const Canvas&)> make;
};

// Faces that cover much of the slice (as the big faces that clear lazily do) and small ones.
PackedPoint Corner(Random& rnd, const Canvas& c)
{
    return rnd.Chance(30) ? RandomCorner(rnd, c)
                          : MakePackedPoint(int16_t(rnd.Int(-20, c.width + 20)), int16_t(rnd.Int(-20, c.height + 20)));
}

const Kind Kinds[] = {
    {"flat triangle", false,
     [](Random& rnd, const Canvas& c) -> Draw {
         const PackedPoint p0 = Corner(rnd, c), p1 = Corner(rnd, c), p2 = Corner(rnd, c);
         const int16_t z0 = int16_t(rnd.Int(-32768, 32767)), z1 = int16_t(rnd.Int(-32768, 32767)),
                       z2 = int16_t(rnd.Int(-32768, 32767));
         const uint32_t colour = uint32_t(rnd.engine());
         return [=](const RasterKernels& k, const RasterTarget& t) { k.flatTriangle(p0, p1, p2, z0, z1, z2, colour, t); };
     }},
    {"flat span", false,
     [](Random& rnd, const Canvas& c) -> Draw {
         const int16_t y = rnd.Row(c.height), xa = rnd.Column(c.width), xb = rnd.Column(c.width);
         const int32_t za = rnd.Depth(), zb = rnd.Depth(); // any 32-bit depth: some fail against far
         const uint32_t colour = uint32_t(rnd.engine());
         return [=](const RasterKernels& k, const RasterTarget& t) { k.flatSpan(y, xa, xb, za, zb, colour, t); };
     }},
    {"Gouraud triangle", false,
     [](Random& rnd, const Canvas& c) -> Draw {
         const PackedPoint p0 = Corner(rnd, c), p1 = Corner(rnd, c), p2 = Corner(rnd, c);
         auto colour = [&] {
             return GouraudCorner{uint16_t(rnd.Int(0, 255)), uint16_t(rnd.Int(0, 255)), uint16_t(rnd.Int(0, 255)),
                                  int16_t(rnd.Int(-32768, 32767))};
         };
         const GouraudCorner c0 = colour(), c1 = colour(), c2 = colour();
         return [=](const RasterKernels& k, const RasterTarget& t) { k.gouraudTriangle(p0, p1, p2, c0, c1, c2, t); };
     }},
    {"Gouraud span", false,
     [](Random& rnd, const Canvas& c) -> Draw {
         const int16_t y = rnd.Row(c.height);
         const GouraudSpanEnd a{rnd.Column(c.width), rnd.Depth(), rnd.Channel(), rnd.Channel(), rnd.Channel()};
         const GouraudSpanEnd b{rnd.Column(c.width), rnd.Depth(), rnd.Channel(), rnd.Channel(), rnd.Channel()};
         return [=](const RasterKernels& k, const RasterTarget& t) { k.gouraudSpan(y, a, b, t); };
     }},
    {"float-depth triangle", true,
     [](Random& rnd, const Canvas& c) -> Draw {
         const PackedPoint p0 = Corner(rnd, c), p1 = Corner(rnd, c), p2 = Corner(rnd, c);
         const float z0 = rnd.Float(900.0f, 1100.0f), z1 = rnd.Float(900.0f, 1100.0f), z2 = rnd.Float(900.0f, 1100.0f);
         const uint32_t colour = uint32_t(rnd.engine());
         return [=](const RasterKernels& k, const RasterTarget& t) {
             k.flatTriangleFloat(p0, p1, p2, z0, z1, z2, colour, t);
         };
     }},
    {"float-depth span", true,
     [](Random& rnd, const Canvas& c) -> Draw {
         const int16_t y = rnd.Row(c.height), xa = rnd.Column(c.width), xb = rnd.Column(c.width);
         // Depths on both sides of the far value, and now and then on it.
         auto depth = [&] { return rnd.Chance(10) ? 6000.10009765625f : rnd.Float(5000.0f, 7000.0f); };
         const float za = depth(), zb = depth();
         const uint32_t colour = uint32_t(rnd.engine());
         return [=](const RasterKernels& k, const RasterTarget& t) { k.flatSpanFloat(y, xa, xb, za, zb, colour, t); };
     }},
};

void CompareLazyDepth(const RasterKernels& kernels, const Kind& kind, uint32_t seed)
{
    Random rnd(seed);
    const uint32_t far = kind.floatDepth ? DepthFarFloatBits : uint32_t(DepthFar);
    for (auto [w, h] : {std::pair<uint16_t, uint16_t>{133, 40}, {37, 29}, {300, 9}}) {
        Canvas eager(w, h, int32_t(far)), lazy(w, h);
        for (int n = 0; n < 150; ++n) {
            // A slice of up to 32 rows of the view; the picture as a blurred frame leaves it.
            const int16_t top = int16_t(rnd.Int(0, h - 1)), bottom = int16_t(std::min<int32_t>(h, top + rnd.Int(1, 32)));
            for (size_t i = 0; i < eager.frame.size(); ++i) {
                eager.frame[i] = rnd.Chance(50) ? 0 : uint32_t(rnd.engine());
                eager.depth[i] = int32_t(far);
                lazy.depth[i] = int32_t(rnd.engine());
            }
            lazy.frame = eager.frame;
            const std::vector<int32_t> stale = lazy.depth;
            std::array<LazyDepthRow, 32> rows;
            rows.fill(LazyDepthRow{0, 0});
            RasterTarget eagerTarget = eager.Target(), lazyTarget = lazy.Target();
            eagerTarget.bandTop = lazyTarget.bandTop = top;
            eagerTarget.bandBottom = lazyTarget.bandBottom = bottom;
            lazyTarget.lazyDepth = rows.data();
            lazyTarget.lazyDepthFar = far;
            const int faces = rnd.Int(1, 12);
            for (int f = 0; f < faces; ++f) {
                const Draw draw = kind.make(rnd, eager);
                draw(kernels, eagerTarget);
                draw(kernels, lazyTarget);
            }
            const std::string what = std::string(kind.name) + ", " + std::to_string(w) + "x" + std::to_string(h) +
                                     " case " + std::to_string(n);
            ASSERT_EQ(lazy.frame, eager.frame) << what;
            for (int32_t y = 0; y < h; ++y) {
                const bool inSlice = y >= top && y < bottom;
                const LazyDepthRow run = inSlice ? rows[size_t(y - top)] : LazyDepthRow{0, 0};
                for (int32_t x = 0; x < w; ++x) {
                    const size_t i = size_t(y) * w + x;
                    if (x >= run.left && x < run.right)
                        ASSERT_EQ(lazy.depth[i], eager.depth[i]) << what << " at " << x << "," << y;
                    else
                        ASSERT_TRUE(eager.depth[i] == int32_t(far) && lazy.depth[i] == stale[i])
                            << what << ": drawn outside the run at " << x << "," << y;
                }
            }
        }
    }
}

TEST(LazyDepth, BaselineSpansDrawWhatTheyDrawIntoAClearedDepth)
{
    for (size_t k = 0; k < std::size(Kinds); ++k)
        CompareLazyDepth(Sse2Raster, Kinds[k], 500 + uint32_t(k));
}

TEST(LazyDepth, Avx2SpansDrawWhatTheyDrawIntoAClearedDepth)
{
    if (!ProcessorHasAvx2())
        GTEST_SKIP() << "no AVX2 on this processor";
    for (size_t k = 0; k < std::size(Kinds); ++k)
        CompareLazyDepth(Avx2Raster, Kinds[k], 600 + uint32_t(k));
}

} // namespace
