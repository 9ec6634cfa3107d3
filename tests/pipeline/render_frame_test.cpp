#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <gtest/gtest.h>

#include "objects/object_arrays.h"
#include "pipeline/render_frame.h"
#include "pipeline/screen.h"
#include "raster/raster_target.h"
#include "raster/texel_product.h"
#include "shading/lights.h"
#include "shading/texture.h"

// Every allocation of this test program is counted, to show that frames allocate nothing.
static std::atomic<long> Allocations{0};
void* operator new(size_t n)
{
    ++Allocations;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {
// A 200 x 100 view, zoom 1 and angle 0: a vertex (x, y, z) lands on screen at
// (x + 100, y + 50) with depth z + 1000.
class RenderFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetScreenGeometry(600, 200);
        ASSERT_TRUE(AllocateScreenBuffers());
        Screen.ZoomScale = 1.0f;
        Render = RenderState();
        ResetLights();
        NormalizeLights();
        BuildLightMap();
        BuildEnvironmentMap();
    }
    void TearDown() override
    {
        FreeObjectArrays();
        Object.VertexCount = Object.FaceCount = 0;
        FreeScreenBuffers();
    }
    void MakeObject(std::initializer_list<Vec3> vertices, std::initializer_list<Face> faces, Vec3 normal = {0, 0, -1})
    {
        Object.VertexCount = uint16_t(vertices.size());
        Object.FaceCount = uint16_t(faces.size());
        ASSERT_TRUE(AllocateObjectArrays());
        int i = 0;
        for (const Vec3& v : vertices) {
            Object.Vertices[i] = v;
            Object.VertexNormals[i++] = normal;
        }
        i = 0;
        for (const Face& f : faces)
            Object.Faces[i++] = f;
    }
    uint32_t Pixel(int x, int y) const { return Screen.FrameBuffer[y * Screen.ViewWidth + x]; }
    int CountPixels(uint32_t value) const
    {
        int n = 0;
        for (int i = 0; i < Screen.ViewWidth * Screen.ViewHeight; ++i)
            n += Screen.FrameBuffer[i] == value;
        return n;
    }
    FrameSettings Model(uint8_t m)
    {
        FrameSettings s;
        s.drawModel = m;
        return s;
    }
};
} // namespace

TEST_F(RenderFrameTest, CornersRoundToNearestEven)
{
    // Screen x 2.5 -> 2 and 3.5 -> 4; y 10.5 -> 10.
    MakeObject({{-97.5f, -39.5f, 0}, {-96.5f, -39.5f, 0}, {-60, -30, 0}}, {{0, 1, 2}});
    RenderFrame(Model(Nodes));
    EXPECT_EQ(Pixel(2, 10), 0xffffffffu);
    EXPECT_EQ(Pixel(4, 10), 0xffffffffu);
    EXPECT_EQ(Pixel(3, 10), 0u);
    EXPECT_EQ(Pixel(40, 20), 0xffffffffu);
    EXPECT_EQ(CountPixels(0xffffffffu), 3);
}

TEST_F(RenderFrameTest, NodesStopAtTheFirstCornerOutside)
{
    // Corner 1 is beyond the 16-bit range (-32768), so corner 2 of that face is not plotted;
    // corner 0 at x = 0 plots nothing of the second face.
    MakeObject({{-90, -40, 0}, {40000, 0, 0}, {-80, -40, 0}, {-100, 0, 0}}, {{0, 1, 2}, {3, 2, 0}});
    RenderFrame(Model(Nodes));
    EXPECT_EQ(Pixel(10, 10), 0xffffffffu);
    EXPECT_EQ(Pixel(20, 10), 0u);
    EXPECT_EQ(CountPixels(0xffffffffu), 1);
}

TEST_F(RenderFrameTest, SimpleLineGuardAndFlatColour)
{
    // The first face's line ends at x = ViewWidth: not drawn. The second draws corner 0 to 1.
    MakeObject({{100, 0, 0}, {-100, 0, 0}, {-90, 20, 0}, {-90, 30, 0}}, {{1, 0, 2}, {2, 3, 1}});
    RenderFrame(Model(SimpleLine));
    EXPECT_EQ(Pixel(10, 70), 0x0000ff00u);
    EXPECT_EQ(Pixel(10, 79), 0x0000ff00u);
    EXPECT_EQ(Pixel(50, 50), 0u);

    // A flat face whose corner normals are all (0, 0, -1) takes the LightMap texel (255, 255)
    // with byte 3 set.
    RenderFrame(Model(FlatShading));
    const uint32_t expected = Lighting.LightMap[255 * MapSize + 255] | 0xff000000u;
    EXPECT_EQ(Pixel(50, 55), expected);
}

TEST_F(RenderFrameTest, DepthClearAndProjection)
{
    MakeObject({{-50, -20, -5}, {50, -20, -5}, {0, 30, -5}}, {{0, 1, 2}});
    RenderFrame(Model(GouraudShading));
    EXPECT_EQ(Screen.DepthBuffer[0], DepthFar);
    EXPECT_EQ(Screen.DepthBuffer[60 * Screen.ViewWidth + 100], 995 * 256);
    RenderFrame(Model(FlatFloatDepth));
    float far;
    std::memcpy(&far, &Screen.DepthBuffer[0], 4);
    EXPECT_EQ(far, 6000.10009765625f);
    float depth;
    std::memcpy(&depth, &Screen.DepthBuffer[60 * Screen.ViewWidth + 100], 4);
    EXPECT_EQ(depth, 995.0f);
}

// Every corner with the normal (0.6, 0, -0.8), so the environment coordinate (408, 255), and
// the texture coordinate (7, 9). The environment model samples column 408, row 255; the bump
// model on a flat bump map reads the pair transposed; the texture model the texel (7, 9).
TEST_F(RenderFrameTest, TexturedModelsTakeTheirCornerCoordinates)
{
    MakeObject({{-50, -20, 0}, {50, -20, 0}, {0, 30, 0}}, {{0, 1, 2}}, Vec3{0.6f, 0, -0.8f});
    for (int i = 0; i < 3; ++i)
        Object.TexCoords[i] = TexCoord{7, 9};
    ResetTextures();
    Textures.Texture[9 * MapSize + 7] = 0x00abcdef;
    ++Textures.TextureRevision;
    // The initial lights make the map symmetric about its diagonal: mark the two texels.
    Lighting.EnvironmentMap[255 * MapSize + 408] = 0xff112233;
    Lighting.EnvironmentMap[408 * MapSize + 255] = 0xff445566;
    const struct {
        uint8_t model;
        uint32_t pixel;
    } cases[] = {
        {EnvironmentMapping, 0xff112233},
        {BumpMapping, 0xff445566},
        {TextureMapping, 0x00abcdef},
    };
    for (const auto& c : cases) {
        RenderFrame(Model(c.model));
        EXPECT_EQ(Pixel(100, 50), c.pixel) << "model " << int(c.model);
        EXPECT_EQ(Screen.DepthBuffer[50 * Screen.ViewWidth + 100], 1000 * 256) << "model " << int(c.model);
    }
    // A texture coordinate of 512 rejects the face in the texture model only.
    Object.TexCoords[1] = TexCoord{512, 9};
    RenderFrame(Model(TextureMapping));
    EXPECT_EQ(Pixel(100, 50), 0u);
    RenderFrame(Model(BumpMapping));
    EXPECT_NE(Pixel(100, 50), 0u);
}

// The bump models read slopes formed from the BumpMap: a frame after the heights changed, and
// after they changed back, sees the heights as they then stand.
TEST_F(RenderFrameTest, BumpFramesFollowEveryChangeOfTheBumpMap)
{
    MakeObject({{-50, -20, 0}, {50, -20, 0}, {0, 30, 0}}, {{0, 1, 2}}, Vec3{0.6f, 0, -0.8f});
    for (int i = 0; i < 3; ++i)
        Object.TexCoords[i] = TexCoord{7, 9};
    ResetTextures();
    Lighting.EnvironmentMap[408 * MapSize + 255] = 0xff445566; // row from mu, column from mv
    Lighting.EnvironmentMap[408 * MapSize + 265] = 0xff778899;
    RenderFrame(Model(BumpMapping));
    EXPECT_EQ(Pixel(100, 50), 0xff445566u);
    Textures.BumpMap[9 * MapSize + 6] = 10; // left of the bump cell (7, 9): ten columns further
    RenderFrame(Model(BumpMapping));
    EXPECT_EQ(Pixel(100, 50), 0xff778899u);
    Textures.BumpMap[9 * MapSize + 6] = 0;
    RenderFrame(Model(BumpMapping));
    EXPECT_EQ(Pixel(100, 50), 0xff445566u);
}

// Bump-and-texture frames, whose shading may read each cell's slopes and texel side by side,
// see every change of the texture (with its new revision) and of the heights, and changes back.
TEST_F(RenderFrameTest, BumpTexturedFramesFollowEveryChangeOfTheTextureAndTheBumpMap)
{
    MakeObject({{-50, -20, 0}, {50, -20, 0}, {0, 30, 0}}, {{0, 1, 2}}, Vec3{0.6f, 0, -0.8f});
    for (int i = 0; i < 3; ++i)
        Object.TexCoords[i] = TexCoord{7, 9};
    ResetTextures();
    const uint32_t near = 0xff445566, shifted = 0xff778899, first = 0x00c08040, second = 0x0020ff90;
    Lighting.EnvironmentMap[408 * MapSize + 255] = near;
    Lighting.EnvironmentMap[408 * MapSize + 265] = shifted;
    uint32_t& texel = Textures.Texture[9 * MapSize + 7];
    uint8_t& height = Textures.BumpMap[9 * MapSize + 6];
    const struct {
        uint32_t texel;
        uint8_t height;
        uint32_t environment;
    } steps[] = {{first, 0, near}, {second, 0, near}, {second, 10, shifted}, {first, 10, shifted}, {first, 0, near}};
    for (const auto& step : steps) {
        texel = step.texel;
        ++Textures.TextureRevision;
        height = step.height;
        RenderFrame(Model(BumpTextureMapping));
        EXPECT_EQ(Pixel(100, 50), TexelProduct(step.environment, step.texel))
            << std::hex << "texel " << step.texel << " height " << int(step.height);
    }
}

// The same corners for the shaded-textured, double-textured and bump-and-texture triangles and
// the three line models, which draw only the edge from corner 1 to corner 0 (screen row 30,
// columns 50 to 149; the far end is not drawn).
TEST_F(RenderFrameTest, ShadedAndDoubleTexturedModelsAndLinesTakeTheirCornerValues)
{
    MakeObject({{-50, -20, 0}, {50, -20, 0}, {0, 30, 0}}, {{0, 1, 2}}, Vec3{0.6f, 0, -0.8f});
    for (int i = 0; i < 3; ++i)
        Object.TexCoords[i] = TexCoord{7, 9};
    ResetTextures(); // a flat bump map
    const uint32_t texel = 0x80abcdef;
    Textures.Texture[9 * MapSize + 7] = texel;
    ++Textures.TextureRevision;
    Lighting.EnvironmentMap[255 * MapSize + 408] = 0xff112233;
    Lighting.EnvironmentMap[408 * MapSize + 255] = 0xff445566;
    const uint32_t light = Lighting.LightMap[255 * MapSize + 408];
    auto product = [](uint32_t a, uint32_t b, int bytes) {
        uint32_t out = 0;
        for (int k = 0; k < bytes; ++k)
            out |= (((a >> 8 * k) & 0xff) * ((b >> 8 * k) & 0xff) >> 8) << 8 * k;
        return out;
    };
    const struct {
        uint8_t model;
        int x, y;
        uint32_t pixel;
    } cases[] = {
        {GouraudTextureMapping, 100, 40, product(texel, light, 3) | 0xff000000u},
        {DoubleTextureMapping, 100, 40, product(texel, 0xff112233, 4)},
        {BumpTextureMapping, 100, 40, product(texel, 0xff445566, 4)}, // the environment pair transposed
        {GouraudLine, 100, 30, light & 0x00ffffff},
        {TexturedLineEnv, 100, 30, 0xff112233},
        {TexturedLine, 100, 30, texel},
    };
    for (const auto& c : cases) {
        RenderFrame(Model(c.model));
        EXPECT_EQ(Pixel(c.x, c.y), c.pixel) << "model " << int(c.model);
        EXPECT_EQ(Screen.DepthBuffer[c.y * Screen.ViewWidth + c.x], 1000 * 256) << "model " << int(c.model);
        if (c.model >= GouraudLine) {
            EXPECT_NE(Pixel(50, 30), 0u) << "model " << int(c.model);
            EXPECT_EQ(Pixel(150, 30), 0u) << "model " << int(c.model);
            EXPECT_EQ(Pixel(75, 55), 0u) << "model " << int(c.model) << ": the edge to corner 2 is drawn";
        }
    }
    // A texture coordinate of 512 wraps into the map: these triangles still draw the face.
    Object.TexCoords[1] = TexCoord{512, 9};
    for (uint8_t model : {GouraudTextureMapping, DoubleTextureMapping, BumpTextureMapping}) {
        RenderFrame(Model(model));
        EXPECT_NE(Screen.DepthBuffer[40 * Screen.ViewWidth + 100], DepthFar) << "model " << int(model);
    }
}

TEST_F(RenderFrameTest, NonFiniteNormalsStayInsideTheMaps)
{
    MakeObject({{-50, -20, 0}, {50, -20, 0}, {0, 30, 0}}, {{0, 1, 2}}, Vec3{NAN, INFINITY, -INFINITY});
    RenderFrame(Model(GouraudShading)); // ASan reports a read outside the LightMap
    RenderFrame(Model(FlatShading));
    EXPECT_NE(Pixel(100, 50), 0u);
}

TEST_F(RenderFrameTest, FramesAllocateNothing)
{
    MakeObject({{-50, -20, 0}, {50, -20, 0}, {0, 30, 0}, {0, 0, -40}}, {{0, 1, 2}, {0, 3, 1}});
    FrameSettings s = Model(Nodes);
    s.motionBlurOption = 0;
    RenderFrame(s); // warm-up
    const long before = Allocations.load();
    for (uint8_t m = 0; m < DrawModelCount; ++m) {
        s.drawModel = m;
        for (int i = 0; i < 3; ++i) {
            RenderFrame(s);
            ++Render.RotationAngles[i];
        }
    }
    EXPECT_EQ(Allocations.load(), before);
}

// For a generated object the frame outlines the screen box of the current segment's vertices
// (by the object's segment layout), clamped into [1, ViewWidth - 3] x [1, ViewHeight - 3].
TEST_F(RenderFrameTest, OutlinesTheCurrentSegment)
{
    Object.VertexCount = 1152;
    Object.FaceCount = 0;
    ASSERT_TRUE(AllocateObjectArrays());
    Object.Vertices[3] = Vec3{-200, 0, 0};  // segment 0 of every layout
    Object.Vertices[560] = Vec3{-20, -10, 0}; // segment 1 of "pipe" and "r.sp" (N = 552)
    Object.Vertices[600] = Vec3{30, 20, 0};   // segment 1 of all three
    Object.Vertices[1140] = Vec3{0, 60, 0};   // "r.s." only
    const uint32_t green = 0x0000ff00;
    const struct {
        uint8_t object, segment;
        int left, top, right, bottom;
    } cases[] = {
        {4, 1, 80, 40, 130, 70},   // pipe: 552 .. 1103
        {5, 1, 80, 40, 130, 70},   // r.sp: 552 .. 1127
        {3, 1, 100, 50, 130, 97},  // r.s.: 576 .. 1151, y 110 clamped to 97
        {3, 0, 1, 40, 100, 50},    // r.s.: 0 .. 575, x -100 clamped to 1
        {4, 0, 1, 50, 100, 50},
    };
    for (const auto& c : cases) {
        FrameSettings s = Model(Nodes);
        s.currentObjectOption = c.object;
        s.currentSegment = c.segment;
        s.segmentVertexCount = 552;
        RenderFrame(s);
        const std::string name = std::to_string(c.object) + "/" + std::to_string(c.segment);
        EXPECT_EQ(Pixel(c.left, c.top), green) << name;
        EXPECT_EQ(Pixel(c.right, c.bottom), green) << name;
        EXPECT_EQ(Pixel((c.left + c.right) / 2, c.bottom), green) << name;
        if (c.left > 1) {
            EXPECT_NE(Pixel(c.left - 1, c.top), green) << name;
        }
        EXPECT_NE(Pixel(c.right + 1, c.bottom), green) << name;
        EXPECT_NE(Pixel(c.right, c.top - 1), green) << name;
    }
    FrameSettings file = Model(Nodes); // the file: no outline
    RenderFrame(file);
    EXPECT_EQ(CountPixels(green), 0);
}
