/*
 * Feeds ASC text held in strings to the reader and checks the counts, vertices and faces that come
 * out, or that the read is refused. ParseText covers the number parser alone; the reader tests go
 * through StagedAsc, which reads a whole text into an ObjectState of its own. Most inputs sit in
 * tables whose case name is printed on failure, and the expected values fix the reader's behaviour
 * down to single bytes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "object_fixtures.h"
#include "objects/object_asc.h"
#include "objects/object_read.h"

namespace {

// Reads the text once, during construction, and frees the resulting arrays when it goes out of
// scope. Check ok before vertices() or faces(), which build vectors from the arrays and counts the
// read left in object.
struct StagedAsc {
    ObjectState object;
    bool ok;
    explicit StagedAsc(const std::string& text)
    {
        ok = ReadObjectData(reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()), ObjectFileKindAsc, object);
    }
    ~StagedAsc() { FreeObjectArraysOf(object, true); }
    std::vector<Vec3> vertices() const { return Vec3s(object.Vertices, object.VertexCount); }
    std::vector<Face> faces() const { return Faces(object.Faces, object.FaceCount); }
};

// Narrows the parser's result to float, so the table can compare exactly with float literals.
float ParseText(const std::string& s)
{
    return static_cast<float>(ParseAscNumber(reinterpret_cast<const uint8_t*>(s.data()), uint32_t(s.size()), 0));
}

TEST(ParseAscNumber, ReadsTheSimpleRealForm)
{
    // Fraction digits past the seventh are cut off, not rounded: eight nines give 0.9999999, where
    // rounding would give 1. The whole part has no such limit, as the 17-digit case shows.
    struct Case {
        const char* text;
        float value;
    } cases[] = {
        {"-1.5", -1.5f},
        {".25", 0.25f},
        {"2", 2.0f},
        {"0.123456789", 0.1234567f}, // eighth and ninth fraction digits ignored
        {"0.99999999", 0.9999999f},
        {"1e5", 1.0f},               // no exponent
        {"1.2.3", 1.2f},
        {"-.5x", -0.5f},
        {"12345678901234567", 12345678901234567.0f},
        {"1000.0", 1000.0f},
        {"7.", 7.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseText(c.text), c.value) << c.text;
    // EXPECT_EQ takes -0 and 0 as equal, so the sign of a zero needs its own check.
    EXPECT_TRUE(std::signbit(ParseText("-0")));
    EXPECT_TRUE(std::signbit(ParseText("-0.000")));
    EXPECT_FALSE(std::signbit(ParseText("0")));
    // The number stops at the end of the data, wherever that is.
    EXPECT_EQ(ParseAscNumber(reinterpret_cast<const uint8_t*>("12.75"), 4, 0), 12.7L);
}

const char* const Header = "Tri-mesh, Vertices: 3  Faces: 1\r\nVertex list:\r\n";
// Mixes the accepted number forms: a space before the sign, no digit before the point, and a plus
// sign. The three entries must match the count in Header.
const char* const ThreeVertices = "Vertex 0: X: -1.5 Y:.25 Z:+2\r\n"
                                  "Vertex 1: X:1 Y:0 Z:0\r\n"
                                  "Vertex 2: X:0 Y:1 Z:0.5\r\n";

TEST(ReaderAsc, ReadsCountsVerticesAndFaces)
{
    // The lines before the mesh and after the face must not disturb the read, nor may the edge
    // flags AB, BC and CA be taken for corners.
    StagedAsc s(std::string("Named object: \"x\"\r\n") + Header + ThreeVertices +
                "Face list:\r\nFace 0: A:0 B:1 C:2 AB:1 BC:1 CA:1\r\nSmoothing: 1\r\n");
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.object.VertexCount, 3);
    EXPECT_EQ(s.object.FaceCount, 1);
    EXPECT_EQ(s.vertices(), (std::vector<Vec3>{{-1.5f, 0.25f, 2.0f}, {1, 0, 0}, {0, 1, 0.5f}}));
    EXPECT_EQ(s.faces(), (std::vector<Face>{{0, 1, 2}}));
}

// Corner indices skip the two bytes after each number; the next "Face" is searched from the
// byte after the previous face's third corner, so a face line may follow without a break.
TEST(ReaderAsc, FaceLineQuirks)
{
    // In the single-space case the two bytes skipped after 5 are the space and the 6, so the next
    // corner is 7; skipping the 8 likewise gives 9.
    struct Case {
        const char* name;
        std::string faces;
        std::vector<Face> expected;
    } cases[] = {
        {"edge flags and material lines", "Face 0: A:0 B:1 C:2 AB:1 BC:1 CA:1\r\nMaterial:\"r\"\r\nFace 1: A:2 B:1 C:0 AB:1\r\n",
         {{0, 1, 2}, {2, 1, 0}}},
        {"no edge flags, next face right after the third corner", "Face 0: A:0 B:1 C:2Face 1: A:11 B:10 C:9",
         {{0, 1, 2}, {11, 10, 9}}},
        {"single spaces hide every other number", "Face 0: 5 6 7 8 9 Face 1: 1 2 3 4 5", {{5, 7, 9}, {1, 3, 5}}},
        {"the written layout", "Face 0:    A: 0  B:  2 C: 3  AB:1 BC:1 CA:1  \r\nFace 1:    A: 10  B:  11 C: 1  AB:1",
         {{0, 2, 3}, {10, 11, 1}}},
    };
    std::string vertices;
    // Twelve vertices keep the largest corner used, 11, in range. Their positions differ because a
    // mesh whose vertices all coincide is refused.
    for (int i = 0; i < 12; ++i)
        vertices += "Vertex " + std::to_string(i) + ": X:" + std::to_string(i) + " Y:" + std::to_string(i * i) + " Z:1\r\n";
    for (const Case& c : cases) {
        StagedAsc s("Vertices: 12 Faces: 2\r\nVertex list:\r\n" + vertices + "Face list:\r\n" + c.faces);
        ASSERT_TRUE(s.ok) << c.name;
        EXPECT_EQ(s.faces(), c.expected) << c.name;
    }
}

TEST(ReaderAsc, HeadingsAreTakenWhereverTheyStand)
{
    // Without the vertex-list heading the first vertex's "Vert" is the heading: vertex 0 is
    // read from the next entry.
    StagedAsc noHeading("Vertices: 2 Faces: 1\n"
                        "Vertex 0: X:1 Y:1 Z:1\nVertex 1: X:2 Y:2 Z:2\nVertex 2: X:3 Y:3 Z:3\n"
                        "Face list:\nFace 0: A:0 B:1 C:1\n");
    // The face repeats corner 1, and the read still succeeds.
    ASSERT_TRUE(noHeading.ok);
    EXPECT_EQ(noHeading.vertices(), (std::vector<Vec3>{{2, 2, 2}, {3, 3, 3}}));

    // Only the first mesh is read.
    StagedAsc twoMeshes(std::string(Header) + ThreeVertices + "Face list:\nFace 0: A:0 B:1 C:2\n" +
                        "Tri-mesh, Vertices: 4 Faces: 2\nVertex list:\nVertex 0: X:9 Y:9 Z:9\n");
    // The second mesh counts 4 vertices but lists one, so reading on into it would show as a
    // refusal or a changed count.
    ASSERT_TRUE(twoMeshes.ok);
    EXPECT_EQ(twoMeshes.object.VertexCount, 3);
    EXPECT_EQ(twoMeshes.vertices()[0], (Vec3{-1.5f, 0.25f, 2.0f}));
}

TEST(ReaderAsc, RefusesWhatCannotBuildAnObject)
{
    // A complete rest of the file for 3 vertices and 1 face, so a case that changes only the
    // counts can fail only through them.
    const std::string body = std::string(ThreeVertices) + "Face list:\nFace 0: A:0 B:1 C:2\n";
    // The wrapping cases matter because the wrapped value can look valid: 65537 faces in 16 bits
    // become 1, just what the body holds, and corner 65536 becomes 0. The ten-digit numbers have
    // small values, 3 and 1, so it is their length that is refused.
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"no Vertices keyword", "Tri-mesh, Verts: 3 Faces: 1"},
        {"data ends before the vertex count", "Vertices: "},
        {"data ends before Face", "Vertices: 3 "},
        {"data ends before the face count", "Vertices: 3 Faces: "},
        {"vertex count 0", "Vertices: 0 Faces: 1\nVertex list:\n" + body},
        {"face count 0", "Vertices: 3 Faces: 0\nVertex list:\n" + body},
        {"vertex count 65536 would wrap to 0", "Vertices: 65536 Faces: 1\nVertex list:\n" + body},
        {"face count 65537 would wrap to 1", "Vertices: 3 Faces: 65537\nVertex list:\n" + body},
        {"count of 10 digits", "Vertices: 0000000003 Faces: 1\nVertex list:\n" + body},
        {"fewer vertices than counted", "Vertices: 4 Faces: 1\nVertex list:\n" + body},
        {"vertex cut before Z", "Vertices: 1 Faces: 1\nVertex list:\nVertex 0: X:1 Y:2 "},
        {"fewer faces than counted", "Vertices: 3 Faces: 2\nVertex list:\n" + body},
        {"face cut before its third corner", "Vertices: 3 Faces: 1\nVertex list:\n" + std::string(ThreeVertices) +
                                                 "Face list:\nFace 0: A:0 B:1"},
        {"index not below VertexCount", "Vertices: 3 Faces: 1\nVertex list:\n" + std::string(ThreeVertices) +
                                            "Face list:\nFace 0: A:0 B:1 C:3\n"},
        {"index 65536 (would wrap to 0)", "Vertices: 3 Faces: 1\nVertex list:\n" + std::string(ThreeVertices) +
                                              "Face list:\nFace 0: A:65536 B:1 C:2\n"},
        {"index of 10 digits", "Vertices: 3 Faces: 1\nVertex list:\n" + std::string(ThreeVertices) +
                                   "Face list:\nFace 0: A:0000000001 B:1 C:2\n"},
        {"vertices all coincide", "Vertices: 3 Faces: 1\nVertex list:\nVertex 0: X:1 Y:1 Z:1\n"
                                  "Vertex 1: X:1 Y:1 Z:1\nVertex 2: X:1 Y:1 Z:1\nFace list:\nFace 0: A:0 B:1 C:2\n"},
    };
    for (const Case& c : cases) {
        StagedAsc s(c.text);
        EXPECT_FALSE(s.ok) << c.name;
        // A refused read must leave no vertex array behind, even when it fails as late as the face
        // list.
        EXPECT_EQ(s.object.Vertices, nullptr) << c.name;
    }
    // The same body with the right counts loads, which shows that the refusals above come from the
    // altered headers.
    EXPECT_TRUE(StagedAsc("Vertices: 3 Faces: 1\nVertex list:\n" + body).ok);
}

} // namespace
