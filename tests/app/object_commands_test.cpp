// The commands that change the object ("cur object", "do triang.", "cur.segm.") and the drags
// of the profile editor and of the segment angles, through the window procedure.
#include <algorithm>
#include <cstring>
#include <vector>

#include "objects/generated_objects.h"
#include "objects/profile.h"
#include "panel_fixture.h"
#include "shading/texture.h"

namespace {

constexpr uint32_t KeyF2 = 0x71, KeyF9 = 0x78, KeyT = 'T';
constexpr int EditorX = 1520, EditorY = 580; // the editor's client position on 1920 x 1080

class ObjectCommandsTest : public PanelFixture {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        RandomizeControlPoints(0x0bad);
        Profile.PathEnds[0] = HandlePoint{15, 15};
        Profile.PathEnds[1] = HandlePoint{30, 30};
        Generated.SegmentVertexCount = 0;
    }

    void ChooseObject(uint8_t option)
    {
        while (Option(BtnCurrentObject) != option)
            Key(KeyF2);
    }
    static std::vector<uint8_t> VertexBytes()
    {
        const auto* p = reinterpret_cast<const uint8_t*>(Object.Vertices);
        return std::vector<uint8_t>(p, p + 12 * Object.VertexCount);
    }
};

// F2 runs through all six objects, each prepared with its counts; "file" at the end restores
// the object read at start-up, also after a displacement and a subdivision.
TEST_F(ObjectCommandsTest, CurrentObjectRunsThroughAllSix)
{
    LoadTetrahedronFile();
    const std::vector<uint8_t> loaded = VertexBytes();
    std::fill(Textures.Texture, Textures.Texture + MapTexels, 0x00808080u); // grey: every vertex moves
    Key('D');
    EXPECT_NE(VertexBytes(), loaded);
    Key(KeyT);
    EXPECT_EQ(Object.FaceCount, 16);
    const struct {
        uint16_t vertices, faces;
    } objects[] = {{76, 109}, {4, 4}, {1152, 2208}, {1104, 2064}, {1128, 2160}, {4, 4}};
    for (int option = 1; option <= 6; ++option) {
        Key(KeyF2);
        ASSERT_EQ(Option(BtnCurrentObject), option % 6);
        EXPECT_EQ(Object.VertexCount, objects[option - 1].vertices) << "option " << option;
        EXPECT_EQ(Object.FaceCount, objects[option - 1].faces) << "option " << option;
        EXPECT_NEAR(Object.VertexNormals[0].x * Object.VertexNormals[0].x +
                        Object.VertexNormals[0].y * Object.VertexNormals[0].y +
                        Object.VertexNormals[0].z * Object.VertexNormals[0].z,
                    1.0f, 1e-5f)
            << "option " << option << " is prepared";
    }
    EXPECT_EQ(VertexBytes(), loaded);
    ResetTextures();
}

// "do triang." subdivides 16000 vertices and 16000 faces; with 16001 of either it does nothing.
TEST_F(ObjectCommandsTest, TriangulateKeepsTheLimit)
{
    LoadTetrahedronFile();
    for (auto [vertices, faces, works] : {std::tuple{16000, 16000, true}, std::tuple{16001, 100, false},
                                          std::tuple{100, 16001, false}}) {
        FreeObjectArrays();
        Object.VertexCount = uint16_t(vertices);
        Object.FaceCount = uint16_t(faces);
        ASSERT_TRUE(AllocateObjectArrays());
        for (int i = 0; i < vertices; ++i)
            Object.Vertices[i] = Vec3{float(i % 100), float(i / 100), float(i % 7)};
        for (int f = 0; f < faces; ++f)
            Object.Faces[f] = Face{uint16_t(f % (vertices - 2)), uint16_t(f % (vertices - 2) + 1),
                                   uint16_t(f % (vertices - 2) + 2)};
        Key(KeyT);
        EXPECT_EQ(Object.FaceCount, works ? 4 * faces : faces) << vertices << " x " << faces;
        if (works) { // the derived arrays follow the new counts (the sanitizers see the preparation)
            EXPECT_EQ(Object.VertexCapacity, Object.VertexCount);
        }
    }
}

// A press on a path end's square picks it; the handle follows the pointer, also below the
// editor, and stays when the pointer goes left of it; every step regenerates the object.
TEST_F(ObjectCommandsTest, HandleDragMovesTheHandleAndRegenerates)
{
    LoadTetrahedronFile();
    ChooseObject(4); // "pipe"
    const std::vector<uint8_t> first = VertexBytes();
    Send(MsgLButtonDown, EditorX + 12, EditorY + 15); // path end 0 at (15, 15): square 10..14
    ASSERT_EQ(Input.HandleDrag, 1u);
    ASSERT_EQ(Input.DraggedHandle, 253u);

    Send(MsgMouseMove, EditorX + 100, EditorY + 120);
    EXPECT_EQ(Profile.PathEnds[0].x, 100);
    EXPECT_EQ(Profile.PathEnds[0].y, 120);
    EXPECT_EQ(Profile.EditorImage[120 * EditorSize + 97], 0xfd00ffffu); // redrawn there
    EXPECT_NE(VertexBytes(), first);

    Send(MsgMouseMove, EditorX + 30, EditorY + 470); // below the editor: y 470
    EXPECT_EQ(Profile.PathEnds[0].y, 470);
    Send(MsgMouseMove, EditorX - 5, EditorY + 200); // left of it: no change
    EXPECT_EQ(Profile.PathEnds[0].x, 30);
    Send(MsgLButtonUp, 0, 0);
    Send(MsgMouseMove, EditorX + 50, EditorY + 50);
    EXPECT_EQ(Profile.PathEnds[0].x, 30);
}

// Only alpha bytes that name a handle start a drag; a line pixel (alpha 0) picks control
// point 0.
TEST_F(ObjectCommandsTest, OnlyHandleIdsStartADrag)
{
    LoadTetrahedronFile();
    ChooseObject(3);
    for (uint32_t alpha : {0x08u, 0x80u, 0xfcu, 0xffu}) {
        Profile.EditorImage[50 * EditorSize + 60] = alpha << 24;
        Send(MsgLButtonDown, EditorX + 60, EditorY + 50);
        EXPECT_EQ(Input.HandleDrag, 0u) << alpha;
        Send(MsgLButtonUp, 0, 0);
    }
    Profile.EditorImage[50 * EditorSize + 60] = 0x0000ff00;
    Send(MsgLButtonDown, EditorX + 60, EditorY + 50);
    EXPECT_EQ(Input.HandleDrag, 1u);
    EXPECT_EQ(Input.DraggedHandle, 0u);
    Send(MsgMouseMove, EditorX + 61, EditorY + 52);
    EXPECT_EQ(Profile.ControlPoints[0].x, 61);
    EXPECT_EQ(Profile.ControlPoints[0].y, 52);
}

// A view drag regenerates with the new angles of the current segment; "cur.segm." switches the
// segment and regenerates too. With the file current a handle drag changes no object.
TEST_F(ObjectCommandsTest, ViewDragAndSegmentSwitchRegenerate)
{
    LoadTetrahedronFile();
    ChooseObject(5); // "r.sp"
    const std::vector<uint8_t> first = VertexBytes();
    Send(MsgLButtonDown, 300, 300);
    Send(MsgMouseMove, 340, 300);
    EXPECT_EQ(Segments.SegmentParams[0][0], 84);
    const std::vector<uint8_t> turned = VertexBytes();
    EXPECT_NE(turned, first);
    Send(MsgLButtonUp, 0, 0);
    Key(KeyF9);
    EXPECT_EQ(Segments.CurrentSegment, 1);
    EXPECT_EQ(VertexBytes(), turned); // same parameters: the same object again

    ChooseObject(0);
    const std::vector<uint8_t> file = VertexBytes();
    Input.HandleDrag = 1;
    Input.DraggedHandle = 2;
    Send(MsgMouseMove, EditorX + 10, EditorY + 10);
    EXPECT_EQ(VertexBytes(), file);
}

} // namespace
