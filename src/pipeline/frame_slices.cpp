#include "pipeline/frame_slices.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "objects/object_arrays.h"
#include "pipeline/frame_bands.h"
#include "pipeline/render_frame.h"
#include "raster/raster_target.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Drawn whole, a band's picture and depth are cleared into the last-level cache and the faces
// read and write them there again. Cleared and drawn in slices of SliceRows rows (two buffers
// of 1520-pixel rows: 390 KB, most of a second-level cache), each pixel travels out once. Each
// slice draws the faces of its list (BinFaces), and a face that spans several slices is set up
// once for each. What pays, by the faces' mean height in rows of the view (measured on the
// benchmark meshes): faces of 12 to 31 rows (the spheres and tori of 10000 faces, 19 rows) gain
// in every triangle model but the float-depth one (sphere 5 to 25 %, torus up to 20 %, in busy
// minutes; float depth from 15 % faster to 15 % slower, as each slice sums the edges' float
// depth over its rows above); faces of 32 to 95 rows (1024 faces, 60 rows: three set-ups a
// face) only in the bump, Gouraud-textured and double-textured models, whose pixels cost the
// most; from SlicedFaceRows on (the heart, big faces) every model. Smaller faces (64000 faces,
// 7 rows; 2 rows) draw no faster, mostly slower, in slices: consecutive faces touch the same
// lines, so the whole frame keeps them in the cache; but the bump models, whose pixels cost
// the most and which then shade each pixel once, draw the sphere of 64000 faces a fifth
// faster in slices (the torus up to a tenth; tiny_64k, of 2 rows, would draw a tenth slower,
// and is not sliced). The point and line models gain nothing. Where the slices keep their depth
// in a store of their own, the depth never leaves the cache at all: then every triangle model
// gains from SlicedSmallFaceRows on (the 1k meshes' flat, Gouraud and texture frames 0.65 to
// 0.85 of their time drawn whole; float depth on sphere_10k 0.8), and the 64000 faces of 7 rows
// still gain nothing.
// The mean is taken over at most MeanSampleFaces faces spread evenly over the object, so that
// choosing costs little for large objects.
// ---------------------------------------------------------------------------------------------
constexpr int32_t SliceRows = 32;
constexpr int32_t SlicedSmallFaceRows = 12;
constexpr int32_t SlicedMiddleFaceRows = 32; // from here to SlicedFaceRows: the costly models only
constexpr int32_t SlicedFaceRows = 96;
constexpr int32_t SlicedBumpFaceRows = 4; // the costliest pixels: 64000 faces too
// Faces of this many rows on average clear the slices' depth as their spans reach it: their rows
// find the depth that the first face of a row writes without reading it. Shorter faces' spans
// lie scattered, and their rows' checks cost more than the clear (the heart, 113 rows a face on
// average, 1.04 to 1.07; sphere_1k 1.2 to 1.35).
constexpr int32_t LazyDepthFaceRows = 256;
constexpr uint32_t MeanSampleFaces = 4096;
// Faces whose areas sum to 6/5 of their box or more overlap (a closed object's to about twice
// its outline; one flat face's to at most its box).
constexpr struct {
    int64_t num, den;
} OverlappedBoxShare{6, 5};

int32_t CornerRow(uint16_t vertex) { return PackedY(Object.ScreenCorners[vertex].point); }

constexpr uint32_t NoSlice = 0xffffffffu; // a face above or below the band

// Storage for at least `needed` values, kept when it already holds them; false if it could not
// be grown (then what it held stays). With `guard`, a slice's store of `needed` pixels between
// two guards of that many words, zeroed; lists are left untouched, so that their pages are
// touched only as far as they are written.
template <class T> bool Reserve(std::unique_ptr<T[]>& storage, size_t& capacity, size_t needed, size_t guard = 0)
{
    if (capacity >= needed)
        return true;
    T* grown = guard ? new (std::nothrow) T[needed + 2 * guard]() : new (std::nothrow) T[needed];
    if (!grown)
        return false;
    storage.reset(grown);
    capacity = needed;
    return true;
}

// One set of bins for each band, so that the threads sort and read their own.
SliceBins Bins[MaxFrameThreads];

} // namespace

SliceChoice ChooseSlices(uint8_t drawModel, int32_t viewHeight, bool depthInSlices)
{
    const uint32_t faceCount = Object.FaceCount;
    const bool triangles = (drawModel >= FlatShading && drawModel <= BumpTextureMapping) || drawModel == FlatFloatDepth;
    if (!triangles || faceCount == 0)
        return SliceChoice{};
    // The rows of the view each sampled face spans, summed; twice the faces' areas, summed, and
    // the box of their corners (all of them, in the view or not).
    const uint32_t stride = (faceCount + MeanSampleFaces - 1) / MeanSampleFaces;
    int64_t spanned = 0, sampled = 0, doubledArea = 0;
    int32_t left = INT32_MAX, right = INT32_MIN, boxTop = INT32_MAX, boxBottom = INT32_MIN;
    for (uint32_t i = 0; i < faceCount; i += stride, ++sampled) {
        const Face& f = Object.Faces[i];
        const PackedPoint p0 = Object.ScreenCorners[f.a].point, p1 = Object.ScreenCorners[f.b].point,
                          p2 = Object.ScreenCorners[f.c].point;
        const int32_t y0 = PackedY(p0), y1 = PackedY(p1), y2 = PackedY(p2);
        const int32_t x0 = PackedX(p0), x1 = PackedX(p1), x2 = PackedX(p2);
        const int32_t top = std::max(std::min({y0, y1, y2}), 0);
        const int32_t bottom = std::min(std::max({y0, y1, y2}), viewHeight);
        spanned += std::max(bottom - top, 0);
        doubledArea += std::abs(int64_t(x1 - x0) * (y2 - y0) - int64_t(x2 - x0) * (y1 - y0));
        left = std::min({left, x0, x1, x2});
        right = std::max({right, x0, x1, x2});
        boxTop = std::min({boxTop, y0, y1, y2});
        boxBottom = std::max({boxBottom, y0, y1, y2});
    }
    const int64_t boxArea = int64_t(right - left) * (boxBottom - boxTop);
    const bool costly = drawModel == BumpMapping || drawModel == BumpTextureMapping ||
                        drawModel == GouraudTextureMapping || drawModel == DoubleTextureMapping;
    const bool smallFaces = spanned < sampled * SlicedMiddleFaceRows && drawModel != FlatFloatDepth;
    const bool bump = drawModel == BumpTextureMapping || drawModel == BumpMapping;
    const bool sliced = bump ? spanned >= sampled * SlicedBumpFaceRows
                             : spanned >= sampled * SlicedSmallFaceRows &&
                                   (depthInSlices || costly || smallFaces || spanned >= sampled * SlicedFaceRows);
    // Deferred shading pays where faces overlap and rows are short: each pixel is shaded once,
    // in long runs, and the rows only store (the 1k, 10k and 64k meshes: up to a third faster).
    // Big faces gain where they overlap, their areas summing to OverlappedBoxShare times their
    // box or more (big_cube: a fifth faster in bump-and-texture, a tenth in bump, on the mean
    // frame of a turn). Big faces that do not (big_quad) shade in long runs already, and the
    // pass after them costs a seventh more.
    const bool overlapping = boxArea > 0 && doubledArea * int64_t(stride) * OverlappedBoxShare.den >=
                             2 * boxArea * OverlappedBoxShare.num;
    // Double-textured pixels cost less: deferring them pays only where the slices keep their own
    // depth (with the depth in the view's buffer the 1k meshes took 0.93 to 1.02), and there
    // where the bump models' pays (the 10k meshes 0.79 to 0.86 of their time, big_cube 0.88, the
    // 1k meshes 0.85 to 0.89 when first measured).
    const bool defer = sliced && (spanned < sampled * SlicedFaceRows || overlapping) &&
                       (bump || (drawModel == DoubleTextureMapping && depthInSlices));
    const bool lazyDepth = sliced && depthInSlices && spanned >= sampled * LazyDepthFaceRows &&
                           (drawModel == FlatShading || drawModel == GouraudShading || drawModel == FlatFloatDepth);
    return SliceChoice{sliced ? SliceRows : 0, defer, lazyDepth};
}

SliceBins& BandBins(int k) { return Bins[k]; }

void ReserveSliceBins(const RasterTarget& target, int bands)
{
    const int32_t bandRows = (int32_t(target.height) + bands - 1) / bands;
    const uint32_t slices = uint32_t((bandRows + SliceRows - 1) / SliceRows);
    const uint32_t faceCount = Object.FaceCount;
    const size_t slicePixels = size_t(SliceRows) * target.width;
    for (int k = 0; k < bands; ++k) {
        SliceBins& bins = Bins[k];
        // A face is in at most every slice; the pages of lists never that long are never touched.
        if (!Reserve(bins.faces, bins.faceCapacity, size_t(faceCount) * slices) ||
            !Reserve(bins.starts, bins.sliceCapacity, size_t(slices) + 2) ||
            !Reserve(bins.spans, bins.spanCapacity, faceCount) ||
            !Reserve(bins.environmentStarts, bins.environmentStartsCapacity, slicePixels) ||
            !Reserve(bins.depth, bins.depthCapacity, slicePixels, SliceBins::SliceGuard) ||
            !Reserve(bins.cells, bins.cellsCapacity, slicePixels, SliceBins::SliceGuard) ||
            !Reserve(bins.depthRows, bins.depthRowsCapacity, size_t(SliceRows)))
            return;
    }
}

bool BinFaces(const RasterTarget& band, int32_t sliceRows, SliceBins& bins)
{
    const int32_t top = std::max<int32_t>(band.bandTop, 0), bottom = std::min<int32_t>(band.bandBottom, band.height);
    const uint32_t slices = bottom > top ? uint32_t((bottom - top + sliceRows - 1) / sliceRows) : 0;
    const uint32_t faceCount = Object.FaceCount;
    if (bins.faceCapacity < size_t(faceCount) * slices || bins.sliceCapacity < size_t(slices) + 2 ||
        bins.spanCapacity < faceCount)
        return false;
    uint32_t* const starts = bins.starts.get();
    uint32_t* const spans = bins.spans.get();
    std::fill(starts, starts + slices + 2, 0u);
    // Each face's first and last slice, and the slices' sizes as differences: +1 at the slice
    // after the first (shifted by one for the sums below), -1 after the last.
    const Face* faces = Object.Faces;
    for (uint32_t i = 0; i < faceCount; ++i) {
        const Face& f = faces[i];
        const int32_t y0 = CornerRow(f.a), y1 = CornerRow(f.b), y2 = CornerRow(f.c);
        const int32_t minY = std::min({y0, y1, y2}), maxY = std::max({y0, y1, y2});
        if (maxY < top || minY >= bottom) {
            spans[i] = NoSlice;
            continue;
        }
        const uint32_t first = uint32_t((std::max(minY, top) - top) / sliceRows);
        const uint32_t last = uint32_t((std::min(maxY, bottom - 1) - top) / sliceRows);
        spans[i] = first | last << 16;
        ++starts[first + 1];
        --starts[last + 2];
    }
    // Summed once, starts[s + 1] is slice s's size; twice, starts[s] is where its list begins.
    for (uint32_t s = 1; s <= slices; ++s)
        starts[s] += starts[s - 1];
    for (uint32_t s = 1; s <= slices; ++s)
        starts[s] += starts[s - 1];
    // In face order into each list; starts[s] moves to the end of list s, then back one place.
    uint16_t* const lists = bins.faces.get();
    for (uint32_t i = 0; i < faceCount; ++i) {
        const uint32_t span = spans[i];
        if (span == NoSlice)
            continue;
        for (uint32_t s = span & 0xffff, last = span >> 16; s <= last; ++s)
            lists[starts[s]++] = uint16_t(i);
    }
    for (uint32_t s = slices; s > 0; --s)
        starts[s] = starts[s - 1];
    starts[0] = 0;
    return true;
}
