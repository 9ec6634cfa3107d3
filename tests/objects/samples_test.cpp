// The objects in samples/ are written by this file through the object writers: the test
// rebuilds them and compares them byte for byte with the committed files. To regenerate
// them after a deliberate change, run
//   TRIVOLTA_WRITE_SAMPLES=1 build/tests/test_objects --gtest_filter='SamplesTest.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "object_fixtures.h"
#include "objects/object_file.h"
#include "objects/object_read.h"
#include "objects/object_writers.h"

namespace {

struct Mesh {
    std::vector<Vec3> v;
    std::vector<Face> f;
};

// Turns every face so that its normal (b - a) x (c - b) points away from the origin.
void OrientOutward(Mesh& m)
{
    for (Face& face : m.f) {
        const Vec3 &a = m.v[face.a], &b = m.v[face.b], &c = m.v[face.c];
        Vec3 e1, e2, n;
        SubtractVec3(b, a, e1);
        SubtractVec3(c, b, e2);
        CrossVec3(e1, e2, n);
        const Vec3 centre{a.x + b.x + c.x, a.y + b.y + c.y, a.z + b.z + c.z};
        if (DotVec3(n, centre) < 0)
            std::swap(face.b, face.c);
    }
}

Mesh Cube()
{
    Mesh m;
    for (int i = 0; i < 8; ++i)
        m.v.push_back(Vec3{i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
    // Per axis bit, the side with the bit clear and the side with it set, as two triangles each.
    for (int axis = 0; axis < 3; ++axis) {
        const int bit = 1 << axis, u = 1 << ((axis + 1) % 3), w = 1 << ((axis + 2) % 3);
        for (int side : {0, bit}) {
            m.f.push_back(Face{uint16_t(side), uint16_t(side | u), uint16_t(side | u | w)});
            m.f.push_back(Face{uint16_t(side), uint16_t(side | u | w), uint16_t(side | w)});
        }
    }
    OrientOutward(m);
    return m;
}

Mesh Tetrahedron()
{
    Mesh m{{{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}}, {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}}};
    OrientOutward(m);
    return m;
}

// An octahedron whose triangles are split in four `levels` times, the new vertices pushed
// onto the unit sphere: 8 * 4^levels faces.
Mesh Sphere(int levels)
{
    Mesh m{{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}, {}};
    for (uint16_t x : {0, 1})
        for (uint16_t y : {2, 3})
            for (uint16_t z : {4, 5})
                m.f.push_back(Face{x, y, z});
    OrientOutward(m);
    for (int level = 0; level < levels; ++level) {
        std::map<std::pair<uint16_t, uint16_t>, uint16_t> middles;
        auto middle = [&](uint16_t a, uint16_t b) {
            const auto key = std::minmax(a, b);
            auto it = middles.find(key);
            if (it != middles.end())
                return it->second;
            Vec3 p{(m.v[a].x + m.v[b].x) / 2, (m.v[a].y + m.v[b].y) / 2, (m.v[a].z + m.v[b].z) / 2};
            NormalizeVec3(p);
            m.v.push_back(p);
            return middles[key] = uint16_t(m.v.size() - 1);
        };
        std::vector<Face> split;
        for (const Face& t : m.f) {
            const uint16_t ab = middle(t.a, t.b), bc = middle(t.b, t.c), ca = middle(t.c, t.a);
            split.insert(split.end(), {{t.a, ab, ca}, {ab, t.b, bc}, {ca, bc, t.c}, {ab, bc, ca}});
        }
        m.f = split;
    }
    return m;
}

// The object as the program would hold it when saving: the mesh in Vertices and, for the
// text file, a screen position per vertex (100 pixels per unit around (400, 300, 1000)).
void Hold(const Mesh& m)
{
    SetObject(m.v, m.f);
    for (size_t i = 0; i < m.v.size(); ++i)
        Object.ScreenVertices[i] = Vec3{400 + 100 * m.v[i].x, 300 + 100 * m.v[i].y, 1000 + 100 * m.v[i].z};
}

struct Sample {
    const char* file;
    Mesh mesh;
    bool asc;
};

using SamplesTest = ObjectTest;

TEST_F(SamplesTest, SamplesAreWhatTheWritersProduce)
{
    const Sample samples[] = {
        {"cube.3ds", Cube(), false},
        {"cube.asc", Cube(), true},
        {"tetrahedron.3ds", Tetrahedron(), false},
        {"sphere.3ds", Sphere(3), false},
    };
    const bool write = std::getenv("TRIVOLTA_WRITE_SAMPLES") != nullptr;
    for (const Sample& s : samples) {
        const std::string path = std::string(TRIVOLTA_SOURCE_DIR) + "/samples/" + s.file;
        Reset();
        Hold(s.mesh);
        const Bytes bytes = s.asc ? BuildAscObjectFile() : Build3dsObjectFile();
        if (write) {
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        std::ifstream in(path, std::ios::binary);
        const Bytes committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(committed, bytes) << s.file << " differs from what the writers produce";

        // Every sample loads as the same mesh and prepares into outward normals.
        SetObjectFileData(committed);
        ASSERT_TRUE(LoadObjectFromFileData()) << s.file;
        EXPECT_EQ(Faces(Object.Faces, Object.FaceCount), s.mesh.f) << s.file;
        for (uint32_t i = 0; i < Object.VertexCount; ++i)
            EXPECT_GT(DotVec3(Object.VertexNormals[i], Object.Vertices[i]), 0) << s.file << " vertex " << i;
    }
    ObjectFile = ObjectFileState{};
}

} // namespace
