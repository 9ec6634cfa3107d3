/*
 * Tests loading an object from file data in memory, in the 3DS and ASC formats. A file passes
 * through SetObjectFileData, which records its kind, and LoadObjectFromFileData, which replaces
 * the global Object or refuses and leaves it alone. The tests cover one accepted file, a series of
 * refused ones, and a directory of real files checked against a manifest. Object and ObjectFile
 * are shared by all of them, so the fixture resets the file state after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "object_fixtures.h"
#include "objects/object_file.h"
#include "objects/object_read.h"

namespace {

class LoadTest : public ObjectTest {
protected:
    void TearDown() override
    {
        ObjectTest::TearDown();
        ObjectFile = ObjectFileState{};
    }
};

// Everything a refused file must leave alone: counts, array addresses and contents.
struct Snapshot {
    // A shallow copy: it keeps the counts and the array addresses. The vectors below hold the
    // contents, since comparing through the copied pointers would compare the arrays with
    // themselves.
    ObjectState state;
    std::vector<Vec3> vertices, vertexNormals;
    std::vector<Face> faces;
    Snapshot()
        : state(Object), vertices(Vec3s(Object.Vertices, Object.VertexCount)),
          vertexNormals(Vec3s(Object.VertexNormals, Object.VertexCount)), faces(Faces(Object.Faces, Object.FaceCount))
    {
    }
    void ExpectUnchanged(const char* name) const
    {
        EXPECT_EQ(Object.VertexCount, state.VertexCount) << name;
        EXPECT_EQ(Object.FaceCount, state.FaceCount) << name;
        EXPECT_EQ(Object.Vertices, state.Vertices) << name;
        EXPECT_EQ(Object.Faces, state.Faces) << name;
        EXPECT_EQ(Object.VertexNormals, state.VertexNormals) << name;
        EXPECT_EQ(Object.TexCoords, state.TexCoords) << name;
        EXPECT_EQ(Vec3s(Object.Vertices, Object.VertexCount), vertices) << name;
        EXPECT_EQ(Vec3s(Object.VertexNormals, Object.VertexCount), vertexNormals) << name;
        EXPECT_EQ(Faces(Object.Faces, Object.FaceCount), faces) << name;
    }
};

TEST_F(LoadTest, AcceptedFileReplacesAndPreparesTheObject)
{
    SetObject(TetraVertices, TetraFaces);
    // Kept only as an address to compare; it must not be dereferenced once the load has replaced
    // the object.
    Vec3* old = Object.Vertices;
    SetObjectFileData(Text("Vertices: 3 Faces: 1 Vert Vertex 0: X:0 Y:0 Z:0 Vertex 1: X:4 Y:0 Z:0 "
                           "Vertex 2: X:0 Y:2 Z:0 Face list: Face 0: A:0 B:1 C:2"));
    EXPECT_EQ(ObjectFile.ObjectFileKind, ObjectFileKindAsc);
    ASSERT_TRUE(LoadObjectFromFileData());
    EXPECT_EQ(Object.VertexCount, 3);
    EXPECT_EQ(Object.FaceCount, 1);
    EXPECT_NE(Object.Vertices, old);
    // x runs from 0 to 4, so the centre is 2 and half the largest extent is 2: (4 - 2) / 2 = 1. In
    // the same way y = 0 becomes (0 - 1) / 2 = -0.5.
    EXPECT_NEAR(Object.Vertices[1].x, 1.0f, 1e-3f); // centred and scaled
    EXPECT_PRED2(SameValue, Object.VertexNormals[2], (Vec3{0, 0, 1}));
    // Texture coordinates by "p.xy": (x, y) about (1, -0.5) gives u = 512, v = 128.
    EXPECT_EQ(Object.TexCoords[1].u, 512);
    EXPECT_EQ(Object.TexCoords[1].v, 128);
}

TEST_F(LoadTest, RefusedFileLeavesThePreviousObjectExactlyAsItWas)
{
    // A good object goes in first, so that each refusal below has something to damage.
    SetObjectFileData(File3ds(MeshObject("T", TetraVertices, TetraFaces)));
    EXPECT_EQ(ObjectFile.ObjectFileKind, ObjectFileKind3ds);
    ASSERT_TRUE(LoadObjectFromFileData());
    const Snapshot before;

    const float nan = NAN, inf = INFINITY;
    Bytes shortMain = File3ds(MeshObject("T", TetraVertices, TetraFaces));
    // A chunk starts with a 2-byte id and then its length, low byte first, so byte 2 is the low
    // byte of the main chunk's length.
    shortMain[2] -= 1;
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"main chunk one byte short", shortMain},
        {"NaN coordinate", File3ds(MeshObject("T", {{0, 0, 0}, {1, nan, 0}, {0, 1, 0}}, {{0, 1, 2}}))},
        {"infinite coordinate", File3ds(MeshObject("T", {{0, 0, 0}, {inf, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}))},
        {"vertices coincide", File3ds(MeshObject("T", {{2, 2, 2}, {2, 2, 2}, {2, 2, 2}}, {{0, 1, 2}}))},
        {"ASC text that starts with MM is read as 3DS", Text("MM Tri-mesh, Vertices: 3 Faces: 1")},
        {"ASC without faces", Text("Vertices: 3 Faces: 1 Vertex list:")},
    };
    // The object is not reloaded between cases: damage done by one refusal also shows in the cases
    // after it.
    for (const Case& c : cases) {
        SetObjectFileData(c.file);
        EXPECT_FALSE(LoadObjectFromFileData()) << c.name;
        before.ExpectUnchanged(c.name);
    }
}

// ---------------------------------------------------------------------------------------------
// Real files: each loads or is refused as its manifest row says, with the counts and the
// FNV-1a 64 hash of the arrays as read (vertex bytes, then the 16-bit face indices).
// ---------------------------------------------------------------------------------------------
uint64_t HashLoaded(const ObjectState& o)
{
    uint64_t h = 0xcbf29ce484222325ull;
    auto add = [&h](const uint8_t* p, size_t n) {
        for (size_t i = 0; i < n; ++i)
            h = (h ^ p[i]) * 0x100000001b3ull;
    };
    // 12 bytes are three floats, hashed as they lie in memory. The indices below are split by
    // hand, low byte first, so 0x0102 adds 02 and then 01.
    add(reinterpret_cast<const uint8_t*>(o.Vertices), size_t(o.VertexCount) * 12);
    for (uint32_t i = 0; i < o.FaceCount; ++i)
        for (uint16_t index : {o.Faces[i].a, o.Faces[i].b, o.Faces[i].c}) {
            const uint8_t le[2] = {uint8_t(index), uint8_t(index >> 8)};
            add(le, 2);
        }
    return h;
}

// A file that cannot be opened gives an empty result, not an error, so the caller sees it as an
// empty file.
Bytes ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool AllFinite(const Vec3* v, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y) || !std::isfinite(v[i].z))
            return false;
    return true;
}

TEST_F(LoadTest, CorpusFilesLoadAsTheManifestSays)
{
    const std::string dir = TRIVOLTA_CORPUS_DIR;
    std::ifstream manifest(dir + "/manifest.tsv");
    // Without the corpus the test is skipped, not failed.
    if (!manifest)
        GTEST_SKIP() << "no corpus at " << dir;
    std::string line;
    std::getline(manifest, line); // column names
    int rows = 0;
    while (std::getline(manifest, line)) {
        std::vector<std::string> col;
        std::stringstream fields(line);
        for (std::string f; std::getline(fields, f, '\t');)
            col.push_back(f);
        // The columns are name, kind, result, vertex count, face count and hash. Refused rows need
        // all six too, and getline drops an empty last field, so the hash column must hold some
        // text.
        ASSERT_GE(col.size(), 6u) << line;
        const std::string& name = col[0];
        const Bytes file = ReadWhole(dir + "/" + name);
        const uint32_t size = uint32_t(file.size());
        if (size >= 2) { // an empty file has no first word to classify it by
            EXPECT_EQ(ObjectFileKindOf(file.data(), size) == ObjectFileKind3ds, col[1] == "3ds") << name;
        }

        // Read into a local object first: the manifest's counts and hash describe the arrays as
        // read, before loading centres and scales them.
        ObjectState staged;
        const bool ok = ReadObjectData(file.data(), size, ObjectFileKindOf(file.data(), size), staged);
        EXPECT_EQ(ok, col[2] == "ok") << name;
        if (ok) {
            EXPECT_EQ(std::to_string(staged.VertexCount), col[3]) << name;
            EXPECT_EQ(std::to_string(staged.FaceCount), col[4]) << name;
            EXPECT_EQ(std::stoull(col[5], nullptr, 16), HashLoaded(staged)) << name;
            // The staged arrays belong to this test and never reach Object, so they are freed
            // here.
            FreeObjectArraysOf(staged, true);

            // The same bytes again by the full route, which also computes the normals; no real
            // file may leave a NaN or infinity in them.
            SetObjectFileData(file);
            ASSERT_TRUE(LoadObjectFromFileData()) << name;
            EXPECT_TRUE(AllFinite(Object.Vertices, Object.VertexCount)) << name;
            EXPECT_TRUE(AllFinite(Object.FaceNormals, Object.FaceCount)) << name;
            EXPECT_TRUE(AllFinite(Object.VertexNormals, Object.VertexCount)) << name;
        }
        ++rows;
    }
    // A manifest with nothing below its column names would otherwise pass without checking a file.
    EXPECT_GT(rows, 0);
}

} // namespace
