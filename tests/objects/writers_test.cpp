/*
 * Builds ASC and 3DS files from the shared Object and checks them as exact text, as bytes at fixed
 * offsets, and by reading them back. The builders take no arguments, so each test fills Object
 * with SetObject first; tests that check ASC positions then set ScreenVertices, where that format
 * takes them from.
 */
#include <gtest/gtest.h>

#include "object_fixtures.h"
#include "objects/object_read.h"
#include "objects/object_writers.h"

namespace {

using WritersTest = ObjectTest;

std::string AsText(const Bytes& b)
{
    return std::string(b.begin(), b.end());
}

TEST_F(WritersTest, AscFileHasTheExactLayout)
{
    // The vertices stay at their defaults, so the coordinates expected in the text can come only
    // from ScreenVertices.
    SetObject(std::vector<Vec3>(3), {{0, 2, 1}});
    // 412.5 ends after one fraction digit, while 0.1f, not exactly a tenth, runs to six. 0.9999999
    // is cut to 0.999999, not rounded up, and a minus sign takes the place of one space.
    const Vec3 screen[3] = {{412.5f, -3.25f, 1000.0f}, {2.0f, -0.0f, 0.1f}, {1.0f / 3, 0.9999999f, 1e20f}};
    std::copy(screen, screen + 3, Object.ScreenVertices);
    EXPECT_EQ(AsText(BuildAscObjectFile()),
              "Ambient light color: Red=0.3 Green=0.3 Blue=0.3\r\n"
              "Named Object: \"Object01\"\r\n"
              "Tri-mesh, Vertices:  3 Faces:  1 \r\n"
              "Vertex list: \r\n"
              "Vertex  0:  X:  412.5 Y: -3.25 Z:  1000.0\r\n"
              "Vertex  1:  X:  2.0 Y: -0.0 Z:  0.100000\r\n"
              "Vertex  2:  X:  0.333333 Y:  0.999999 Z:  100000002004087734272.0\r\n"
              "Face list: \r\n"
              "Face 0:    A: 0  B:  2 C: 1  AB:1 BC:1 CA:1  \r\n"
              "Material:\"r0g0b255a255\"\r\n");
}

TEST_F(WritersTest, FaceLinesCarryTheirIndex)
{
    std::vector<Face> faces(8, Face{0, 1, 2});
    // Only the last face differs, so the line found must pair index 7 with that face's own
    // corners.
    faces[7] = Face{0, 2, 3};
    SetObject(TetraVertices, faces);
    const std::string text = AsText(BuildAscObjectFile());
    EXPECT_NE(text.find("\r\nFace 7:    A: 0  B:  2 C: 3  AB:1 BC:1 CA:1  \r\nMaterial:\"r0g0b255a255\"\r\n"), std::string::npos);
}

TEST_F(WritersTest, TetrahedronIn3dsHas121Bytes)
{
    SetObject(TetraVertices, TetraFaces);
    const Bytes file = Build3dsObjectFile();
    ASSERT_EQ(file.size(), 121u);
    // Each length includes its 6-byte header: 121 - 6 = 115, 115 - 6 = 109, and 109 less a header
    // and the one-byte empty name is 102. The vertex chunk takes 6 + 2 + 4 * 12 = 56 bytes.
    const Bytes head = Cat({Chunk(0x4D4D, {}, 121), Chunk(0x3D3D, {}, 115), Chunk(0x4000, {}, 109), Bytes{0},
                            Chunk(0x4100, {}, 102), Chunk(0x4110, {}, 56), Bytes{4, 0}});
    EXPECT_EQ(Bytes(file.begin(), file.begin() + head.size()), head);
    // The face chunk starts at 25 + 56 = 81 and takes 6 + 2 + 4 * 8 = 40 bytes, which ends the
    // file at 121.
    EXPECT_EQ(Bytes(file.begin() + 81, file.begin() + 89), (Bytes{0x20, 0x41, 40, 0, 0, 0, 4, 0}));
    EXPECT_EQ(Bytes(file.end() - 8, file.end()), (Bytes{1, 0, 2, 0, 3, 0, 0, 0}));
}

// Both files read back with the same counts, vertices (bit for bit) and faces. The ASC file
// holds the screen positions; values with few binary digits survive the six-digit format.
TEST_F(WritersTest, FilesReadBack)
{
    std::vector<Vec3> v;
    std::vector<Face> f;
    for (int i = 0; i < 40; ++i)
        v.push_back(Vec3{float(i) * 0.625f - 9.0f, float(i % 7) * -0.03125f, 1000.0f + float(i * i)});
    // Corners stay within 0 to 39 and differ within a face: j = 0 gives 0, 2, 39 and j = 37 gives
    // 37, 39, 2.
    for (int j = 0; j + 2 < 40; ++j)
        f.push_back(Face{uint16_t(j), uint16_t(j + 2), uint16_t(39 - j)});
    SetObject(v, f);
    std::copy(v.begin(), v.end(), Object.ScreenVertices);

    for (const Bytes& file : {Build3dsObjectFile(), BuildAscObjectFile()}) {
        ObjectState back;
        ASSERT_TRUE(ReadObjectData(file.data(), uint32_t(file.size()), ObjectFileKindOf(file.data(), uint32_t(file.size())), back));
        EXPECT_EQ(Vec3s(back.Vertices, back.VertexCount), v);
        EXPECT_EQ(Faces(back.Faces, back.FaceCount), f);
        FreeObjectArraysOf(back, true);
    }
}

} // namespace
