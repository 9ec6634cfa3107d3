// The window procedure: panel clicks in client coordinates, the drags, quitting and the
// commands whose operations exist.
#include <cstring>

#include "objects/object_writers.h"
#include "objects/profile.h"
#include "panel_fixture.h"
#include "shading/lights.h"

namespace {

class WindowProcTest : public PanelFixture {
protected:
    // Client coordinates of a panel point.
    static void Click(uint32_t message, int px, int py) { Send(message, PanelX + px, py); }
    void MakeGeneratedObjectCurrent() { Panel.Buttons[BtnCurrentObject].option = 3; }
};

TEST_F(WindowProcTest, ReleaseOverAnotherButtonAdvancesNeitherUntilReleasedOverTheFirst)
{
    Click(MsgLButtonDown, 40, 10);  // "rotary"
    Click(MsgLButtonUp, 40, 30);    // over "mot. blur"
    EXPECT_EQ(Option(BtnRotary), 0);
    EXPECT_EQ(Option(BtnMotionBlur), 1);

    Click(MsgLButtonDown, 150, 10); // "do displ." pressed too
    Click(MsgLButtonUp, 85, 20);    // the corner of "rotary"
    EXPECT_EQ(Option(BtnRotary), 1);
    EXPECT_EQ(Option(BtnDisplace), 0);
    EXPECT_EQ(Panel.Buttons[BtnDisplace].pressed, 1);
    EXPECT_EQ(Panel.PendingCommand, CmdNone); // executed within the same message
}

// Every left release repaints the panel, also one over no button or outside the panel.
TEST_F(WindowProcTest, EveryLeftReleaseRepaintsThePanel)
{
    for (int x : {PanelX + 300, 100, PanelX + 40}) {
        Panel.PanelImage[250] = 0x12345678;
        Send(MsgLButtonUp, x, 10);
        EXPECT_EQ(Panel.PanelImage[250], 0u) << "release at x " << x;
    }
}

TEST_F(WindowProcTest, KeysGoToTheHotkeysAndEscapeQuits)
{
    Key(0x71);
    EXPECT_EQ(Option(BtnCurrentObject), 1);
    EXPECT_FALSE(PlatformQuitPosted());
    Key(VkEscape);
    EXPECT_TRUE(PlatformQuitPosted());
    EXPECT_EQ(PlatformQuitExitCode(), 0);
}

TEST_F(WindowProcTest, DestroyPostsQuitWithCodeZero)
{
    Send(MsgDestroy);
    EXPECT_TRUE(PlatformQuitPosted());
    EXPECT_EQ(PlatformQuitExitCode(), 0);
}

TEST_F(WindowProcTest, ViewDragNeedsAGeneratedObject)
{
    Send(MsgLButtonDown, 300, 300);
    EXPECT_EQ(Input.ViewDrag, 0);
    MakeGeneratedObjectCurrent();
    Send(MsgLButtonDown, 300, 300);
    EXPECT_EQ(Input.ViewDrag, 1);
    Send(MsgLButtonUp, 0, 0);
    EXPECT_EQ(Input.ViewDrag, 0);
}

// x mod 256 and (y - 100) mod 256, both 0..255, into the current segment's first two.
TEST_F(WindowProcTest, ViewDragSetsTheCurrentSegmentsAngles)
{
    PretendObjectLoaded();
    MakeGeneratedObjectCurrent();
    Click(MsgLButtonDown, 40, 10); // a panel press starts the drag too
    EXPECT_EQ(Input.ViewDrag, 1);
    const struct {
        int x, y;
        int32_t first, second;
    } moves[] = {{300, 150, 44, 50}, {1700, 50, 164, 206}, {255, 100, 255, 0}, {-3, -200, 253, 212}};
    for (const auto& m : moves) {
        Send(MsgMouseMove, m.x, m.y);
        EXPECT_EQ(Segments.SegmentParams[0][0], m.first) << m.x << ", " << m.y;
        EXPECT_EQ(Segments.SegmentParams[0][1], m.second) << m.x << ", " << m.y;
    }
    EXPECT_EQ(Segments.SegmentParams[0][2], 0);
    EXPECT_EQ(Segments.SegmentParams[1][0], 0);

    Key(0x78); // "cur.segm.": the second segment takes the next moves
    EXPECT_EQ(Segments.CurrentSegment, 1);
    Send(MsgMouseMove, 10, 110);
    EXPECT_EQ(Segments.SegmentParams[1][0], 10);
    EXPECT_EQ(Segments.SegmentParams[1][1], 10);
    EXPECT_EQ(Segments.SegmentParams[0][0], 253);
    Key(0x78);
    EXPECT_EQ(Segments.CurrentSegment, 0);
}

TEST_F(WindowProcTest, CurrentSegmentStaysWithoutAGeneratedObject)
{
    PretendObjectLoaded();
    Key(0x78);
    EXPECT_EQ(Option(BtnCurrentSegment), 1);
    EXPECT_EQ(Segments.CurrentSegment, 0);
}

// Editor pixels carry the handle id in their alpha byte; 0xff is background.
TEST_F(WindowProcTest, EditorPressPicksTheHandleUnderThePointer)
{
    MakeGeneratedObjectCurrent();
    const int ex = 120, ey = 399;
    std::memset(Profile.EditorImage, 0xff, sizeof Profile.EditorImage);
    Send(MsgLButtonDown, 1520 + ex, 580 + ey);
    EXPECT_EQ(Input.HandleDrag, 0u);
    EXPECT_EQ(Input.ViewDrag, 0); // inside the editor: no view drag either

    Profile.EditorImage[ey * EditorSize + ex] = 0xfd00ff00;
    Send(MsgLButtonDown, 1520 + ex, 580 + ey);
    EXPECT_EQ(Input.HandleDrag, 1u);
    EXPECT_EQ(Input.DraggedHandle, 253u);
    Send(MsgLButtonUp, 0, 0);
    EXPECT_EQ(Input.HandleDrag, 0u);

    Send(MsgLButtonDown, 1520 + ex, 580 + 400); // the row below the editor is the view
    EXPECT_EQ(Input.HandleDrag, 0u);
    EXPECT_EQ(Input.ViewDrag, 1);
}

TEST_F(WindowProcTest, RightDragTracksThePointer)
{
    Send(MsgMouseMove, 50, 60);
    EXPECT_EQ(Input.LastDragPoint[0], 0);
    Send(MsgRButtonDown, 100, 200);
    EXPECT_EQ(Input.TextureDrag, 1);
    Send(MsgMouseMove, -20, 230);
    EXPECT_EQ(Input.LastDragPoint[0], -20);
    EXPECT_EQ(Input.LastDragPoint[1], 230);
    Send(MsgRButtonUp, 0, 0);
    EXPECT_EQ(Input.TextureDrag, 0);
    Send(MsgMouseMove, 7, 8);
    EXPECT_EQ(Input.LastDragPoint[0], -20);
}

TEST_F(WindowProcTest, ZoomInThenOutDoesNotRestoreTheScale)
{
    PretendObjectLoaded();
    const float start = Screen.ZoomScale; // 490
    Key(0x72);
    EXPECT_EQ(Screen.ZoomScale, start * 1.2f);
    Key(VkSubtract);
    const float expected = (start * 1.2f) * 0.8f;
    EXPECT_EQ(Screen.ZoomScale, expected);
    EXPECT_NE(Screen.ZoomScale, start);
    EXPECT_NEAR(Screen.ZoomScale, start * 0.96, 1e-3);
}

TEST_F(WindowProcTest, CommandsBeforeAnyObjectDoNothingButAdvanceTheOption)
{
    const float start = Screen.ZoomScale;
    Key(VkAdd);
    EXPECT_EQ(Screen.ZoomScale, start);
    EXPECT_EQ(Option(BtnZoomIn), 1);
    EXPECT_EQ(Panel.PendingCommand, CmdNone);
}

// The file read at start-up is kept, so "file" rebuilds it after the object was changed.
TEST_F(WindowProcTest, ChoosingFileAgainRestoresTheLoadedObject)
{
    LoadTetrahedronFile();
    Vec3 loaded[4];
    std::memcpy(loaded, Object.Vertices, sizeof loaded);

    Object.Vertices[2].y = 7.0f; // as a displacement would
    Panel.Buttons[BtnCurrentObject].option = 5;
    Key(0x71);
    ASSERT_EQ(Option(BtnCurrentObject), 0);
    EXPECT_EQ(Object.VertexCount, 4);
    EXPECT_EQ(std::memcmp(Object.Vertices, loaded, sizeof loaded), 0);
}

TEST_F(WindowProcTest, RandomLightsRebuildBothMapsFromTheCounter)
{
    PretendObjectLoaded();
    ResetLights();
    NormalizeLights();
    BuildLightMap();
    BuildEnvironmentMap();
    Key(VkTab);

    // The same counter reading gives the same lights; the maps belong to them.
    static LightingState expected;
    static LightingState got;
    got = Lighting;
    RandomizeLights(PlatformReadCounter());
    NormalizeLights();
    BuildLightMap();
    BuildEnvironmentMap();
    expected = Lighting;
    EXPECT_EQ(std::memcmp(got.Lights, expected.Lights, sizeof got.Lights), 0);
    EXPECT_EQ(std::memcmp(got.LightMap, expected.LightMap, sizeof got.LightMap), 0);
    EXPECT_EQ(std::memcmp(got.EnvironmentMap, expected.EnvironmentMap, sizeof got.EnvironmentMap), 0);
    ResetLights();
}

} // namespace
