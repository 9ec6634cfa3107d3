// One frame of the 3D view: clear or blur, depth clear, rotate, zoom, project, and every
// face in face order to the rasterizer of the drawing model.
#pragma once
#include <cstddef>
#include <cstdint>

enum DrawModelId : uint8_t {
    Nodes, FlatShading, GouraudShading, EnvironmentMapping, BumpMapping, TextureMapping,
    GouraudTextureMapping, DoubleTextureMapping, BumpTextureMapping, GouraudLine, FlatFloatDepth,
    TexturedLineEnv, TexturedLine, SimpleLine,
};
constexpr int DrawModelCount = 14;

// The label printed above the view: 36 characters, space-padded, no terminator.
constexpr size_t ModelLabelLength = 36;
struct ModelLabel {
    char text[ModelLabelLength];
};
extern const ModelLabel ModelLabels[DrawModelCount];

struct RenderState {
    int32_t RotationAngles[3] = {}; // about y, about x, about z; 0..255 in units of 2 pi / 256
};
extern RenderState Render;

// The panel options the frame reads, taken from the button table by the caller.
struct FrameSettings {
    uint8_t drawModel = FlatShading;
    uint8_t motionBlurOption = 1;   // 0 on, 1 off
    uint8_t currentObjectOption = 0; // 3..5: a generated object, whose segment is outlined
    uint8_t currentSegment = 0;
    uint32_t segmentVertexCount = 0; // "pipe", "r.sp": the vertices of segment 0
};

// How frames are drawn; the pictures are the same either way, so only comparisons change it.
struct FrameDrawing {
    bool slices = true; // bands of few, tall faces cleared and drawn in slices of rows
    bool avx2 = true;   // the rasterizers built for AVX2, where the processor has it
    bool clearDrawnOnly = true; // a frame clears what the frame before drew, not both buffers whole
    bool blurInSlices = true;   // one thread drawing in slices blurs each slice's rows just before them
    bool blurLitOnly = true;    // the blur visits only the part of the picture that may be lit
    // the bump models in slices of faces below 96 rows, or of bigger faces that overlap, and the
    // double-textured model in slices of faces of 32 to 95 rows, shade each pixel once, after the
    // faces (ChooseSlices)
    bool deferShading = true;
    // Bands drawn in slices keep the depth of one slice at a time, in a store of its rows that
    // stays in the cache, and leave the view's depth buffer as the frames before left it: the
    // depth never travels to memory. For callers that read no depth after a frame (the window,
    // the benchmarks, scripts that dump none); off, every frame leaves its depth in the buffer.
    bool sliceDepth = false;
    // With sliceDepth, the flat, Gouraud and float-depth spans clear a slice's depth as they reach
    // it, instead of the frame clearing it before the faces (RasterTarget::lazyDepth).
    bool lazyDepth = true;
};
extern FrameDrawing Drawing;

void RenderFrame(const FrameSettings& settings);
void MotionBlur(int passes);
