// Frames drawn by four threads, band by band, against frames drawn by one, frames of large faces
// drawn in slices against frames drawn whole, frames of the rasterizers built for AVX2 against
// the baseline build, frames that clear only what the frame before drew against frames that
// clear both buffers whole, and deferred shading against rows that shade: the same picture and
// depth in every drawing model, with and without motion blur; and frames whose slices keep their
// own depth against frames that keep it in the view's buffer: the same pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "objects/object_arrays.h"
#include "pipeline/drawn_regions.h"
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

// An object of the given vertices and faces.
void MakeObject(const std::vector<Vec3>& vertices, const std::vector<Face>& faces)
{
    Object.VertexCount = uint16_t(vertices.size());
    Object.FaceCount = uint16_t(faces.size());
    ASSERT_TRUE(AllocateObjectArrays());
    std::copy(vertices.begin(), vertices.end(), Object.Vertices);
    std::copy(faces.begin(), faces.end(), Object.Faces);
    PrepareObject();
}

// A cube of twelve faces that overflows the view: every face spans many slices.
void MakeCube()
{
    std::vector<Vec3> corners;
    for (uint32_t i = 0; i < 8; ++i)
        corners.push_back(Vec3{i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
    MakeObject(corners, {{0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5}, {0, 4, 5}, {0, 5, 1},
                         {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}});
}

// One square of two faces, tilted so that no view sees it edge on: big faces that do not overlap.
void MakeQuad()
{
    MakeObject({{-1.0f, -1.0f, -0.3f}, {1.0f, -1.0f, 0.3f}, {-1.0f, 1.0f, -0.3f}, {1.0f, 1.0f, 0.3f}},
               {{0, 1, 3}, {0, 3, 2}});
}

// The objects the deferred frames are drawn on, each made in place of the one before.
enum class Shape { Sphere, Cube, Quad };
const char* ShapeName(Shape shape) { return shape == Shape::Cube ? "cube" : shape == Shape::Quad ? "square" : "sphere"; }
void MakeShape(Shape shape)
{
    FreeObjectArrays();
    if (shape == Shape::Cube)
        MakeCube();
    else if (shape == Shape::Quad)
        MakeQuad();
    else
        MakeSphere();
}

// The pixels other than 0 in the picture half of what Frames returns.
size_t LitPixels(const std::vector<uint32_t>& frames)
{
    return size_t(std::count_if(frames.begin(), frames.begin() + std::ptrdiff_t(frames.size() / 2),
                                [](uint32_t pixel) { return pixel != 0; }));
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
        ForgetDrawnRegions();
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
        EXPECT_GT(LitPixels(one), 100u) << what << " drew almost nothing";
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
// the two bump models alone, and the lowest in none. Where the slices would keep their own
// depth, faces from 12 rows are sliced in every triangle model.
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
            EXPECT_EQ(ChooseSlices(model, Screen.ViewHeight).rows > 0,
                      (sliced == Costliest && (model == BumpTextureMapping || model == BumpMapping)) ||
                          (sliced == Costly && costly) ||
                          (sliced == Every && triangles && model != FlatFloatDepth))
                << "zoom " << zoom << " model " << int(model);
            EXPECT_EQ(ChooseSlices(model, Screen.ViewHeight, true).rows > 0,
                      triangles && (sliced == Costly || sliced == Every ||
                                    (sliced == Costliest && (model == BumpTextureMapping || model == BumpMapping))))
                << "zoom " << zoom << " model " << int(model) << ", the depth in slices";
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
            EXPECT_EQ(ChooseSlices(model, Screen.ViewHeight).rows > 0,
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

// Frames in slices that keep each slice's depth in a store of its own draw the pictures of
// frames that keep the depth in the view's buffer, by one thread and by four, and leave that
// buffer as it was; the models drawn whole still write it.
TEST_F(FrameBandsTest, SliceDepthDrawsWhatTheDepthBufferDraws)
{
    FreeScreenBuffers();
    SetScreenGeometry(800, 500);
    ASSERT_TRUE(AllocateScreenBuffers());
    const size_t pixels = size_t(Screen.ViewWidth) * Screen.ViewHeight;
    auto compare = [&](const char* object) {
        int sliced = 0;
        EveryModel([&](const FrameSettings& settings, const std::string& what) {
            const std::vector<uint32_t> kept = Frames(1, settings);
            const bool slices = ChooseSlices(settings.drawModel, Screen.ViewHeight, true).rows > 0;
            sliced += slices;
            std::vector<uint32_t> expected = kept;
            if (slices)
                std::fill(expected.begin() + pixels, expected.end(), 0x5a5a5a5au);
            Drawing.sliceDepth = true;
            for (int threads : {1, 4}) {
                std::fill(Screen.DepthBuffer, Screen.DepthBuffer + pixels, 0x5a5a5a5a);
                const std::vector<uint32_t> frames = Frames(threads, settings);
                EXPECT_TRUE(std::equal(kept.begin(), kept.begin() + pixels, frames.begin()))
                    << object << " " << what << " threads " << threads << ": another picture";
                EXPECT_TRUE(frames == expected) << object << " " << what << " threads " << threads << ": the depth";
            }
            Drawing.sliceDepth = false;
        });
        EXPECT_GT(sliced, 12) << object;
    };
    Screen.ZoomScale = 150.0f;
    compare("sphere");
    Screen.ZoomScale = 330.0f;
    FreeObjectArrays();
    MakeCube();
    compare("cube");
}

// Big faces drawn in slices with their own depth leave the clearing of that depth to their spans:
// the cube and the square draw in the flat, Gouraud and float-depth models, blurred and not, the
// pictures they draw into a depth cleared before the faces, by one thread and by four.
TEST_F(FrameBandsTest, LazyDepthDrawsWhatAClearedDepthDraws)
{
    FreeScreenBuffers();
    SetScreenGeometry(800, 500);
    ASSERT_TRUE(AllocateScreenBuffers());
    const size_t pixels = size_t(Screen.ViewWidth) * Screen.ViewHeight;
    Screen.ZoomScale = 330.0f;
    Drawing.sliceDepth = true;
    for (Shape shape : {Shape::Cube, Shape::Quad}) {
        MakeShape(shape);
        int lazy = 0;
        EveryModel([&](const FrameSettings& settings, const std::string& what) {
            Drawing.lazyDepth = false;
            const std::vector<uint32_t> cleared = Frames(1, settings);
            Drawing.lazyDepth = true;
            // The choice is made from the corners of the frame before.
            const bool clearsLazily = ChooseSlices(settings.drawModel, Screen.ViewHeight, true).lazyDepth;
            lazy += clearsLazily;
            if (!clearsLazily)
                return;
            EXPECT_GT(LitPixels(cleared), pixels / 4) << ShapeName(shape) << " " << what << " drew little";
            for (int threads : {1, 4}) {
                const std::vector<uint32_t> frames = Frames(threads, settings);
                EXPECT_TRUE(std::equal(cleared.begin(), cleared.begin() + std::ptrdiff_t(pixels), frames.begin()))
                    << ShapeName(shape) << " " << what << " threads " << threads;
            }
        });
        EXPECT_EQ(lazy, 6) << ShapeName(shape) << ": the flat, Gouraud and float-depth models, blurred and not";
    }
}

// Blurred frames of the cube on views of widths with and without whole groups of four per row
// and of heights whose last slice is 1 to 3 rows, or one slice of 20 or 8: drawn in slices by
// one thread, which blurs each slice's rows just before drawing it, they draw what frames drawn
// whole or in slices after the whole blur draw, and what three threads draw.
TEST_F(FrameBandsTest, BlurInSlicesDrawsWhatTheWholeBlurDraws)
{
    FreeObjectArrays();
    MakeCube();
    const uint8_t models[3] = {FlatShading, GouraudTextureMapping, BumpTextureMapping};
    const struct {
        int w, h;
        bool sliced[3]; // in each of the models
    } views[] = {{401, 33, {true, true, true}}, {402, 66, {false, true, true}}, {403, 35, {true, true, true}}, {403, 97, {false, true, true}},
                 {400, 20, {true, true, true}}, {405, 8, {false, false, true}}};
    for (const auto& view : views) {
        FreeScreenBuffers();
        SetScreenGeometry(uint16_t(400 + view.w), uint16_t(100 + view.h));
        ASSERT_TRUE(AllocateScreenBuffers());
        Screen.ZoomScale = 0.6f * view.h;
        for (int m = 0; m < 3; ++m) {
            FrameSettings settings;
            settings.drawModel = models[m];
            settings.motionBlurOption = 0;
            const std::string what = std::to_string(view.w) + " x " + std::to_string(view.h) + " model " +
                                     std::to_string(models[m]);
            Drawing.slices = false;
            const std::vector<uint32_t> whole = Frames(1, settings);
            Drawing.slices = true;
            Drawing.blurInSlices = false;
            const std::vector<uint32_t> slicedAfterBlur = Frames(1, settings);
            Drawing.blurInSlices = true;
            const std::vector<uint32_t> sliced = Frames(1, settings);
            EXPECT_EQ(ChooseSlices(models[m], Screen.ViewHeight).rows > 0, view.sliced[m]) << what;
            EXPECT_TRUE(slicedAfterBlur == whole) << what;
            EXPECT_TRUE(sliced == whole) << what;
            EXPECT_TRUE(Frames(3, settings) == whole) << what;
        }
    }
}

// The bump models in slices of faces below 96 rows, or of big faces that overlap, store each
// passing pixel's cell and environment start and shade once after the slice's faces: they draw
// what rows shading as they go draw, on spheres and cubes, some wider than views whose rows end
// in part groups (the pass shades their last pixels one by one), blurred and not, by one thread
// and by four. Unblurred, the cells go apart from the picture and the pass writes every pixel
// the faces may reach, 0 where none passed, over a picture of stripes and of the frame before.
// The big faces of a square, which do not overlap, are not deferred.
TEST_F(FrameBandsTest, DeferredBumpShadingDrawsWhatTheRowsDraw)
{
    const bool defers = (ProcessorHasAvx2() ? Avx2Raster : Sse2Raster).resolveBumpTextured != nullptr;
    using enum Shape;
    const struct {
        Shape shape;
        int w, h;
        float zoom;
        bool deferred;
    } views[] = {{Sphere, 200, 100, 70.0f, true}, {Sphere, 203, 100, 120.0f, true}, {Sphere, 400, 400, 150.0f, true},
                 {Cube, 401, 33, 20.0f, true},    {Cube, 403, 35, 150.0f, true},    {Cube, 405, 8, 150.0f, true},
                 {Cube, 400, 400, 330.0f, true},  {Quad, 401, 400, 330.0f, false}};
    for (const auto& view : views) {
        FreeScreenBuffers();
        SetScreenGeometry(uint16_t(400 + view.w), uint16_t(100 + view.h));
        ASSERT_TRUE(AllocateScreenBuffers());
        MakeShape(view.shape);
        Screen.ZoomScale = view.zoom;
        for (uint8_t model : {uint8_t(BumpMapping), uint8_t(BumpTextureMapping)}) {
            for (uint8_t blur : {uint8_t(1), uint8_t(0)}) {
                FrameSettings settings;
                settings.drawModel = model;
                settings.motionBlurOption = blur;
                const std::string what = std::string(ShapeName(view.shape)) + " " + std::to_string(view.w) + " x " +
                                         std::to_string(view.h) + " model " + std::to_string(model) +
                                         (blur ? "" : " with motion blur");
                Drawing.deferShading = false;
                const std::vector<uint32_t> rows = Frames(1, settings);
                Drawing.deferShading = true;
                const SliceChoice choice = ChooseSlices(model, Screen.ViewHeight);
                EXPECT_GT(choice.rows, 0) << what;
                EXPECT_EQ(choice.deferShading, view.deferred && choice.rows > 0) << what;
                EXPECT_GT(LitPixels(rows), 100u) << what << " drew almost nothing";
                EXPECT_TRUE(Frames(1, settings) == rows) << what << (defers ? "" : " (not deferred by these kernels)");
                EXPECT_TRUE(Frames(4, settings) == rows) << what;
            }
        }
    }
}

// Where the slices keep their own depth, the double-textured model stores each passing pixel's
// two texel indices and shades once after the slice's faces, as the bump models do: on faces
// below 96 rows and on big faces that overlap. The sphere, whole on a 700-row view but for its
// sides, and the cube draw what the rows that shade draw, blurred and not, by one thread and by
// four. The big faces of a square, which do not overlap, and any faces with the depth in the
// view's buffer, are not deferred.
TEST_F(FrameBandsTest, DeferredDoubleTexturedDrawsWhatTheRowsDraw)
{
    const bool defers = (ProcessorHasAvx2() ? Avx2Raster : Sse2Raster).resolveDoubleTextured != nullptr;
    FreeScreenBuffers();
    SetScreenGeometry(803, 800);
    ASSERT_TRUE(AllocateScreenBuffers());
    Drawing.sliceDepth = true;
    using enum Shape;
    const struct {
        Shape shape;
        float zoom;
        bool deferred;
    } views[] = {{Sphere, 300.0f, true}, {Sphere, 150.0f, true}, {Cube, 330.0f, true}, {Quad, 330.0f, false}};
    for (const auto& view : views) {
        MakeShape(view.shape);
        Screen.ZoomScale = view.zoom;
        for (uint8_t blur : {uint8_t(1), uint8_t(0)}) {
            FrameSettings settings;
            settings.drawModel = DoubleTextureMapping;
            settings.motionBlurOption = blur;
            const std::string what = std::string(ShapeName(view.shape)) + " zoom " + std::to_string(int(view.zoom)) +
                                     (blur ? "" : " with motion blur");
            Drawing.deferShading = false;
            const std::vector<uint32_t> rows = Frames(1, settings);
            Drawing.deferShading = true;
            const SliceChoice choice = ChooseSlices(DoubleTextureMapping, Screen.ViewHeight, true);
            EXPECT_GT(choice.rows, 0) << what;
            EXPECT_EQ(choice.deferShading, view.deferred) << what;
            EXPECT_FALSE(ChooseSlices(DoubleTextureMapping, Screen.ViewHeight).deferShading) << what;
            EXPECT_GT(LitPixels(rows), 100u) << what << " drew almost nothing";
            EXPECT_TRUE(Frames(1, settings) == rows) << what << (defers ? "" : " (not deferred by these kernels)");
            EXPECT_TRUE(Frames(4, settings) == rows) << what;
        }
    }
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

namespace {

// One frame of a sequence and what changes before it.
struct FrameStep {
    uint8_t model;
    float zoom;
    int32_t dx = 0, dy = 0; // the projection centre moved from the view's centre
    bool blur = false;
    int threads = 1;
    char change = 0; // 'c' the cube, 's' the sphere, 'v' a view of another size, 'o' a segment outlined,
                     // 'x' the drawn regions forgotten
    int repeat = 1;  // frames drawn of the step, each turned on from the one before
};

// The object shrinks and grows (past the view, and past the 16-bit screen coordinates), moves
// (across the borders and off the view), changes drawing model (between the integer and the
// float far value), motion blur, thread count, object and view size, and gets a segment outline.
const FrameStep FrameSequence[] = {
    {FlatShading, 150}, {FlatShading, 45}, {GouraudShading, 30, 70, 30}, {FlatFloatDepth, 30, 70, 30},
    {FlatShading, 20, -80, -40}, {Nodes, 20}, {SimpleLine, 35}, {GouraudLine, 15, -100, -50},
    {EnvironmentMapping, 25, 0, 0, true}, {BumpMapping, 25, 20, 0, true}, {TextureMapping, 12},
    {GouraudTextureMapping, 60, 0, 0, false, 3}, {DoubleTextureMapping, 6, 40, 40, false, 3},
    {BumpTextureMapping, 300}, {TexturedLineEnv, 14}, {TexturedLine, 14, 90, -45},
    {FlatShading, 25, 0, 0, false, 1, 'c'}, {FlatFloatDepth, 15, 50, 20}, {FlatShading, 12000},
    {FlatFloatDepth, 20000, 0, 0, false, 4}, {FlatShading, 20, 5000}, {FlatShading, 20},
    {GouraudShading, 30, 0, 0, false, 1, 'v'}, {Nodes, 30, 0, 0, false, 1, 'o'}, {FlatShading, 10, -30, 10},
    {FlatShading, 30, 0, 0, true, 1, 's'}, {Nodes, 30}, {FlatShading, 8}, {SimpleLine, 8, 0, 0, true},
    {GouraudShading, 20},
};

using FrameRecord = std::vector<std::vector<uint32_t>>;

// Every sequence starts on a new 600 x 200 view with the sphere.
void StartSequence()
{
    FreeScreenBuffers();
    SetScreenGeometry(600, 200);
    EXPECT_TRUE(AllocateScreenBuffers());
    FreeObjectArrays();
    MakeSphere();
    Render = RenderState();
}

// What a step changes before its frames.
void ApplyStepChange(const FrameStep& step, FrameSettings& settings)
{
    switch (step.change) {
    case 'c':
    case 's':
        FreeObjectArrays();
        step.change == 'c' ? MakeCube() : MakeSphere();
        break;
    case 'v':
        FreeScreenBuffers();
        SetScreenGeometry(700, 260);
        EXPECT_TRUE(AllocateScreenBuffers());
        break;
    case 'o':
        settings.currentObjectOption = 4;
        settings.segmentVertexCount = 4;
        break;
    case 'x':
        ForgetDrawnRegions();
        break;
    }
}

// Draws a frame of the step, keeps its picture and depth, and turns the object on by `turn`.
void DrawStepFrame(const FrameStep& step, FrameSettings& settings, int32_t turn, FrameRecord& frames)
{
    const uint16_t w = Screen.ViewWidth, h = Screen.ViewHeight;
    Screen.ZoomScale = step.zoom;
    Screen.ProjectionCenter[0] = w / 2 + step.dx;
    Screen.ProjectionCenter[1] = h / 2 + step.dy;
    settings.drawModel = step.model;
    settings.motionBlurOption = step.blur ? 0 : 1;
    EXPECT_TRUE(SetFrameThreads(step.threads));
    RenderFrame(settings);
    for (int32_t& angle : Render.RotationAngles)
        angle = (angle + turn) & 255;
    const size_t pixels = size_t(w) * h;
    frames.emplace_back(Screen.FrameBuffer, Screen.FrameBuffer + pixels);
    frames.back().insert(frames.back().end(), Screen.DepthBuffer, Screen.DepthBuffer + pixels);
}

bool Inside(const PixelRect& r, int32_t x, int32_t y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The pixels of a view-sized buffer outside the rectangle that do not hold `value`.
size_t StrayPixels(const uint32_t* buffer, const PixelRect& r, uint32_t value)
{
    const uint16_t w = Screen.ViewWidth, h = Screen.ViewHeight;
    size_t stray = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            stray += !Inside(r, x, y) && buffer[size_t(y) * w + x] != value;
    return stray;
}

// Whether the rectangle covers less than half of the view.
bool SmallPart(const PixelRect& r)
{
    return size_t(r.right - r.left) * size_t(r.bottom - r.top) < size_t(Screen.ViewWidth) * Screen.ViewHeight / 2;
}

// The two runs of a sequence drew the same pictures and depths, and lit more than `lit` pixels.
void ExpectSameFrames(const FrameRecord& whole, const FrameRecord& other, size_t lit)
{
    ASSERT_EQ(whole.size(), other.size());
    size_t litPixels = 0;
    for (size_t k = 0; k < whole.size(); ++k) {
        EXPECT_TRUE(whole[k] == other[k]) << "frame " << k;
        for (size_t i = 0; i < whole[k].size() / 2; ++i)
            litPixels += whole[k][i] != 0;
    }
    EXPECT_GT(litPixels, lit);
}

} // namespace

// Frames that clear only what the frame before drew give every picture and depth that frames
// clearing both buffers whole give, and leave the picture 0 and the depth its far value outside
// the rectangles they record.
TEST_F(FrameBandsTest, ClearingWhatWasDrawnDrawsWhatWholeClearsDraw)
{
    auto run = [&](bool drawnOnly) {
        Drawing.clearDrawnOnly = drawnOnly;
        StartSequence();
        FrameSettings settings;
        FrameRecord frames;
        int partial = 0;
        for (const FrameStep& step : FrameSequence) {
            const size_t at = frames.size();
            ApplyStepChange(step, settings);
            DrawStepFrame(step, settings, 7 + int32_t(at), frames);
            if (!drawnOnly)
                continue;
            const DrawnRegionState& d = DrawnRegions;
            EXPECT_TRUE(d.pictureKnown) << "frame " << at; // blurred frames keep where they left it lit
            const uint32_t far = step.model == FlatFloatDepth ? DepthFarFloatBits : uint32_t(DepthFar);
            EXPECT_EQ(d.depthFar, far) << "frame " << at;
            if (d.pictureKnown) {
                EXPECT_EQ(StrayPixels(Screen.FrameBuffer, d.pictureRect, 0), 0u) << "frame " << at;
            }
            EXPECT_EQ(StrayPixels(reinterpret_cast<const uint32_t*>(Screen.DepthBuffer), d.depthRect, far), 0u)
                << "frame " << at;
            partial += d.pictureKnown && SmallPart(d.pictureRect);
        }
        if (drawnOnly) {
            EXPECT_GT(partial, 10) << "too few frames drew into a small part of the view";
        }
        return frames;
    };
    const FrameRecord whole = run(false), drawn = run(true);
    ExpectSameFrames(whole, drawn, 10000u);
}

// The sequence with each slice's depth in a store of its own draws the pictures of the sequence
// that keeps the depth in the view's buffer, and leaves that buffer alone in several frames; a
// sliced frame off to the side and then a frame that keeps its depth in the buffer draw the same
// picture and depth as they do there: what the buffer held before the slices is still cleared.
TEST_F(FrameBandsTest, SliceDepthSequenceDrawsWhatTheDepthBufferDraws)
{
    auto run = [&](bool sliceDepth, int& untouched) {
        StartSequence();
        FrameSettings settings;
        FrameRecord frames;
        untouched = 0;
        auto draw = [&](const FrameStep& step) {
            const size_t at = frames.size();
            DrawStepFrame(step, settings, 7 + int32_t(at), frames);
            const std::vector<uint32_t>& now = frames.back();
            if (at > 0 && frames[at - 1].size() == now.size())
                untouched += std::equal(now.begin() + now.size() / 2, now.end(), frames[at - 1].begin() + now.size() / 2);
        };
        Drawing.sliceDepth = sliceDepth;
        for (const FrameStep& step : FrameSequence) {
            ApplyStepChange(step, settings);
            draw(step);
        }
        draw(FrameStep{GouraudShading, 100, 150});
        Drawing.sliceDepth = false;
        draw(FrameStep{GouraudShading, 20});
        return frames;
    };
    int untouchedKept = 0, untouchedSliced = 0;
    const FrameRecord kept = run(false, untouchedKept), sliced = run(true, untouchedSliced);
    ASSERT_EQ(kept.size(), sliced.size());
    for (size_t k = 0; k + 1 < kept.size(); ++k) {
        const size_t pixels = kept[k].size() / 2;
        EXPECT_TRUE(std::equal(kept[k].begin(), kept[k].begin() + pixels, sliced[k].begin())) << "frame " << k;
    }
    EXPECT_TRUE(kept.back() == sliced.back()) << "the frame after the slices";
    EXPECT_GE(untouchedSliced, untouchedKept + 4) << "too few frames kept their depth in the slices";
}

namespace {

// Motion blur from a new picture (the whole pass), against the borders and the corners, by one
// thread in slices and whole and by three and four threads, in the models drawn whole by one
// thread, turned off and on again, with a trail fading out after the object moved off the view,
// after the regions were forgotten and on a view of another size.
const FrameStep BlurSequence[] = {
    {FlatShading, 40, 0, 0, true}, {GouraudShading, 40, 30, 10, true, 1, 0, 3},
    {GouraudTextureMapping, 40, -100, -50, true}, {BumpTextureMapping, 45, 100, 50, true},
    {FlatShading, 30, 100, 0, true, 3}, {DoubleTextureMapping, 30, -100, 0, true, 4},
    {GouraudShading, 25, 20, 10, true, 1, 'c', 2}, {GouraudTextureMapping, 70, 0, 0, true, 1, 0, 2},
    {BumpMapping, 60, -60, 30, true}, {Nodes, 30, 0, 0, true}, {SimpleLine, 30, 0, 0, true},
    {FlatShading, 30, 0, 0, false, 1, 's'}, {FlatShading, 30, 5000, 0, true, 1, 0, 200},
    {GouraudShading, 30, -20, 0, true}, {FlatShading, 30, 0, 0, true, 1, 'x', 2},
    {GouraudShading, 40, 0, 0, true, 1, 'v', 3}, {EnvironmentMapping, 30, 50, 0, true, 4, 0, 2},
    {GouraudTextureMapping, 30, 0, 0, false}, {FlatShading, 30, 0, 0, true},
};

} // namespace

// Blurred frames that filter only the part of the picture the frames before may have lit give
// every picture and depth of frames that blur the whole picture, and leave the picture 0
// outside the rectangle they record; once a trail has faded out that rectangle is empty.
TEST_F(FrameBandsTest, BlurOverTheLitPartDrawsWhatTheWholeBlurDraws)
{
    auto run = [&](bool litOnly) {
        Drawing.blurLitOnly = litOnly;
        StartSequence();
        FrameSettings settings;
        FrameRecord frames;
        int small = 0, sliced = 0;
        for (const FrameStep& step : BlurSequence) {
            ApplyStepChange(step, settings);
            const uint16_t w = Screen.ViewWidth, h = Screen.ViewHeight;
            for (int r = 0; r < step.repeat; ++r) {
                const size_t at = frames.size();
                DrawStepFrame(step, settings, 5 + int32_t(at % 7), frames);
                if (!litOnly)
                    continue;
                const DrawnRegionState& d = DrawnRegions;
                EXPECT_TRUE(d.pictureKnown) << "frame " << at;
                EXPECT_EQ(StrayPixels(Screen.FrameBuffer, d.pictureRect, 0), 0u) << "frame " << at;
                small += step.blur && SmallPart(d.pictureRect);
                sliced += step.blur && step.threads == 1 && ChooseSlices(step.model, h).rows > 0;
            }
            if (litOnly && step.repeat == 200) {
                const size_t pixels = size_t(w) * h;
                EXPECT_TRUE(DrawnRegions.pictureRect.Empty()) << "the faded trail keeps a rectangle";
                EXPECT_TRUE(std::all_of(Screen.FrameBuffer, Screen.FrameBuffer + pixels, [](uint32_t p) { return p == 0; }));
            }
        }
        if (litOnly) {
            EXPECT_GT(small, 200) << "too few blurred frames lit a small part of the view";
            EXPECT_GT(sliced, 3) << "too few blurred frames were drawn in slices";
        }
        return frames;
    };
    const FrameRecord whole = run(false), lit = run(true);
    ExpectSameFrames(whole, lit, 100000u);
}
