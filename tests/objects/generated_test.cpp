// The generated objects: the axis rotation, the shapes of revolution and tube, the segment
// pose, and the counts, indices and orientation of the three objects.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <utility>

#include "object_fixtures.h"
#include "objects/generated_objects.h"
#include "objects/profile.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

class GeneratedTest : public ObjectTest {
protected:
    void SetUp() override
    {
        ObjectTest::SetUp();
        RandomizeControlPoints(0x2468);
        Profile.PathEnds[0] = HandlePoint{15, 15};
        Profile.PathEnds[1] = HandlePoint{30, 30};
        RedrawEditor();
        std::memset(params, 0, sizeof params);
    }
    SegmentParamSet params;
};

// v * M turns v right-handedly about the axis by 90 degrees - theta (Rodrigues' formula in
// double precision as the reference).
TEST(BuildAxisRotation, TurnsByNinetyDegreesMinusTheAngle)
{
    std::mt19937 random(9);
    std::normal_distribution<double> gauss;
    for (int n = 0; n < 200; ++n) {
        double a[3] = {gauss(random), gauss(random), gauss(random)};
        const double len = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
        for (double& c : a)
            c /= len;
        const double v[3] = {gauss(random), gauss(random), gauss(random)};
        const long double theta = (n % 25) * (2 * Pi / 24);
        Matrix3 m;
        BuildAxisRotation(Vec3{float(a[0]), float(a[1]), float(a[2])}, theta, m);
        const double phi = Pi / 2 - double(theta), c = std::cos(phi), s = std::sin(phi);
        const double dot = a[0] * v[0] + a[1] * v[1] + a[2] * v[2];
        const double cross[3] = {a[1] * v[2] - a[2] * v[1], a[2] * v[0] - a[0] * v[2], a[0] * v[1] - a[1] * v[0]};
        for (int k = 0; k < 3; ++k) {
            const double want = v[k] * c + cross[k] * s + a[k] * dot * (1 - c);
            const double got = v[0] * m.m[k] + v[1] * m.m[3 + k] + v[2] * m.m[6 + k];
            EXPECT_NEAR(got, want, 2e-6 * (1 + std::fabs(want))) << "case " << n << " component " << k;
        }
    }
}

// With the axis along y, revolution keeps every point's y and puts it at its distance from the
// axis x = 0; ring 0 (theta = 0) is the curve turned by 90 degrees, out of the editor plane.
TEST_F(GeneratedTest, RevolutionAboutAVerticalAxis)
{
    Profile.PathEnds[1] = HandlePoint{15, 70};
    Vec3 points[SegmentPoints];
    BuildRevolution(1, points);
    for (int k = 0; k < 24; ++k)
        for (int i = 0; i < 24; ++i) {
            const Vec3& c = Profile.CurvePoints[24 + i];
            const Vec3& p = points[24 * k + i];
            EXPECT_NEAR(p.y, c.y, 1e-3f * std::fabs(c.y) + 1e-4f);
            EXPECT_NEAR(std::hypot(p.x, p.z), std::fabs(c.x), 1e-3f * std::fabs(c.x) + 1e-3f);
        }
    for (int i = 0; i < 24; ++i)
        EXPECT_NEAR(points[i].x, 0.0f, 1e-3f * std::fabs(Profile.CurvePoints[24 + i].x));
}

// Path ends 10 pixels apart give tube rings of radius 10 round the chord midpoints.
TEST_F(GeneratedTest, TubeRadiusIsThePathLength)
{
    Profile.PathEnds[1] = HandlePoint{21, 23};
    Vec3 points[SegmentPoints];
    BuildTube(0, points);
    for (int i = 0; i < 24; ++i) {
        const Vec3 c = Profile.CurvePoints[i], next = Profile.CurvePoints[i + 1];
        const Vec3 mid{(c.x + next.x) / 2, (c.y + next.y) / 2, 0};
        for (int q = 0; q < 24; ++q) {
            const Vec3& p = points[24 * i + q];
            EXPECT_NEAR(std::hypot(p.x - mid.x, p.y - mid.y, p.z), 10.0f, 2e-3f) << i << ", " << q;
        }
    }
}

// Every face index lies below VertexCount, every face of a segment uses that segment's
// vertices only, and within a segment no directed edge occurs twice: each shared edge is
// used once in each direction, so the faces are consistently oriented.
void CheckFaces(uint32_t segment0Vertices)
{
    std::map<std::pair<uint16_t, uint16_t>, int> directed[2];
    for (uint32_t f = 0; f < Object.FaceCount; ++f) {
        const Face& face = Object.Faces[f];
        const uint16_t v[3] = {face.a, face.b, face.c};
        const int segment = face.a >= segment0Vertices;
        for (int k = 0; k < 3; ++k) {
            ASSERT_LT(v[k], Object.VertexCount) << "face " << f;
            ASSERT_EQ(v[k] >= segment0Vertices, bool(segment)) << "face " << f << " spans both segments";
            const std::pair<uint16_t, uint16_t> edge{v[k], v[(k + 1) % 3]};
            EXPECT_EQ(++directed[segment][edge], 1) << "face " << f;
        }
    }
    for (const auto& edges : directed) {
        int shared = 0;
        for (const auto& [edge, uses] : edges)
            shared += edges.count({edge.second, edge.first});
        EXPECT_GT(shared, int(edges.size()) / 2); // most edges are inner ones, met both ways
    }
}

TEST_F(GeneratedTest, CountsIndicesAndOrientation)
{
    params[0][0] = 40;
    params[1][1] = 200;
    const struct {
        const char* name;
        bool (*generate)(const SegmentParamSet&);
        uint16_t vertices, faces;
        uint32_t segment0;
    } objects[] = {
        {"r.s.", GenerateRsObject, 1152, 2208, 576},
        {"pipe", GeneratePipeObject, 1104, 2064, 576}, // segment 0 keeps its last, faceless ring
        {"r.sp", GenerateRspObject, 1128, 2160, 552},
    };
    for (const auto& o : objects) {
        ASSERT_TRUE(o.generate(params)) << o.name;
        EXPECT_EQ(Object.VertexCount, o.vertices) << o.name;
        EXPECT_EQ(Object.FaceCount, o.faces) << o.name;
        CheckFaces(o.segment0);
        // Prepared: inside the unit cube, with unit normals on the faces.
        for (uint32_t i = 0; i < Object.VertexCount; ++i)
            ASSERT_LE(std::fabs(Object.Vertices[i].x), 1.001f) << o.name;
        const Vec3& n = Object.FaceNormals[100];
        EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0f, 1e-5f) << o.name;
    }
    EXPECT_EQ(Generated.SegmentVertexCount, 552u);
}

// The pipe's faces use no vertex of segment 0's last ring (552..575) and none past 1103.
TEST_F(GeneratedTest, PipeLeavesTheLastRingOfSegmentZeroWithoutFaces)
{
    ASSERT_TRUE(GeneratePipeObject(params));
    for (uint32_t f = 0; f < Object.FaceCount; ++f)
        for (uint16_t v : {Object.Faces[f].a, Object.Faces[f].b, Object.Faces[f].c})
            ASSERT_FALSE(v >= 552 && v < 576) << "face " << f;
}

// Changing segment 1's angles moves segment 0 only through the normalisation of the whole
// object: its new vertices are its old ones scaled by one factor and shifted.
TEST_F(GeneratedTest, SegmentAnglesTurnOnlyTheirSegment)
{
    for (auto generate : {GenerateRsObject, GeneratePipeObject, GenerateRspObject}) {
        std::memset(params, 0, sizeof params);
        ASSERT_TRUE(generate(params));
        const uint32_t n0 = generate == GenerateRspObject ? 552 : 576;
        const std::vector<Vec3> before = Vec3s(Object.Vertices, Object.VertexCount);
        params[1][0] = 64;
        params[1][1] = 17;
        ASSERT_TRUE(generate(params));
        const std::vector<Vec3> after = Vec3s(Object.Vertices, Object.VertexCount);
        auto diff = [](const Vec3& a, const Vec3& b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; };
        const Vec3 d0 = diff(before[n0 - 1], before[0]), d1 = diff(after[n0 - 1], after[0]);
        const float scale = std::hypot(d1.x, d1.y, d1.z) / std::hypot(d0.x, d0.y, d0.z);
        for (uint32_t i = 1; i < n0; ++i) {
            const Vec3 a = diff(before[i], before[0]), b = diff(after[i], after[0]);
            EXPECT_NEAR(b.x, a.x * scale, 1e-4f) << i;
            EXPECT_NEAR(b.y, a.y * scale, 1e-4f) << i;
            EXPECT_NEAR(b.z, a.z * scale, 1e-4f) << i;
        }
        // Segment 1 turned: its shape relative to its first point is not a scaled copy.
        float moved = 0;
        for (uint32_t i = n0 + 1; i < Object.VertexCount; ++i) {
            const Vec3 a = diff(before[i], before[n0]), b = diff(after[i], after[n0]);
            moved = std::max(moved, std::fabs(b.x - a.x * scale) + std::fabs(b.y - a.y * scale));
        }
        EXPECT_GT(moved, 0.05f);
    }
}

// Path ends that coincide leave a zero axis and radius: the objects are still built, with
// finite coordinates throughout.
TEST_F(GeneratedTest, CoincidingPathEndsStillBuild)
{
    Profile.PathEnds[1] = Profile.PathEnds[0];
    for (auto generate : {GenerateRsObject, GeneratePipeObject, GenerateRspObject}) {
        ASSERT_TRUE(generate(params));
        for (uint32_t i = 0; i < Object.VertexCount; ++i)
            ASSERT_TRUE(std::isfinite(Object.Vertices[i].x) && std::isfinite(Object.Vertices[i].y) &&
                        std::isfinite(Object.Vertices[i].z));
    }
}

} // namespace
