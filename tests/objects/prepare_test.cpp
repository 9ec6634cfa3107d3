#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <xmmintrin.h>

#include "object_fixtures.h"
#include "objects/object_prepare.h"

namespace {

float Rcp(float e)
{
    return _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(e)));
}

bool AllFinite(const Vec3* v, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y) || !std::isfinite(v[i].z))
            return false;
    return true;
}

using PrepareTest = ObjectTest;

// A box 0..10 by 0..4 by 0..4: centred, scaled by the reciprocal estimate of 5 (not by 0.2).
TEST(NormalizeVertices, CentresAndScalesByReciprocalEstimate)
{
    std::vector<Vec3> box;
    for (int i = 0; i < 8; ++i)
        box.push_back(Vec3{i & 1 ? 10.0f : 0.0f, i & 2 ? 4.0f : 0.0f, i & 4 ? 4.0f : 0.0f});
    NormalizeVertices(box.data(), uint32_t(box.size()));
    const float s = Rcp(5.0f);
    ASSERT_NE(s, 0.2f); // the estimate differs from the quotient, so the test can tell them apart
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(box[i].x, (i & 1 ? 5.0f : -5.0f) * s);
        EXPECT_EQ(box[i].y, (i & 2 ? 2.0f : -2.0f) * s);
        EXPECT_EQ(box[i].z, (i & 4 ? 2.0f : -2.0f) * s);
    }
    EXPECT_NEAR(box[1].x, 1.0f, 1.5f / 4096);
    EXPECT_NEAR(box[2].y, 0.4f, 1e-3f);

    // A second pass changes it only by the error of the estimate.
    std::vector<Vec3> again = box;
    NormalizeVertices(again.data(), uint32_t(again.size()));
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(again[i].x, box[i].x, 2e-3f);
}

// One scale for all axes: E is the largest positive centred coordinate of any axis (here y).
TEST(NormalizeVertices, LargestAxisDecidesTheScale)
{
    std::vector<Vec3> v = {{-1, -3, 7}, {1, 5, 7}};
    NormalizeVertices(v.data(), 2);
    const float s = Rcp(4.0f);
    EXPECT_EQ(v[0].x, -1.0f * s);
    EXPECT_EQ(v[1].y, 4.0f * s);
    EXPECT_EQ(v[0].z, 0.0f);
}

TEST(NormalizeVertices, CoincidentVerticesStayCentredWithoutNaN)
{
    std::vector<Vec3> v(3, Vec3{2.5f, -1.0f, 7.0f});
    NormalizeVertices(v.data(), 3);
    for (const Vec3& p : v)
        EXPECT_PRED2(SameValue, p, (Vec3{0, 0, 0}));
}

TEST(CanNormalizeVertices, RefusesWhatWouldNotScaleToFiniteValues)
{
    const float inf = INFINITY, nan = NAN;
    struct Case {
        const char* name;
        std::vector<Vec3> v;
        bool ok;
    } cases[] = {
        {"two distinct points", {{0, 0, 0}, {1, 2, 3}}, true},
        {"tiny but normal extent", {{0, 0, 0}, {1e-30f, 0, 0}}, true},
        {"large extent", {{-1e37f, 0, 0}, {1e37f, 0, 0}}, true},
        {"empty", {}, false},
        {"all coincide", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, false},
        {"single vertex", {{1, 2, 3}}, false},
        {"NaN coordinate", {{0, 0, 0}, {1, nan, 0}}, false},
        {"infinite coordinate", {{0, 0, 0}, {1, 0, -inf}}, false},
        {"denormal extent (estimate infinite)", {{0, 0, 0}, {1e-40f, 0, 0}}, false},
        {"extent of 2^126 and above (estimate underflows)", {{-3e38f, 0, 0}, {3e38f, 0, 0}}, false},
        {"centre overflows", {{3e38f, 0, 0}, {3.3e38f, 0, 0}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CanNormalizeVertices(c.v.data(), uint32_t(c.v.size())), c.ok) << c.name;
        if (c.ok) {
            std::vector<Vec3> v = c.v;
            NormalizeVertices(v.data(), uint32_t(v.size()));
            EXPECT_TRUE(AllFinite(v.data(), uint32_t(v.size()))) << c.name;
        }
    }
}

TEST_F(PrepareTest, FaceNormalFollowsCornerOrder)
{
    SetObject({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 1}, {0, 0, 1}});
    ComputeFaceNormals();
    EXPECT_PRED2(SameValue, Object.FaceNormals[0], (Vec3{0, 0, 1}));
    EXPECT_PRED2(SameValue, Object.FaceNormals[1], (Vec3{0, 0, -1}));
    EXPECT_PRED2(SameValue, Object.FaceNormals[2], (Vec3{0, 0, 0})); // names a vertex twice: degenerate
}

// The edges are b - a and c - b (not c - a): on general triangles the two choices round
// differently, so the expected normals are formed here from the rule in plain arithmetic, and
// the fixture is checked to contain triangles where c - a would give other bits.
TEST_F(PrepareTest, FaceNormalUsesEdgesBminusAandCminusB)
{
    using ext = long double;
    auto normal = [](const Vec3& a, const Vec3& b, const Vec3& c, bool fromA) {
        const float e1[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
        const Vec3& from = fromA ? a : b;
        const float e2[3] = {c.x - from.x, c.y - from.y, c.z - from.z};
        const float n[3] = {float(ext(e1[1]) * e2[2] - ext(e1[2]) * e2[1]),
                            float(ext(e1[2]) * e2[0] - ext(e1[0]) * e2[2]),
                            float(ext(e1[0]) * e2[1] - ext(e1[1]) * e2[0])};
        const ext len = sqrtl(ext(n[0]) * n[0] + (ext(n[1]) * n[1] + ext(n[2]) * n[2]));
        return Vec3{float(n[0] / len), float(n[1] / len), float(n[2] / len)};
    };
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-3.0f, 3.0f);
    std::vector<Vec3> v;
    std::vector<Face> f;
    for (uint16_t i = 0; i < 60; ++i) {
        for (int k = 0; k < 3; ++k)
            v.push_back(Vec3{coord(rng), coord(rng), coord(rng)});
        f.push_back(Face{uint16_t(3 * i), uint16_t(3 * i + 1), uint16_t(3 * i + 2)});
    }
    SetObject(v, f);
    ComputeFaceNormals();
    int differing = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        const Vec3 &a = v[f[i].a], &b = v[f[i].b], &c = v[f[i].c];
        EXPECT_PRED2(SameValue, Object.FaceNormals[i], normal(a, b, c, false)) << "face " << i;
        differing += !SameValue(normal(a, b, c, false), normal(a, b, c, true));
    }
    EXPECT_GT(differing, 5);
}

// Vertex 3 is used by no face, vertex 4 only by a degenerate face; neither may get NaN.
TEST_F(PrepareTest, UnusedAndDegenerateOnlyVerticesGetZeroNormals)
{
    SetObject({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}, {2, 2, 0}}, {{0, 1, 2}, {4, 4, 0}});
    PrepareObject();
    EXPECT_PRED2(SameValue, Object.VertexNormals[0], (Vec3{0, 0, 1})); // (0, 0, 1) + (0, 0, 0), counted twice
    EXPECT_PRED2(SameValue, Object.VertexNormals[3], (Vec3{0, 0, 0}));
    EXPECT_PRED2(SameValue, Object.VertexNormals[4], (Vec3{0, 0, 0}));
}

TEST_F(PrepareTest, CoincidentObjectPreparesWithoutNaN)
{
    SetObject({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {{0, 1, 2}});
    PrepareObject();
    EXPECT_TRUE(AllFinite(Object.Vertices, 3));
    EXPECT_TRUE(AllFinite(Object.FaceNormals, 1));
    EXPECT_TRUE(AllFinite(Object.VertexNormals, 3));
}

// The per-vertex scan over all faces, as the normals are defined.
std::vector<Vec3> QuadraticVertexNormals()
{
    std::vector<Vec3> out(Object.VertexCount);
    for (uint32_t v = 0; v < Object.VertexCount; ++v) {
        Vec3 sum{0.0f, 0.0f, 0.0f};
        uint16_t count = 0;
        for (uint32_t f = 0; f < Object.FaceCount; ++f) {
            const Face& face = Object.Faces[f];
            if (face.a == v || face.b == v || face.c == v) {
                sum.x = sum.x + Object.FaceNormals[f].x;
                sum.y = sum.y + Object.FaceNormals[f].y;
                sum.z = sum.z + Object.FaceNormals[f].z;
                ++count;
            }
        }
        if (count == 0)
            continue; // a vertex that no face uses gets (0, 0, 0)
        Vec3 n{static_cast<float>((long double)sum.x / count), static_cast<float>((long double)sum.y / count),
               static_cast<float>((long double)sum.z / count)};
        NormalizeVec3(n);
        out[v] = n;
    }
    return out;
}

// Random meshes with repeated corners, coinciding vertices and unused vertices: the linear
// method must match the quadratic scan bit for bit.
TEST_F(PrepareTest, LinearVertexNormalsMatchQuadraticScanBitForBit)
{
    std::mt19937 rng(12345);
    for (int round = 0; round < 12; ++round) {
        const uint32_t vertexCount = 3 + rng() % 300, faceCount = 1 + rng() % 2000;
        std::uniform_real_distribution<float> coordinate(-100.0f, 100.0f);
        std::vector<Vec3> v(vertexCount);
        for (Vec3& p : v)
            p = rng() % 8 == 0 && &p != v.data() ? v[rng() % (&p - v.data())]
                                                 : Vec3{coordinate(rng), coordinate(rng), coordinate(rng)};
        std::vector<Face> f(faceCount);
        const uint32_t used = vertexCount - vertexCount / 10; // the last tenth stays unused
        for (Face& face : f) {
            face = Face{uint16_t(rng() % used), uint16_t(rng() % used), uint16_t(rng() % used)};
            if (rng() % 6 == 0)
                face.c = rng() % 2 ? face.a : face.b;
        }
        Reset();
        SetObject(v, f);
        PrepareObject();
        const std::vector<Vec3> expected = QuadraticVertexNormals();
        for (uint32_t i = 0; i < vertexCount; ++i)
            ASSERT_TRUE(SameBits(Object.VertexNormals[i], expected[i]))
                << "round " << round << " vertex " << i << ": " << Object.VertexNormals[i] << " vs " << expected[i];
    }
}

TEST_F(PrepareTest, AllocationZeroFillsAndKeepMeshArraysSparesTheMesh)
{
    SetObject(TetraVertices, TetraFaces);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(Object.TexCoords[i].u | Object.TexCoords[i].v, 0);
    EXPECT_EQ(Object.ScreenVertices[3], (Vec3{0, 0, 0}));

    Vec3* vertices = Object.Vertices;
    Face* faces = Object.Faces;
    Object.KeepMeshArrays = 1;
    Object.VertexCount = 3; // the subdivision command shrinks or grows the mesh itself
    ASSERT_TRUE(AllocateObjectArrays());
    Object.KeepMeshArrays = 0;
    EXPECT_EQ(Object.Vertices, vertices);
    EXPECT_EQ(Object.Faces, faces);
    EXPECT_EQ(Object.Vertices[3], TetraVertices[3]);
    EXPECT_NE(Object.VertexNormals, nullptr);
}

} // namespace
