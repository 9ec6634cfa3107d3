// The triangle set-up shared by every triangle rasterizer: the vertex sort, the trivial
// rejection and the 24.8 edge walk that hands each row's two edges to a span routine.
//
// A rasterizer names its attributes by count: N integer attributes (depth, colour channels,
// texture coordinates: 16-bit corner values stepped in 24.8) and F float attributes (the float
// depth, stepped in float32). The integer attributes travel four to a vector of 32-bit lanes,
// so an edge steps them with one add per vector and divides their slopes together. Row y runs
// from the top corner's y up to, not including, the bottom corner's y; there is no sub-pixel
// offset and no fill rule beyond "right end excluded" in the spans.
#pragma once
#include <emmintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "raster/divide.h"
#include "math/fixed_point.h"
#include "math/repeated_sum.h"
#include "raster/raster_target.h"
#include "raster/span_setup.h"

// N integer attributes in vectors of four 32-bit lanes, attribute i in lane i % 4 of vector
// i / 4 (N = 0 keeps one vector that is never used).
template <std::size_t N>
struct AttributeVectors {
    __m128i v[N == 0 ? 1 : (N + 3) / 4] = {};

    static constexpr std::size_t size() { return (N + 3) / 4; }
    __m128i& operator[](std::size_t i) { return v[i]; }
    const __m128i& operator[](std::size_t i) const { return v[i]; }

    void Fill(__m128i value)
    {
        for (__m128i& each : v)
            each = value;
    }
    // Built in registers: lanes written one by one to memory and read back as a vector
    // would stall on the store buffer.
    void Pack(const std::array<int32_t, N>& values)
    {
        auto lane = [&](std::size_t i) { return i < N ? values[i] : 0; };
        for (std::size_t i = 0; i < size(); ++i)
            v[i] = _mm_setr_epi32(lane(4 * i), lane(4 * i + 1), lane(4 * i + 2), lane(4 * i + 3));
    }
    int32_t Lane(std::size_t i) const
    {
        alignas(16) int32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v[i / 4]);
        return lanes[i % 4];
    }
};

template <std::size_t N, std::size_t F = 0>
struct TriangleCorner {
    int16_t x = 0, y = 0;
    AttributeVectors<N> q;  // corner values extended to 32 bits (depth signed, the rest unsigned)
    std::array<float, F> f{}; // float attributes, travel as they are

    TriangleCorner() = default;
    TriangleCorner(int16_t x_, int16_t y_, const std::array<int32_t, N>& q_, const std::array<float, F>& f_ = {})
        : x(x_), y(y_), f(f_)
    {
        q.Pack(q_);
    }
};

// Field by field: a corner swapped whole is copied in vectors, which read back what was just
// stored in its 16-bit fields and wait for those stores to reach the cache.
template <std::size_t N, std::size_t F>
[[gnu::always_inline]] inline void swap(TriangleCorner<N, F>& a, TriangleCorner<N, F>& b)
{
    std::swap(a.x, b.x);
    std::swap(a.y, b.y);
    std::swap(a.q.v, b.q.v);
    std::swap(a.f, b.f);
}

template <std::size_t N, std::size_t F = 0>
struct TriangleEdge {
    int32_t x, dx;             // 24.8 column and its slope per row
    AttributeVectors<N> q, dq; // 24.8 attribute values and slopes per row
    std::array<float, F> f, df;

    int16_t Column() const { return Column24_8(x); }
    int32_t Attribute(std::size_t i) const { return q.Lane(i); }

    // ---------------------------------------------------------------------------------------
    // Start at corner `from` with the slopes toward `to`. Slopes are ((end - start) * 256) / dy
    // with 16-bit differences and a truncating 32-bit division; float slopes are computed in
    // extended precision and stored as float32. An edge with dy = 0 gets zero slopes.
    // ---------------------------------------------------------------------------------------
    void Start(const TriangleCorner<N, F>& from, const TriangleCorner<N, F>& to)
    {
        x = int32_t(from.x) * 256;
        for (std::size_t i = 0; i < q.size(); ++i)
            q[i] = _mm_slli_epi32(from.q[i], 8);
        f = from.f;
        const int32_t dy = int16_t(uint16_t(to.y - from.y));
        if (dy == 0) {
            dx = 0;
            dq.Fill(_mm_setzero_si128());
            df.fill(0.0f);
            return;
        }
        // |difference * 256| <= 32768 * 256: neither the product nor the division overflows.
        const double reciprocal = Reciprocal(dy);
        dx = int32_t(double(Difference16(to.x, from.x) * 256) * reciprocal);
        for (std::size_t i = 0; i < q.size(); ++i) {
            // The 16-bit difference times 256: the low half moved up and shifted back by 8.
            const __m128i difference = _mm_srai_epi32(_mm_slli_epi32(_mm_sub_epi32(to.q[i], from.q[i]), 16), 8);
            dq[i] = TruncatingDivide4(difference, reciprocal);
        }
        for (std::size_t i = 0; i < F; ++i)
            df[i] = float(((long double)to.f[i] - (long double)from.f[i]) / (long double)dy);
    }

    void Step()
    {
        x = WrapAdd(x, dx);
        for (std::size_t i = 0; i < q.size(); ++i)
            q[i] = _mm_add_epi32(q[i], dq[i]);
        for (std::size_t i = 0; i < F; ++i)
            f[i] += df[i];
    }

    // k steps at once: the integers by one product each; the floats, whose sums round at every
    // step, to what k float sums give.
    void Skip(int32_t k)
    {
        x = WrapAdd(x, WrapMul(dx, k));
        for (std::size_t i = 0; i < q.size(); ++i)
            q[i] = _mm_add_epi32(q[i], MultiplyLanes(dq[i], k));
        for (std::size_t i = 0; i < F; ++i)
            f[i] = RepeatedSum(f[i], df[i], k);
    }
};

// ---------------------------------------------------------------------------------------------
// Sort by y: swap 0 and 1 if y0 > y1; then if y1 > y2 swap 1 and 2 and start again. Corners
// with equal y are never swapped, so the order of equal corners is the caller's.
// ---------------------------------------------------------------------------------------------
template <class Corner>
[[gnu::always_inline]] inline void SortTriangleCorners(Corner& c0, Corner& c1, Corner& c2)
{
    using std::swap;
    for (;;) {
        if (c0.y > c1.y)
            swap(c0, c1);
        if (c1.y <= c2.y)
            return;
        swap(c1, c2);
    }
}

// All three x negative or all three y negative: the AND of the packed points keeps a sign bit.
inline bool TriangleTriviallyRejected(PackedPoint p0, PackedPoint p1, PackedPoint p2)
{
    return (p0 & p1 & p2 & 0x80008000u) != 0;
}

// The rows a triangle may write: those of the view inside the target's band. A walk steps its
// edges over the rows before them without drawing (every edge value is a 32-bit sum, so k steps
// at once are one product) and ends after the last.
struct RowRange {
    int32_t top, bottom; // top .. bottom - 1
};
inline RowRange RowsOf(const RasterTarget& target)
{
    return RowRange{target.bandTop > 0 ? int32_t(target.bandTop) : 0,
                    target.bandBottom < target.height ? int32_t(target.bandBottom) : int32_t(target.height)};
}
// Every row a 16-bit y can name.
constexpr RowRange EveryRow{INT16_MIN, INT16_MAX + 1};

// How a walk keeps its two edges from row to row. A row's vector stores may reach any memory,
// so edges that live in memory are loaded and stored again around every row; each rasterizer
// takes the form that measured fastest for it:
// - SharedEdges: the parts walk the walk's own edges, compiled as the compiler sees fit;
// - PartCopies: each part walks copies of the edges held in locals of its own, which no store
//   can reach (bump-and-texture 5 to 7 % faster on the 1k and 10k meshes; where most parts are
//   a row or two long, as in the flat walks of the 64k meshes, the copies cost more than they
//   save);
// - InlineParts: both parts inlined into the walk, whose edges then stay in registers (bump 4
//   to 15 %, Gouraud-textured 4 to 11 %, Gouraud 2 to 8 % faster, texture and environment 5 to
//   12 % but for the meshes of a few big faces).
enum class EdgeWalk { SharedEdges, PartCopies, InlineParts };

// The rows from .. to - 1 of one part within `rows`: the edges skip to the first row in range
// and the walk stops at the end of the range.
template <bool Copies, class Edge, class Row>
[[gnu::always_inline]] inline void WalkPartRows(Edge& longEdge, Edge& shortEdge, int32_t from, int32_t to,
                                                RowRange rows, Row& row)
{
    if (from < rows.top) {
        const int32_t skipped = (to < rows.top ? to : rows.top) - from;
        longEdge.Skip(skipped);
        shortEdge.Skip(skipped);
        from += skipped;
    }
    const int32_t last = to < rows.bottom ? to : rows.bottom;
    // The edges the rows step: copies held in locals, or the walk's own.
    using Held = std::conditional_t<Copies, Edge, Edge&>;
    Held l = longEdge, s = shortEdge;
    for (int32_t y = from; y < last; ++y) {
        row(int16_t(y), l, s);
        l.Step();
        s.Step();
    }
    if constexpr (Copies) {
        longEdge = l;
        shortEdge = s;
    }
}

// ---------------------------------------------------------------------------------------------
// Walk sorted corners row by row: the long edge 0->2 and the short edge 0->1 start at corner 0;
// at row y1 the short edge restarts exactly at corner 1 with the 1->2 slopes. Calls
// row(y, longEdge, shortEdge) for the rows y0 .. y2 - 1 within `rows`, stepping both edges
// after each row; the rows above `rows` are stepped over with Skip(k), which leaves an edge
// exactly where k calls of Step() would. Edge provides Start(from, to), Step() and Skip(k); a
// rasterizer whose edges step differently brings its own, and Walk says how the walk keeps them.
// The triangle rasterizers inline their rows into the walk (always_inline on the row lambda or
// on the row routine it calls): a row called as a function of its own saves and restores
// registers and spills its lanes, for rows of a few groups each.
// ---------------------------------------------------------------------------------------------
template <class Edge, EdgeWalk Walk = EdgeWalk::SharedEdges, class Corner, class Row>
void WalkEdgeRows(const Corner& c0, const Corner& c1, const Corner& c2, RowRange rows, Row&& row)
{
    Edge longEdge, shortEdge;
    const int32_t y0 = c0.y, y1 = c1.y, y2 = c2.y;
    if (y2 <= rows.top || y0 >= rows.bottom)
        return;
    longEdge.Start(c0, c2);
    constexpr bool copies = Walk == EdgeWalk::PartCopies;
    auto part = [&](int32_t from, int32_t to) {
        WalkPartRows<copies>(longEdge, shortEdge, from, to, rows, row);
    };
    auto inlinedPart = [&](int32_t from, int32_t to) __attribute__((always_inline)) {
        WalkPartRows<copies>(longEdge, shortEdge, from, to, rows, row);
    };
    auto walk = [&](auto& each) __attribute__((always_inline)) {
        if (y1 > rows.top) {
            shortEdge.Start(c0, c1);
            each(y0, y1);
            if (y1 >= rows.bottom)
                return;
        } else {
            longEdge.Skip(y1 - y0); // the upper part lies wholly above the range
        }
        shortEdge.Start(c1, c2);
        each(y1, y2);
    };
    if constexpr (Walk == EdgeWalk::InlineParts)
        walk(inlinedPart);
    else
        walk(part);
}

// Sort, reject and walk the rows in `rows` with the given edge type. Corner needs int16_t x
// and y.
template <class Edge, EdgeWalk Walk = EdgeWalk::SharedEdges, class Corner, class Row>
void WalkTriangleWith(Corner c0, Corner c1, Corner c2, RowRange rows, Row&& row)
{
    SortTriangleCorners(c0, c1, c2);
    if (TriangleTriviallyRejected(MakePackedPoint(c0.x, c0.y), MakePackedPoint(c1.x, c1.y),
                                  MakePackedPoint(c2.x, c2.y)))
        return;
    WalkEdgeRows<Edge, Walk>(c0, c1, c2, rows, row);
}

// The whole set-up of the triangles whose edges step every quantity with 256.
template <std::size_t N, std::size_t F, EdgeWalk Walk = EdgeWalk::SharedEdges, class Row>
void WalkTriangle(const TriangleCorner<N, F>& c0, const TriangleCorner<N, F>& c1, const TriangleCorner<N, F>& c2,
                  RowRange rows, Row&& row)
{
    WalkTriangleWith<TriangleEdge<N, F>, Walk>(c0, c1, c2, rows, row);
}
