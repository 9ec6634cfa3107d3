// Frames drawn by four threads, band by band, against frames drawn by one, frames of large faces
// drawn in slices against frames drawn whole, and frames of the rasterizers built for AVX2
// against the baseline build: the same picture and depth in every drawing model, with and
// without motion blur.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "objects/object_arrays.h"
#include "pipeline/frame_bands.h"
#include "pipeline/frame_slices.h"
#include "pipeline/render_frame.h"
#include "pipeline/screen.h"
#include "raster/raster_kernels.h"
#include "shading/lights.h"
#include "shading/texture.h"

namespace {

// A sphere of 24 x 13 larger than the 200 x 100 view, so faces cross every band border and
// every view border.
void MakeSphere()
{
    const uint32_t slices = 24, stacks = 13;
    Object.VertexCount = uint16_t(slices * (stacks - 1) + 2);
    Object.FaceCount = uint16_t(2 * slices * (stacks - 1));
    ASSERT_TRUE(AllocateObjectArrays());
    Vec3* v = Object.Vertices;
    *v++ = Vec3{0, 1, 0};
    for (uint32_t i = 1; i < stacks; ++i)
        for (uint32_t j = 0; j < slices; ++j) {
            const double phi = M_PI * i / stacks, theta = 2 * M_PI * j / slices;
            *v++ = Vec3{float(std::sin(phi) * std::cos(theta)), float(std::cos(phi)), float(std::sin(phi) * std::sin(theta))};
        }
    *v = Vec3{0, -1, 0};
    auto ring = [&](uint32_t i, uint32_t j) { return uint16_t(1 + (i - 1) * slices + j % slices); };
    Face* f = Object.Faces;
    for (uint32_t j = 0; j < slices; ++j)
        *f++ = Face{0, ring(1, j + 1), ring(1, j)};
    for (uint32_t i = 1; i + 1 < stacks; ++i)
        for (uint32_t j = 0; j < slices; ++j) {
            *f++ = Face{ring(i, j), ring(i, j + 1), ring(i + 1, j + 1)};
            *f++ = Face{ring(i, j), ring(i + 1, j + 1), ring(i + 1, j)};
        }
    for (uint32_t j = 0; j < slices; ++j)
        *f++ = Face{uint16_t(Object.VertexCount - 1), ring(stacks - 1, j), ring(stacks - 1, j + 1)};
    PrepareObject();
}

// A cube of twelve faces that overflows the view: every face spans many slices.
void MakeCube()
{
    Object.VertexCount = 8;
    Object.FaceCount = 12;
    ASSERT_TRUE(AllocateObjectArrays());
    for (uint32_t i = 0; i < 8; ++i)
        Object.Vertices[i] = Vec3{i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f};
    const Face faces[12] = {{0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5}, {0, 4, 5}, {0, 5, 1},
                            {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}};
    std::copy(faces, faces + 12, Object.Faces);
    PrepareObject();
}

class FrameBandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetScreenGeometry(600, 200);
        ASSERT_TRUE(AllocateScreenBuffers());
        Screen.ZoomScale = 70.0f;
        ResetLights();
        NormalizeLights();
        BuildLightMap();
        BuildEnvironmentMap();
        ResetTextures();
        MakeStripeTexture();
        BuildBumpMap(BumpRandom);
        MakeSphere();
    }
    void TearDown() override
    {
        Drawing = FrameDrawing();
        SetFrameThreads(1);
        FreeObjectArrays();
        Object.VertexCount = Object.FaceCount = 0;
        FreeScreenBuffers();
    }

    // Three frames of a model from the same start (a picture of stripes, so the blur has
    // something to spread), turning about all three axes; the picture and the depth after them.
    std::vector<uint32_t> Frames(int threads, const FrameSettings& settings)
    {
        EXPECT_TRUE(SetFrameThreads(threads));
        const size_t pixels = size_t(Screen.ViewWidth) * Screen.ViewHeight;
        for (size_t i = 0; i < pixels; ++i)
            Screen.FrameBuffer[i] = (i / 7) % 3 ? 0x00406080u : 0x00ffffffu;
        Render = RenderState();
        Render.RotationAngles[0] = 20;
        for (int frame = 0; frame < 3; ++frame) {
            RenderFrame(settings);
            for (int32_t& angle : Render.RotationAngles)
                angle = (angle + 7 + frame) & 255;
        }
        std::vector<uint32_t> result(Screen.FrameBuffer, Screen.FrameBuffer + pixels);
        result.insert(result.end(), Screen.DepthBuffer, Screen.DepthBuffer + pixels);
        return result;
    }

    // check(settings, what) for every drawing model, without and with motion blur.
    template <class Check>
    void EveryModel(Check check)
    {
        for (uint8_t model = 0; model < DrawModelCount; ++model)
            for (uint8_t blur : {uint8_t(1), uint8_t(0)}) {
                FrameSettings settings;
                settings.drawModel = model;
                settings.motionBlurOption = blur;
                check(settings, "model " + std::to_string(model) + (blur ? "" : " with motion blur"));
            }
    }
};

} // namespace

TEST_F(FrameBandsTest, FourThreadsDrawWhatOneDraws)
{
    EveryModel([&](const FrameSettings& settings, const std::string& what) {
        const std::vector<uint32_t> one = Frames(1, settings), four = Frames(4, settings);
        size_t lit = 0;
        for (size_t i = 0; i < one.size() / 2; ++i)
            lit += one[i] != 0;
        EXPECT_GT(lit, 100u) << what << " drew almost nothing";
        EXPECT_TRUE(one == four) << what;
    });
}

// Sixty-four bands of one or two rows each draw what one thread draws; a count of 0 is refused.
TEST_F(FrameBandsTest, ThinBandsAndARefusedCount)
{
    FrameSettings settings;
    settings.drawModel = GouraudShading;
    const std::vector<uint32_t> one = Frames(1, settings);
    EXPECT_TRUE(Frames(MaxFrameThreads, settings) == one);
    EXPECT_FALSE(SetFrameThreads(0));
    EXPECT_EQ(FrameThreads(), 1);
}

// Faces of middling height (the cube, 32 to 95 rows on average) are sliced in the bump,
// Gouraud-textured and double-textured models alone, whose pixels cost the most; lower ones
// (12 to 31 rows) in every triangle model but the float-depth one, lower still (4 to 11) in
// the bump-and-texture model alone, and the lowest in none.
TEST_F(FrameBandsTest, SlicesByTheFacesHeight)
{
    FreeScreenBuffers();
    SetScreenGeometry(800, 500);
    ASSERT_TRUE(AllocateScreenBuffers());
    FreeObjectArrays();
    MakeCube();
    Render = RenderState(); // the cube unturned, whatever the tests before left
    // Zoom: eight of the twelve faces 2 x zoom rows high, the other four none.
    enum Sliced { None, Costliest, Costly, Every }; // Every: every triangle model but the float-depth one
    for (const auto& [zoom, sliced] : {std::pair{50.0f, Costly}, std::pair{20.0f, Every}, std::pair{8.0f, Costliest},
                                       std::pair{2.0f, None}}) {
        Screen.ZoomScale = zoom;
        FrameSettings settings;
        settings.drawModel = FlatShading;
        RenderFrame(settings);
        for (uint8_t model = 0; model < DrawModelCount; ++model) {
            const bool triangles = (model >= FlatShading && model <= BumpTextureMapping) || model == FlatFloatDepth;
            const bool costly = model == BumpMapping || model == BumpTextureMapping ||
                                model == GouraudTextureMapping || model == DoubleTextureMapping;
            EXPECT_EQ(ChooseSliceRows(model, Screen.ViewHeight) > 0,
                      (sliced == Costliest && model == BumpTextureMapping) || (sliced == Costly && costly) ||
                          (sliced == Every && triangles && model != FlatFloatDepth))
                << "zoom " << zoom << " model " << int(model);
        }
    }
}

// The cube, zoomed past a 400 x 400 view, is drawn in slices in every triangle model, and the
// sphere, 300 rows high in faces of 12 to 31 rows, in all but the float-depth one, each slice
// from its own list of faces: sliced frames, by one thread and by four, draw what whole bands
// draw.
TEST_F(FrameBandsTest, SlicesDrawWhatWholeBandsDraw)
{
    FreeScreenBuffers();
    SetScreenGeometry(800, 500);
    ASSERT_TRUE(AllocateScreenBuffers());
    auto compare = [&](const char* object, bool floatDepthSliced) {
        EveryModel([&](const FrameSettings& settings, const std::string& what) {
            Drawing.slices = false;
            const std::vector<uint32_t> whole = Frames(1, settings);
            Drawing.slices = true;
            const uint8_t model = settings.drawModel;
            EXPECT_EQ(ChooseSliceRows(model, Screen.ViewHeight) > 0,
                      (model >= FlatShading && model <= BumpTextureMapping) ||
                          (model == FlatFloatDepth && floatDepthSliced))
                << object << " " << what;
            EXPECT_TRUE(Frames(1, settings) == whole) << object << " " << what;
            EXPECT_TRUE(Frames(4, settings) == whole) << object << " " << what;
        });
    };
    Screen.ZoomScale = 150.0f;
    compare("sphere", false);
    Screen.ZoomScale = 330.0f;
    FreeObjectArrays();
    MakeCube();
    compare("cube", true);
}

// The sphere and the cube (drawn in slices), the rasterizers built for AVX2 and the baseline.
TEST_F(FrameBandsTest, TheAvx2BuildDrawsWhatTheBaselineDraws)
{
    if (!ProcessorHasAvx2())
        GTEST_SKIP() << "no AVX2 on this processor";
    auto compare = [&](const char* object) {
        EveryModel([&](const FrameSettings& settings, const std::string& what) {
            Drawing.avx2 = false;
            const std::vector<uint32_t> baseline = Frames(1, settings);
            Drawing.avx2 = true;
            EXPECT_TRUE(Frames(1, settings) == baseline) << object << " " << what;
        });
    };
    compare("sphere");
    Screen.ZoomScale = 330.0f;
    FreeObjectArrays();
    MakeCube();
    compare("cube");
}
