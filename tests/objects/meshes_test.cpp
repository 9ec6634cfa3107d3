// The built-in meshes, displacement by a texture and subdivision.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "object_fixtures.h"
#include "objects/builtin_meshes.h"
#include "objects/mesh_ops.h"

namespace {

using MeshesTest = ObjectTest;

Vec3 Centroid(const Vec3* v, uint32_t n)
{
    double x = 0, y = 0, z = 0;
    for (uint32_t i = 0; i < n; ++i)
        x += v[i].x, y += v[i].y, z += v[i].z;
    return Vec3{float(x / n), float(y / n), float(z / n)};
}

// Loaded over an object whose arrays are too small for it (the sanitizers see any write past
// them), each mesh has its counts and tables; every face of the tetrahedron faces outwards,
// and no face of the heart is degenerate.
TEST_F(MeshesTest, BuiltInMeshesLoadOverSmallerArrays)
{
    SetObject({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    ASSERT_TRUE(LoadHeart());
    EXPECT_EQ(Object.VertexCount, 76);
    EXPECT_EQ(Object.FaceCount, 109);
    EXPECT_PRED2(SameValue, Object.Vertices[0], (Vec3{125, 175, 0}));
    EXPECT_PRED2(SameValue, Object.Vertices[71], (Vec3{75, 260, 103}));
    EXPECT_PRED2(SameValue, Object.Vertices[75], (Vec3{150, 240, -125}));
    EXPECT_EQ(Object.Faces[0], (Face{1, 0, 12}));
    EXPECT_EQ(Object.Faces[53], (Face{31, 39, 5}));
    EXPECT_EQ(Object.Faces[108], (Face{69, 62, 75}));
    PrepareObject();
    for (uint32_t f = 0; f < Object.FaceCount; ++f) {
        const Vec3& n = Object.FaceNormals[f];
        EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0f, 1e-5f) << "heart face " << f;
    }

    ASSERT_TRUE(LoadTetrahedron());
    EXPECT_EQ(Object.VertexCount, 4);
    EXPECT_EQ(Object.FaceCount, 4);
    PrepareObject();
    const Vec3 centre = Centroid(Object.Vertices, 4);
    for (uint32_t f = 0; f < 4; ++f) {
        const Face& face = Object.Faces[f];
        const Vec3 v[3] = {Object.Vertices[face.a], Object.Vertices[face.b], Object.Vertices[face.c]};
        const Vec3 out = Centroid(v, 3);
        const Vec3& n = Object.FaceNormals[f];
        EXPECT_GT(n.x * (out.x - centre.x) + n.y * (out.y - centre.y) + n.z * (out.z - centre.z), 0.1f)
            << "tetrahedron face " << f;
    }
}

// ---------------------------------------------------------------------------------------------
// Displacement
// ---------------------------------------------------------------------------------------------

class DisplaceTest : public ObjectTest {
protected:
    std::vector<uint32_t> texture = std::vector<uint32_t>(512 * 512, 0);

    // One vertex at (1, 2, 3) with the normal (0.6, 0, -0.8) at texture position (u, v).
    void OneVertex(uint16_t u, uint16_t v)
    {
        SetObject({{1, 2, 3}}, {});
        Object.VertexNormals[0] = Vec3{0.6f, 0.0f, -0.8f};
        Object.TexCoords[0] = TexCoord{u, v};
    }
    static Vec3 Moved(float d) { return Vec3{1 + d * 0.6f, 2 + d * 0.0f, 3 + d * -0.8f}; }
};

TEST_F(DisplaceTest, MovesByTheTexelBrightnessAlongTheNormal)
{
    const struct {
        uint32_t texel;
        bool moves;
        float d;
    } cases[] = {
        {0xffffffff, false, 0}, // white stays, whatever its fourth byte
        {0x00ffffff, false, 0},
        {0x00000000, false, 0}, // black moves by zero
        {0xff000000, false, 0},
        {0x00fefefe, true, 762.0f / 5800.0f},
        {0x00ffff00, true, 510.0f / 5800.0f}, // one channel short of white
        {0x00102030, true, float(0x10 + 0x20 + 0x30) / 5800.0f},
    };
    for (const auto& c : cases) {
        OneVertex(100, 200);
        texture[200 * 512 + 100] = c.texel;
        DisplaceVertices(texture.data());
        const Vec3 expected = c.moves ? Moved(c.d) : Vec3{1, 2, 3};
        EXPECT_PRED2(SameValue, Object.Vertices[0], expected) << std::hex << c.texel;
        ObjectTest::Reset();
    }
}

// u = 512 runs on to the first pixel of the next row; v = 512 wraps round to row 0.
TEST_F(DisplaceTest, CoordinatesOf512StayInsideTheTexture)
{
    for (uint32_t i = 0; i < 512 * 512; ++i)
        texture[i] = 0x00ffffff; // white: no move
    texture[1 * 512 + 0] = 0x00000101;   // row 1, column 0
    texture[0 * 512 + 7] = 0x00000202;   // row 0, column 7
    texture[511 * 512 + 511] = 0x00030303;
    const struct {
        uint16_t u, v;
        uint32_t brightness;
    } cases[] = {{512, 0, 2}, {7, 512, 4}, {511, 511, 9}, {512, 511, 0}};
    // (512, 511) is index 262144, which wraps to texel 0 (white): no move.
    for (const auto& c : cases) {
        OneVertex(c.u, c.v);
        DisplaceVertices(texture.data());
        const Vec3 expected = c.brightness ? Moved(float(c.brightness) / 5800.0f) : Vec3{1, 2, 3};
        EXPECT_PRED2(SameValue, Object.Vertices[0], expected) << c.u << ", " << c.v;
        ObjectTest::Reset();
    }
}

// ---------------------------------------------------------------------------------------------
// Subdivision
// ---------------------------------------------------------------------------------------------

// The operation as first described: a table of edges searched from its start for (p, q) or
// (q, p). The real one must give the same vertices, bit for bit, and the same faces.
void SubdivideByTableScan(std::vector<Vec3>& v, std::vector<Face>& f)
{
    struct Edge {
        uint16_t p, q, m;
    };
    std::vector<Edge> table;
    std::vector<Face> out;
    auto mid = [&](uint16_t p, uint16_t q) {
        for (const Edge& e : table)
            if ((e.p == p && e.q == q) || (e.p == q && e.q == p))
                return e.m;
        const Vec3 P = v[p], Q = v[q];
        v.push_back(Vec3{P.x + (Q.x - P.x) / 2, P.y + (Q.y - P.y) / 2, P.z + (Q.z - P.z) / 2});
        table.push_back(Edge{p, q, uint16_t(v.size() - 1)});
        return uint16_t(v.size() - 1);
    };
    for (const Face& face : f) {
        const uint16_t m1 = mid(face.a, face.b), m2 = mid(face.b, face.c), m3 = mid(face.a, face.c);
        out.insert(out.end(), {Face{m3, face.a, m1}, Face{m2, m1, face.b}, Face{m3, m1, m2}, Face{m2, face.c, m3}});
    }
    f = out;
}

TEST_F(MeshesTest, SubdivisionWorkedExamples)
{
    // One face of a 3-vertex object: m1 = 3, m2 = 4, m3 = 5.
    SetObject({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{0, 1, 2}});
    ASSERT_TRUE(SubdivideTriangles());
    EXPECT_EQ(Faces(Object.Faces, Object.FaceCount),
              (std::vector<Face>{{5, 0, 3}, {4, 3, 1}, {5, 3, 4}, {4, 2, 5}}));
    EXPECT_EQ(Vec3s(Object.Vertices + 3, 3), (std::vector<Vec3>{{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));

    // Two faces sharing the edge 0-1 (met as (0, 1), then as (1, 0)): one midpoint for it.
    Reset();
    SetObject({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}}, {{0, 1, 2}, {1, 0, 3}});
    ASSERT_TRUE(SubdivideTriangles());
    EXPECT_EQ(Object.VertexCount, 9);
    EXPECT_EQ(Object.FaceCount, 8);
    EXPECT_EQ(Object.Faces[4], (Face{8, 1, 4})); // m1 = (1, 0) shared, m2 = (0, 3), m3 = (1, 3) new
    EXPECT_EQ(Object.Faces[5], (Face{7, 4, 0}));

    // The tetrahedron: 4 + 6 vertices and 16 faces, every edge midpoint on two faces.
    Reset();
    ASSERT_TRUE(LoadTetrahedron());
    ASSERT_TRUE(SubdivideTriangles());
    EXPECT_EQ(Object.VertexCount, 10);
    EXPECT_EQ(Object.FaceCount, 16);
    std::vector<int> uses(10, 0);
    for (const Face& f : Faces(Object.Faces, 16))
        for (uint16_t i : {f.a, f.b, f.c})
            ++uses[i];
    for (int i = 4; i < 10; ++i)
        EXPECT_EQ(uses[i], 6) << "midpoint " << i; // two faces' corners plus the middle faces
}

// Random meshes with shared edges, edges met in both directions and faces that name a vertex
// twice: the hashed lookup gives exactly the table scan's vertices and faces.
TEST_F(MeshesTest, SubdivisionMatchesTheTableScan)
{
    std::mt19937 random(5);
    for (int round = 0; round < 20; ++round) {
        const uint16_t vertexCount = uint16_t(3 + round * 7);
        std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
        std::uniform_int_distribution<int> index(0, vertexCount - 1);
        std::vector<Vec3> v(vertexCount);
        for (Vec3& p : v)
            p = Vec3{coordinate(random), coordinate(random), coordinate(random)};
        std::vector<Face> f(size_t(5 + round * 30));
        for (Face& face : f)
            face = Face{uint16_t(index(random)), uint16_t(index(random)), uint16_t(index(random))};
        SetObject(v, f);
        ASSERT_TRUE(SubdivideTriangles());
        SubdivideByTableScan(v, f);
        ASSERT_EQ(Object.VertexCount, v.size());
        EXPECT_EQ(Vec3s(Object.Vertices, Object.VertexCount), v) << "round " << round;
        EXPECT_EQ(Faces(Object.Faces, Object.FaceCount), f) << "round " << round;
        Reset();
    }
}

// 16000 vertices and 16000 faces subdivide (into 64000 faces, fast); 16001 of either do not,
// and leave the object as it was.
TEST_F(MeshesTest, SubdivisionLimitIs16000OfEach)
{
    auto strip = [](uint32_t vertices, uint32_t faces) {
        std::vector<Vec3> v(vertices);
        for (uint32_t i = 0; i < vertices; ++i)
            v[i] = Vec3{float(i / 2), float(i % 2), 0.0f};
        std::vector<Face> f(faces);
        for (uint32_t i = 0; i < faces; ++i) {
            const uint32_t k = i % (vertices - 2);
            f[i] = Face{uint16_t(k), uint16_t(k + 1), uint16_t(k + 2)};
        }
        SetObject(v, f);
    };
    strip(16000, 16000);
    ASSERT_TRUE(SubdivideTriangles());
    EXPECT_EQ(Object.FaceCount, 64000);
    EXPECT_EQ(Object.VertexCount, 16000 + 2 * 16000 - 3); // a strip of n vertices has 2n - 3 edges
    for (auto [vertices, faces] : {std::pair{16001u, 16000u}, std::pair{16000u, 16001u}}) {
        Reset();
        strip(vertices, faces);
        const Vec3* before = Object.Vertices;
        EXPECT_FALSE(SubdivideTriangles());
        EXPECT_EQ(Object.VertexCount, vertices);
        EXPECT_EQ(Object.FaceCount, faces);
        EXPECT_EQ(Object.Vertices, before);
    }
}

} // namespace
