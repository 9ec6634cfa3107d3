#include <gtest/gtest.h>

#include "object_fixtures.h"
#include "objects/object_3ds.h"
#include "objects/object_read.h"

namespace {

// Reads a 3DS file into a staging object; the arrays are released at the end of the test.
struct Staged {
    ObjectState object;
    bool ok;
    explicit Staged(const Bytes& file) { ok = ReadObjectData(file.data(), uint32_t(file.size()), ObjectFileKind3ds, object); }
    ~Staged() { FreeObjectArraysOf(object, true); }
    std::vector<Vec3> vertices() const { return Vec3s(object.Vertices, object.VertexCount); }
    std::vector<Face> faces() const { return Faces(object.Faces, object.FaceCount); }
};

std::vector<Vec3> Points(int n, float base)
{
    std::vector<Vec3> v;
    for (int i = 0; i < n; ++i)
        v.push_back(Vec3{base + float(i), float(i * i), -float(i)});
    return v;
}

TEST(Reader3ds, JoinsMeshesWithVertexOffset)
{
    const std::vector<Vec3> v1 = Points(8, 0), v2 = Points(4, 100);
    const Bytes file = File3ds(Cat({MeshObject("Box", v1, {{0, 1, 2}, {7, 6, 5}}), MeshObject("Tip", v2, {{0, 1, 3}})}),
                               Chunk(0xB000, Bytes(10, 0xEE))); // keyframer after the editor
    Staged s(file);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.object.VertexCount, 12);
    EXPECT_EQ(s.object.FaceCount, 3);
    std::vector<Vec3> all = v1;
    all.insert(all.end(), v2.begin(), v2.end());
    EXPECT_EQ(s.vertices(), all);
    EXPECT_EQ(s.faces(), (std::vector<Face>{{0, 1, 2}, {7, 6, 5}, {8, 9, 11}}));
}

// Sub-chunks of the face list and a further mesh chunk are passed over; a light without a
// mesh is passed over; a mesh without a face list adds its vertices (and shifts the offset);
// a mesh without a vertex list adds no vertices, and its faces take the current offset.
TEST(Reader3ds, PassesOverWhatIsNotVertexOrFaceData)
{
    const Bytes faceSubChunks = Cat({Chunk(0x4130, Bytes(8, 2)), Chunk(0x4150, Bytes(8, 1))});
    const Bytes first = NamedObject(
        "A", Cat({Chunk(0x4111, Bytes(4, 9)), Mesh(Cat({Chunk(0x4140, Bytes(6, 3)), VertexList(Points(3, 0)),
                                                        FaceList({{0, 1, 2}}, faceSubChunks), Chunk(0x4160, Bytes(48, 0))}))}));
    const Bytes light = NamedObject("Omni01", Chunk(0x4600, Bytes(12, 0)));
    const Bytes noFaces = NamedObject("B", Mesh(VertexList(Points(2, 50))));
    const Bytes noVertices = NamedObject("C", Mesh(FaceList({{0, 0, 0}})));
    const Bytes last = MeshObject("D", Points(3, 10), {{2, 1, 0}});
    Staged s(File3ds(Cat({Chunk(0x0002, Bytes(4, 3)), first, light, noFaces, noVertices, last})));
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.object.VertexCount, 8);
    EXPECT_EQ(s.faces(), (std::vector<Face>{{0, 1, 2}, {5, 5, 5}, {7, 6, 5}}));
    EXPECT_EQ(s.vertices()[5], Points(3, 10)[0]);
}

// Twelve faces over 26 vertices, the last vertex in every face.
std::vector<Face> FanFaces()
{
    std::vector<Face> f;
    for (uint16_t k = 0; k < 12; ++k)
        f.push_back(Face{uint16_t(2 * k), uint16_t(2 * k + 1), 25});
    return f;
}

std::vector<Face> Shifted(std::vector<Face> faces, uint16_t by)
{
    for (Face& f : faces)
        f = Face{uint16_t(f.a + by), uint16_t(f.b + by), uint16_t(f.c + by)};
    return faces;
}

// Damaged lists that the walk still reads: what it takes from each mesh, in file order.
TEST(Reader3ds, ReadsMeshesAroundADamagedVertexList)
{
    // Five meshes of 26 vertices and 12 faces; the fourth one's vertex-list id is damaged, so
    // that mesh has no vertex list and its faces use the vertices of the fifth.
    Bytes meshes;
    std::vector<Vec3> fiveVertices;
    for (int m = 0; m < 5; ++m) {
        Bytes vertexList = VertexList(Points(26, float(100 * m)));
        if (m == 3)
            vertexList[1] = 0x01; // id 0x0110: an unknown chunk
        else
            for (const Vec3& v : Points(26, float(100 * m)))
                fiveVertices.push_back(v);
        meshes = Cat({meshes, NamedObject("M" + std::to_string(m), Mesh(Cat({vertexList, FaceList(FanFaces())})))});
    }
    std::vector<Face> fiveFaces;
    for (uint16_t offset : {0, 26, 52, 78, 78}) {
        const std::vector<Face> f = Shifted(FanFaces(), offset);
        fiveFaces.insert(fiveFaces.end(), f.begin(), f.end());
    }

    // A vertex count below the room in its chunk: the face search starts at the chunk's end,
    // not amid the vertex bytes (which here would read as a chunk of length 0 or 16448).
    const std::vector<Vec3> hundred = Points(100, 0), other = Points(4, 500);
    const Bytes countZero = NamedObject("Z", Mesh(Cat({VertexList(hundred, 0), FaceList({{0, 1, 3}})})));
    const Bytes countThree = NamedObject("T", Mesh(Cat({VertexList(hundred, 3), FaceList({{2, 1, 0}})})));

    struct Case {
        const char* name;
        Bytes file;
        std::vector<Vec3> vertices;
        std::vector<Face> faces;
    } cases[] = {
        {"fourth of five vertex-list ids damaged", File3ds(meshes), fiveVertices, fiveFaces},
        {"vertex count 0 in a chunk of 100 vertices",
         File3ds(Cat({countZero, MeshObject("B", other, {{0, 1, 2}})})), other, {{0, 1, 3}, {0, 1, 2}}},
        {"vertex count 3 in a chunk of 100 vertices", File3ds(countThree), Points(3, 0), {{2, 1, 0}}},
    };
    for (const Case& c : cases) {
        Staged s(c.file);
        ASSERT_TRUE(s.ok) << c.name;
        EXPECT_EQ(s.vertices(), c.vertices) << c.name;
        EXPECT_EQ(s.faces(), c.faces) << c.name;
    }
}

// A face index may name a vertex of a later mesh as long as it is below the vertex total.
TEST(Reader3ds, FaceIndexNeedsOnlyToBeBelowTheTotal)
{
    Staged s(File3ds(Cat({MeshObject("A", Points(3, 0), {{0, 1, 4}}), MeshObject("B", Points(2, 9), {{0, 1, 0}})})));
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.faces()[0], (Face{0, 1, 4}));
}

Bytes WithU32At(Bytes b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
    return b;
}

TEST(Reader3ds, RefusesMalformedFiles)
{
    const Bytes good = File3ds(MeshObject("A", Points(3, 0), {{0, 1, 2}}));
    const Bytes editorBody = MeshObject("A", Points(3, 0), {{0, 1, 2}});
    Bytes shortMain = good;
    shortMain[2] -= 1;
    Bytes wrongId = good;
    wrongId[0] = 0x4C;
    Bytes badIndex = good;
    badIndex[badIndex.size() - 4] = 3; // face corner c = 3 with 3 vertices
    Bytes noNul = File3ds(Chunk(0x4000, Text("nameless")));

    Bytes many; // 2 x 40000 vertices: the 16-bit total would wrap to 14464
    {
        const std::vector<Vec3> v = Points(40000, 0);
        many = File3ds(Cat({MeshObject("A", v, {{0, 1, 2}}), MeshObject("B", v, {{0, 1, 2}})}));
    }
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"shorter than a header", Bytes{0x4D, 0x4D, 5, 0}},
        {"main chunk one byte short of the file", shortMain},
        {"main chunk longer than the file", WithU32At(good, 2, uint32_t(good.size() + 1))},
        {"main chunk id wrong", wrongId},
        {"no 3D editor chunk", Chunk(0x4D4D, Chunk(0x0002, Bytes(4, 0)))},
        {"no named object", File3ds(Chunk(0x3E3D, Bytes(4, 0)))},
        {"chunk length 0 (the walk would stand still)", File3ds(Cat({Chunk(0x1234, {}, 0), editorBody}))},
        {"chunk length 5", File3ds(Cat({Chunk(0x1234, Bytes(2, 0), 5), editorBody}))},
        {"chunk runs past its parent", File3ds(Cat({editorBody, Chunk(0x1234, Bytes(4, 0), 11)}))},
        {"header cut by the parent end", File3ds(Cat({editorBody, Bytes{0x00, 0x40, 6}}))},
        {"object name without NUL", noNul},
        {"vertex list holds more than its chunk",
         File3ds(NamedObject("A", Mesh(Cat({VertexList(Points(3, 0), 4), FaceList({{0, 1, 2}})}))))},
        {"vertex list without its count", File3ds(NamedObject("A", Mesh(Chunk(0x4110, {}))))},
        {"face list holds more than its chunk",
         File3ds(NamedObject("A", Mesh(Cat({VertexList(Points(3, 0)), Chunk(0x4120, Bytes{2, 0, 0, 0, 1, 0, 2, 0, 0, 0})}))))},
        {"no faces at all", File3ds(NamedObject("A", Mesh(VertexList(Points(3, 0)))))},
        {"no vertices at all", File3ds(NamedObject("A", Mesh(Cat({VertexList({}), FaceList({})}))))},
        {"face index not below the total", badIndex},
        {"face index plus offset not below the total",
         File3ds(Cat({MeshObject("A", Points(3, 0), {{0, 1, 2}}), MeshObject("B", Points(3, 0), {{0, 1, 3}})}))},
        {"vertex total above 65535", many},
        {"damaged vertex count, a face past the vertices read",
         File3ds(NamedObject("A", Mesh(Cat({VertexList(Points(10, 0), 3), FaceList({{0, 1, 3}})}))))},
        {"mesh without a vertex list, a face at the total",
         File3ds(Cat({MeshObject("A", Points(3, 0), {{0, 1, 2}}), NamedObject("B", Mesh(FaceList({{0, 1, 3}})))}))},
    };
    for (const Case& c : cases) {
        Staged s(c.file);
        EXPECT_FALSE(s.ok) << c.name;
        EXPECT_EQ(s.object.Vertices, nullptr) << c.name;
    }
    EXPECT_TRUE(Staged(good).ok);
}

TEST(Reader3ds, CountingPassAloneGivesTheTotals)
{
    const Bytes file = File3ds(Cat({MeshObject("A", Points(5, 0), {{0, 1, 2}, {2, 3, 4}}), MeshObject("B", Points(3, 0), {{0, 1, 2}})}));
    ObjectState o;
    ASSERT_TRUE(Count3dsObject(file.data(), uint32_t(file.size()), o));
    EXPECT_EQ(o.VertexCount, 8);
    EXPECT_EQ(o.FaceCount, 3);
    // The loading pass refuses arrays sized for other counts instead of overrunning them.
    o.VertexCount = 7;
    ASSERT_TRUE(AllocateObjectArraysOf(o, true));
    EXPECT_FALSE(Load3dsObject(file.data(), uint32_t(file.size()), o));
    FreeObjectArraysOf(o, true);
}

} // namespace
