// Which pixels a triangle covers: the walk, the sort, rejection and clipping, the same for the
// Gouraud, flat and float-depth rasterizers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <type_traits>

#include "raster/flat.h"
#include "raster/gouraud.h"
#include "span_reference.h"
#include "raster/triangle_setup.h"
#include "raster_canvas.h"

namespace {

enum class Kind { Flat, Gouraud, FlatFloat };
constexpr Kind AllKinds[] = {Kind::Flat, Kind::Gouraud, Kind::FlatFloat};

const char* Name(Kind k) { return k == Kind::Flat ? "flat" : k == Kind::Gouraud ? "gouraud" : "float"; }

struct Point {
    int16_t x, y;
};

Canvas MakeCanvas(Kind kind, uint16_t w, uint16_t h)
{
    return kind == Kind::FlatFloat ? Canvas::ForFloatDepth(w, h) : Canvas(w, h);
}

// Same depth at every corner; any written pixel is non-zero (alpha byte 0xff).
void Draw(Kind kind, Canvas& c, Point a, Point b, Point d, int16_t z = 100, uint32_t colour = 0x123456)
{
    const PackedPoint p0 = MakePackedPoint(a.x, a.y), p1 = MakePackedPoint(b.x, b.y), p2 = MakePackedPoint(d.x, d.y);
    switch (kind) {
    case Kind::Flat:
        DrawFlatTriangle(p0, p1, p2, z, z, z, colour, c.Target());
        break;
    case Kind::Gouraud: {
        const GouraudCorner corner{uint16_t(colour & 0xff), uint16_t((colour >> 8) & 0xff),
                                   uint16_t((colour >> 16) & 0xff), z};
        DrawGouraudTriangle(p0, p1, p2, corner, corner, corner, c.Target());
        break;
    }
    case Kind::FlatFloat:
        DrawFlatTriangleFloat(p0, p1, p2, 1000.0f + z, 1000.0f + z, 1000.0f + z, colour, c.Target());
        break;
    }
}

struct CoverageCase {
    const char* what;
    Point a, b, c;
    std::vector<std::string> rows; // 5 x 7 canvas
};

const CoverageCase CoverageCases[] = {
    {"single top corner: apex row empty, bottom row excluded",
     {2, 0}, {4, 4}, {0, 4},
     {".....", ".#...", ".##..", "###..", ".....", ".....", "....."}},
    {"flat-topped",
     {0, 0}, {4, 0}, {0, 4},
     {"####.", "###..", "##...", "#....", ".....", ".....", "....."}},
    {"flat-bottomed: row y2 not drawn",
     {2, 0}, {0, 3}, {4, 3},
     {".....", ".#...", "###..", ".....", ".....", ".....", "....."}},
    {"zero height",
     {0, 2}, {4, 2}, {2, 2},
     {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
    {"short edge restarts exactly at the middle corner",
     {0, 0}, {1, 3}, {0, 6},
     {".....", ".....", ".....", "#....", ".....", ".....", "....."}},
    {"all x negative: rejected",
     {-1, 0}, {-5, 3}, {-3, 6},
     {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
    {"crossing left and bottom borders",
     {-2, 3}, {3, 3}, {-2, 10},
     {".....", ".....", ".....", "###..", "##...", "#....", "....."}},
};

TEST(TriangleCoverage, WorkedCases)
{
    for (Kind kind : AllKinds)
        for (const CoverageCase& t : CoverageCases) {
            Canvas c = MakeCanvas(kind, 5, 7);
            Draw(kind, c, t.a, t.b, t.c);
            EXPECT_EQ(c.Coverage(), t.rows) << Name(kind) << ": " << t.what;
        }
}

TEST(TriangleCoverage, AnyCornerOrderDrawsTheSameTenPixels)
{
    const std::vector<std::string> expected = {"####.", "###..", "##...", "#....", "....."};
    std::array<Point, 3> corners = {{{0, 0}, {4, 0}, {0, 4}}};
    std::sort(corners.begin(), corners.end(), [](Point p, Point q) { return p.x * 10 + p.y < q.x * 10 + q.y; });
    int orders = 0;
    do {
        for (Kind kind : AllKinds) {
            Canvas c = MakeCanvas(kind, 5, 5);
            Draw(kind, c, corners[0], corners[1], corners[2]);
            EXPECT_EQ(c.Coverage(), expected) << Name(kind) << " order " << orders;
            EXPECT_EQ(c.Written(), 10);
        }
        ++orders;
    } while (std::next_permutation(corners.begin(), corners.end(),
                                   [](Point p, Point q) { return p.x * 10 + p.y < q.x * 10 + q.y; }));
    EXPECT_EQ(orders, 6);
}

// Two triangles on either side of a shared edge never both draw a pixel; a split square is
// covered exactly once.
TEST(TriangleCoverage, SharedEdgeIsDrawnOnce)
{
    for (Kind kind : AllKinds) {
        Canvas first = MakeCanvas(kind, 8, 8), second = MakeCanvas(kind, 8, 8);
        Draw(kind, first, {0, 0}, {8, 0}, {8, 8});
        Draw(kind, second, {0, 0}, {8, 8}, {0, 8});
        for (size_t i = 0; i < first.frame.size(); ++i)
            EXPECT_NE(first.frame[i] != 0, second.frame[i] != 0) << Name(kind) << " pixel " << i;
    }
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(-20, 80);
    for (int n = 0; n < 300; ++n) {
        const Point p{int16_t(coord(rng)), int16_t(coord(rng))}, q{int16_t(coord(rng)), int16_t(coord(rng))};
        const Point a{int16_t(coord(rng)), int16_t(coord(rng))};
        // The mirror of a across the line pq lies on the other side of the shared edge.
        const Point b{int16_t(p.x + q.x - a.x), int16_t(p.y + q.y - a.y)};
        for (Kind kind : AllKinds) {
            Canvas first = MakeCanvas(kind, 64, 64), second = MakeCanvas(kind, 64, 64);
            Draw(kind, first, p, q, a);
            Draw(kind, second, q, b, p);
            for (size_t i = 0; i < first.frame.size(); ++i)
                ASSERT_FALSE(first.frame[i] != 0 && second.frame[i] != 0) << Name(kind) << " case " << n;
        }
    }
}

// Rows and columns beyond the view are cut before any write: nothing spills into the next or
// previous row, and the last column written is ViewWidth - 1.
TEST(TriangleCoverage, ClipsAtEveryBorderWithoutWrapping)
{
    for (Kind kind : AllKinds) {
        Canvas right = MakeCanvas(kind, 10, 6);
        Draw(kind, right, {7, -3}, {30, -3}, {7, 4});
        Canvas left = MakeCanvas(kind, 10, 6);
        Draw(kind, left, {-30, 2}, {2, 2}, {2, 12});
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 10; ++x) {
                EXPECT_EQ(right.Pixel(x, y) != 0, x >= 7 && y <= 3) << Name(kind) << " right " << x << "," << y;
                EXPECT_EQ(left.Pixel(x, y) != 0, x <= 1 && y >= 2) << Name(kind) << " left " << x << "," << y;
            }
        Canvas huge = MakeCanvas(kind, 10, 6);
        Draw(kind, huge, {-10000, -10000}, {10000, -10000}, {0, 10000});
        EXPECT_EQ(huge.Written(), 60) << Name(kind);
    }
}

TEST(TriangleSetup, RejectedTrianglesReachNoRow)
{
    using C = TriangleCorner<1>;
    int rows = 0;
    auto count = [&](int16_t, const TriangleEdge<1>&, const TriangleEdge<1>&) { ++rows; };
    WalkTriangle(C{-1, 0, {0}, {}}, C{-9, 50, {0}, {}}, C{-4, 90, {0}, {}}, EveryRow, count);
    WalkTriangle(C{0, -1, {0}, {}}, C{50, -9, {0}, {}}, C{90, -4, {0}, {}}, EveryRow, count);
    EXPECT_EQ(rows, 0);
    // Right of the view is not rejected here: the spans drop those rows.
    WalkTriangle(C{5000, 10, {0}, {}}, C{5001, 13, {0}, {}}, C{5002, 12, {0}, {}}, EveryRow, count);
    EXPECT_EQ(rows, 3);
}

// Edge values along a walk: slopes truncate toward zero, attribute differences are 16-bit, and
// the short edge restarts at the middle corner's exact values.
TEST(TriangleSetup, EdgeValuesPerRow)
{
    using C = TriangleCorner<2>;
    struct Row {
        int16_t y;
        int32_t longX, longZ, shortX, shortZ;
    };
    std::vector<Row> seen;
    WalkTriangle(C{0, 0, {-20000, 0}, {}}, C{3, 3, {20000, 0}, {}}, C{-1, 4, {0, 0}, {}}, EveryRow,
                 [&](int16_t y, const TriangleEdge<2>& l, const TriangleEdge<2>& s) {
                     seen.push_back({y, l.x, l.Attribute(0), s.x, s.Attribute(0)});
                 });
    // 0->1: z difference 40000 wraps to -25536 as a 16-bit value; x slope 256.
    // 0->2: x slope -256 / 4 = -64, z slope 20000 * 256 / 4. 1->2 restarts at (3 * 256, 20000 * 256).
    const int32_t z01 = -25536 * 256 / 3, z02 = 20000 * 256 / 4;
    ASSERT_EQ(seen.size(), 4u);
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(seen[y].y, y);
        EXPECT_EQ(seen[y].longX, -64 * y);
        EXPECT_EQ(seen[y].longZ, -20000 * 256 + y * z02);
        EXPECT_EQ(seen[y].shortX, 256 * y);
        EXPECT_EQ(seen[y].shortZ, -20000 * 256 + y * z01);
    }
    EXPECT_EQ(seen[3].shortX, 3 * 256);
    EXPECT_EQ(seen[3].shortZ, 20000 * 256);
    EXPECT_EQ(seen[3].longX, -64 * 3);
}

// Six attributes span two vectors, the second partly filled: every attribute of both edges
// must follow the closed-form edge values on every row, also with 16-bit wrapping differences.
// A walk limited to a range of rows (a band, the view) gives exactly the rows of the whole walk
// that lie in it, with the same edge values: the rows before it are skipped, not walked. So does
// every way of keeping the edges between rows (the long edge carries on from the first part
// into the second).
TEST(TriangleSetup, EveryAttributeLaneStepsOnItsOwn)
{
    std::mt19937 engine(5);
    auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine); };
    for (int n = 0; n < 600; ++n) {
        std::array<reference::Corner<6>, 3> ref;
        std::array<TriangleCorner<6>, 3> corners;
        for (int k = 0; k < 3; ++k) {
            std::array<int32_t, 6> q;
            for (int32_t& v : q)
                v = any(-32768, 32767);
            const int16_t x = int16_t(any(-50, 50)), y = int16_t(any(-20, 20));
            corners[k] = TriangleCorner<6>(x, y, q);
            ref[k].y = y;
            ref[k].v[0] = x;
            std::copy(q.begin(), q.end(), ref[k].v.begin() + 1);
        }
        const int32_t top = any(-25, 25);
        const RowRange rows = n % 2 ? RowRange{top, top + any(0, 30)} : EveryRow;
        // Per row: y, both edge columns, the long edge's six attributes, the short edge's six.
        using Row = std::array<int32_t, 15>;
        std::vector<Row> expected;
        auto walk = [&](auto way) {
            std::vector<Row> walked;
            WalkTriangle<6, 0, decltype(way)::value>(corners[0], corners[1], corners[2], rows,
                                                      [&](int16_t y, const TriangleEdge<6>& l, const TriangleEdge<6>& s) {
                                                          Row row{y, l.x, s.x};
                                                          for (int i = 0; i < 6; ++i) {
                                                              row[3 + i] = l.Attribute(i);
                                                              row[9 + i] = s.Attribute(i);
                                                          }
                                                          walked.push_back(row);
                                                      });
            return walked;
        };
        reference::Walk<6>(ref, [&](int16_t y, auto& l, auto& s, bool, auto&) {
            Row row{y, l[0], s[0]};
            std::copy(l.begin() + 1, l.end(), row.begin() + 3);
            std::copy(s.begin() + 1, s.end(), row.begin() + 9);
            if (y >= rows.top && y < rows.bottom)
                expected.push_back(row);
        });
        const auto cause = [&](const char* way) {
            return ::testing::Message() << way << " case " << n << " rows " << rows.top << ".." << rows.bottom;
        };
        ASSERT_EQ(walk(std::integral_constant<EdgeWalk, EdgeWalk::SharedEdges>{}), expected) << cause("shared");
        ASSERT_EQ(walk(std::integral_constant<EdgeWalk, EdgeWalk::PartCopies>{}), expected) << cause("copies");
        ASSERT_EQ(walk(std::integral_constant<EdgeWalk, EdgeWalk::InlineParts>{}), expected) << cause("inlined");
    }
}

} // namespace
