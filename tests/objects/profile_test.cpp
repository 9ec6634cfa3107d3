// The profile editor: handle squares, the sampled curves and the drawing of handles that lie
// outside the image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "objects/profile.h"
#include "raster/line2d.h"
#include "shading/random16.h"

namespace {

using Pixels = std::set<std::pair<int, int>>; // (x, y)

class ProfileTest : public testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override
    {
        Profile.PathEnds[0] = HandlePoint{15, 15};
        Profile.PathEnds[1] = HandlePoint{30, 30};
    }
    static void Clear() { std::memset(Profile.EditorImage, 0, sizeof Profile.EditorImage); }
    // The pixels that hold `value`.
    static Pixels Holding(uint32_t value)
    {
        Pixels p;
        for (int i = 0; i < EditorSize * EditorSize; ++i)
            if (Profile.EditorImage[i] == value)
                p.insert({i % EditorSize, i / EditorSize});
        return p;
    }
    static size_t Count(uint32_t value)
    {
        return size_t(std::count(Profile.EditorImage, Profile.EditorImage + EditorSize * EditorSize, value));
    }
    static Pixels Square(int left, int top)
    {
        Pixels p;
        for (int y = top; y < top + 5; ++y)
            for (int x = left; x < left + 5; ++x)
                p.insert({x, y});
        return p;
    }
};

// The square lies left of the point (columns x - 5 .. x - 1, rows y - 2 .. y + 2) after the
// point is clamped to 5..395; the id is the alpha byte.
TEST_F(ProfileTest, HandleSquares)
{
    const struct {
        HandlePoint at;
        uint32_t id, colour;
        int left, top;
    } cases[] = {
        {{0, 0}, 0, 0x00ff0000, 0, 3},
        {{399, 399}, 7, 0x07ff0000, 390, 393},
        {{200, 100}, 3, 0x03ff0000, 195, 98},
        {{-30000, 30000}, 253, 0xfd00ffff, 0, 393},
        {{395, 5}, 254, 0xfe00ffff, 390, 3},
    };
    for (const auto& c : cases) {
        Clear();
        DrawHandle(c.at, c.id);
        EXPECT_EQ(Holding(c.colour), Square(c.left, c.top)) << c.at.x << ", " << c.at.y;
        EXPECT_EQ(Count(0), size_t(EditorSize * EditorSize - 25));
    }
    Clear();
    DrawHandle(HandlePoint{200, 100}, 3);
    EXPECT_EQ(Profile.EditorImage[100 * EditorSize + 200], 0u); // the point's own pixel is not hit
}

// The curve as written out lane by lane in float32: what the four-lane version must match.
void ReferenceCurve(const Vec3 (&p)[4], Vec3* out, Pixels& plotted)
{
    const float dt = 1.0f / 24.0f, step = 4.0f * dt;
    float t[4] = {1.0f * dt, 2.0f * dt, 3.0f * dt, 4.0f * dt};
    for (int group = 0; group < 6; ++group)
        for (int lane = 0; lane < 4; ++lane) {
            const float tl = t[lane], s = 1.0f - tl;
            const float b0 = s * (s * s), b1 = ((s * s) * 3.0f) * tl, b2 = (s * 3.0f) * (tl * tl),
                        b3 = (tl * tl) * tl;
            auto weigh = [&](float Vec3::* c) {
                return (p[0].*c * b0 + p[1].*c * b1) + (p[2].*c * b2 + p[3].*c * b3);
            };
            const Vec3 v{weigh(&Vec3::x), weigh(&Vec3::y), weigh(&Vec3::z)};
            out[4 * group + lane] = v;
            const long x = std::lrint(v.x), y = std::lrint(v.y);
            if (x >= 0 && x < EditorSize && y >= 0 && y < EditorSize)
                plotted.insert({int(x), int(y)});
            t[lane] = tl + step;
        }
}

TEST_F(ProfileTest, CurveSamplesMatchTheLaneByLaneReference)
{
    std::mt19937 random(3);
    std::uniform_int_distribution<int> near(-50, 450), far(-20000, 20000);
    for (int n = 0; n < 300; ++n) {
        Vec3 p[4];
        for (Vec3& v : p)
            v = n % 4 == 3 ? Vec3{float(far(random)), float(far(random)), 0.0f}
                           : Vec3{float(near(random)), float(near(random)), 0.0f};
        Vec3 got[24], want[24];
        Pixels plotted;
        ReferenceCurve(p, want, plotted);
        Clear();
        EvaluateProfileCurve(p, got);
        ASSERT_EQ(std::memcmp(got, want, sizeof got), 0) << "case " << n;
        ASSERT_EQ(Holding(CurveSampleColour), plotted) << "case " << n;
        ASSERT_EQ(Count(0) + plotted.size(), size_t(EditorSize * EditorSize));
    }
}

TEST_F(ProfileTest, CurveWorkedExamples)
{
    // Four equal points: every sample within the last bits of (100, 200), all on one pixel.
    Vec3 same[4] = {{100, 200, 0}, {100, 200, 0}, {100, 200, 0}, {100, 200, 0}};
    Vec3 out[24];
    EvaluateProfileCurve(same, out);
    for (const Vec3& v : out) {
        EXPECT_NEAR(v.x, 100.0f, 1e-4f);
        EXPECT_NEAR(v.y, 200.0f, 2e-4f);
        EXPECT_EQ(v.z, 0.0f);
    }
    EXPECT_EQ(Holding(CurveSampleColour), (Pixels{{100, 200}}));

    // t runs 1/24 .. 1: the 12th sample is t = 0.5 at x = 199.5, plotted at column 200 (ties
    // to even); the 24th is the end point exactly.
    Clear();
    Vec3 line[4] = {{0, 0, 0}, {0, 0, 0}, {399, 0, 0}, {399, 0, 0}};
    EvaluateProfileCurve(line, out);
    EXPECT_EQ(out[11].x, 199.5f);
    EXPECT_EQ(out[23].x, 399.0f);
    EXPECT_EQ(out[23].y, 0.0f);
    EXPECT_EQ(Profile.EditorImage[200], CurveSampleColour);
    EXPECT_NE(Profile.EditorImage[199], CurveSampleColour);
    EXPECT_NE(Profile.EditorImage[0], CurveSampleColour); // the start point is not sampled
}

TEST_F(ProfileTest, RandomControlPointsRepeatForACounterReading)
{
    RandomizeControlPoints(0x5a5a1234);
    HandlePoint first[ControlPointCount];
    std::memcpy(first, Profile.ControlPoints, sizeof first);
    SeedRandom16(0x1234);
    for (const HandlePoint& p : first) {
        EXPECT_EQ(p.x, Random16(0, 399));
        EXPECT_EQ(p.y, Random16(0, 399));
    }
    for (uint64_t counter = 0; counter < 65536; counter += 97) {
        RandomizeControlPoints(counter);
        for (const HandlePoint& p : Profile.ControlPoints) {
            ASSERT_TRUE(p.x >= 0 && p.x <= 398 && p.y >= 0 && p.y <= 398) << counter;
        }
    }
}

// RedrawEditor with handles far below and right of the image gives the top left 400 x 400 of
// the same editor drawn on a canvas large enough for every line and sample.
TEST_F(ProfileTest, HandlesOutsideTheImageDrawOnlyTheirVisiblePart)
{
    const HandlePoint points[ControlPointCount] = {{20, 30}, {350, 1500}, {380, 2900}, {150, 60},
                                                   {1200, 380}, {10, 390}, {2990, 2000}, {200, 200}};
    std::memcpy(Profile.ControlPoints, points, sizeof points);
    Profile.PathEnds[0] = HandlePoint{390, 2};
    Profile.PathEnds[1] = HandlePoint{2999, 399};
    RedrawEditor();
    for (int c = 0; c < 2; ++c) // CurvePoints keep their values beyond the image
        EXPECT_EQ(Profile.CurvePoints[24 * c + 23].x, float(points[4 * c + 3].x));

    // The reference: the same drawing steps on a 3000 x 3000 canvas, unclipped.
    constexpr int W = 3000, H = 3000;
    std::vector<uint32_t> big(size_t(W) * H, EditorBackground);
    auto square = [&](HandlePoint p, uint32_t id) {
        const int x = std::clamp<int>(p.x, 5, 395), y = std::clamp<int>(p.y, 5, 395);
        for (int r = y - 2; r <= y + 2; ++r)
            for (int k = x - 5; k < x; ++k)
                big[size_t(r) * W + k] = (id << 24) + (id < 253 ? 0x00ff0000u : 0x0000ffffu);
    };
    square(Profile.PathEnds[0], 253);
    square(Profile.PathEnds[1], 254);
    Draw2D.DrawTarget = big.data();
    Draw2D.DrawPitch = W;
    DrawLine(390, 2, 2999, 399);
    for (int k = 0; k < 8; k += 2)
        DrawLine(points[k].x, points[k].y, points[k + 1].x, points[k + 1].y);
    for (uint32_t k = 0; k < 8; ++k)
        square(points[k], k);
    for (const Vec3& v : Profile.CurvePoints) {
        const long x = std::lrint(v.x), y = std::lrint(v.y);
        if (x >= 0 && x < W && y >= 0 && y < H)
            big[size_t(y) * W + x] = CurveSampleColour;
    }
    for (int y = 0; y < EditorSize; ++y)
        for (int x = 0; x < EditorSize; ++x)
            ASSERT_EQ(Profile.EditorImage[y * EditorSize + x], big[size_t(y) * W + x]) << x << ", " << y;
}

} // namespace
