#include "pipeline/frame_slices.h"

#include <algorithm>

#include "objects/object_arrays.h"
#include "pipeline/render_frame.h"
#include "raster/raster_target.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Drawn whole, a band's picture and depth are cleared into the last-level cache and every large
// face reads and writes them there again. Cleared and drawn in slices of SliceRows rows (two
// buffers of 1520-pixel rows: 390 KB, most of a second-level cache), each pixel travels out
// once. Every face is then tested against every slice and a face that spans several is set up
// once for each, so slices pay only when the faces are few and tall: at most SlicedFaceLimit
// faces, on average at least SlicedFaceRows rows of the view high (measured: a sphere of 1024
// faces, 60 rows each, draws slower in slices; the heart, 112 rows, faster). The bump,
// Gouraud-textured and double-textured models spend several times as long on a pixel, so the
// repeated set-up weighs less there: they are sliced from SlicedCostlyFaceRows on (that sphere
// 10 to 25 % faster in slices in models 4 and 8, 10 % in 6 and 15 % in 7; the torus of 1024
// faces 5 to 25 %, 15 % and 12 %). The point and line models gain nothing.
// ---------------------------------------------------------------------------------------------
constexpr int32_t SliceRows = 32;
constexpr uint32_t SlicedFaceLimit = 4096;
constexpr int32_t SlicedFaceRows = 96;
constexpr int32_t SlicedCostlyFaceRows = 32;

int32_t CornerRow(uint16_t vertex) { return PackedY(Object.ScreenCorners[vertex].point); }

} // namespace

int32_t ChooseSliceRows(uint8_t drawModel, int32_t viewHeight)
{
    const uint32_t faceCount = Object.FaceCount;
    const bool triangles = (drawModel >= FlatShading && drawModel <= BumpTextureMapping) || drawModel == FlatFloatDepth;
    if (!triangles || faceCount == 0 || faceCount > SlicedFaceLimit)
        return 0;
    // The rows of the view each face spans, summed.
    int64_t spanned = 0;
    for (uint32_t i = 0; i < faceCount; ++i) {
        const Face& f = Object.Faces[i];
        const int32_t y0 = CornerRow(f.a), y1 = CornerRow(f.b), y2 = CornerRow(f.c);
        const int32_t top = std::max(std::min({y0, y1, y2}), 0);
        const int32_t bottom = std::min(std::max({y0, y1, y2}), viewHeight);
        spanned += std::max(bottom - top, 0);
    }
    const bool costly = drawModel == BumpMapping || drawModel == BumpTextureMapping ||
                        drawModel == GouraudTextureMapping || drawModel == DoubleTextureMapping;
    return spanned >= int64_t(faceCount) * (costly ? SlicedCostlyFaceRows : SlicedFaceRows) ? SliceRows : 0;
}
