// Bands of tall faces, or of many, are cleared and drawn in slices of rows that stay in the
// processor's second-level cache; each slice draws only the faces sorted into its list.
#pragma once
#include <cstdint>
#include <memory>

#include "raster/raster_target.h"

// The slice height for the current object's faces as the last frame projected them (its
// ScreenCorners), in drawing model drawModel on a view of viewHeight rows (0: drawn whole), and
// whether the bump and double-textured models shade after the faces of each slice (deferred:
// their rows store cells and environment starts, or texel indices, one pass shades what is
// left). depthInSlices: the slices would keep
// their depth in a store of their own (FrameDrawing::sliceDepth), which makes slices pay in
// more models.
struct SliceChoice {
    int32_t rows = 0;
    bool deferShading = false;
    // The flat, Gouraud and float-depth spans of big faces clear a slice's depth themselves (with
    // depthInSlices; RasterTarget::lazyDepth).
    bool lazyDepth = false;
};
SliceChoice ChooseSlices(uint8_t drawModel, int32_t viewHeight, bool depthInSlices = false);

// The faces of one slice, in face order.
struct SliceFaces {
    const uint16_t* index;
    uint32_t count;
};

// The faces of one band sorted into per-slice lists: a face is in the list of every slice its
// rows may touch (those from its highest corner's row to its lowest's, as a band tests them).
// Kept across frames; grown only when the faces or the slices of a band outnumber what it holds.
struct SliceBins {
    std::unique_ptr<uint16_t[]> faces;  // the lists one after another
    std::unique_ptr<uint32_t[]> starts; // list s: faces[starts[s]] .. faces[starts[s + 1] - 1]
    std::unique_ptr<uint32_t[]> spans;  // per face: first slice | last slice << 16, or NoSlice
    size_t faceCapacity = 0, sliceCapacity = 0, spanCapacity = 0;
    // One slice's environment starts of the bump models' deferred shading (BumpTexturedMaps), or
    // environment texel indices of the double-textured model's (DoubleTexturedMaps).
    std::unique_ptr<uint32_t[]> environmentStarts;
    size_t environmentStartsCapacity = 0;
    // One slice's depth, where the view's depth buffer is left alone (FrameDrawing::sliceDepth):
    // SliceGuard words in front and behind, as around the view's buffers.
    std::unique_ptr<int32_t[]> depth;
    size_t depthCapacity = 0; // the pixels between the guards
    // One slice's cells of the deferred rows (bump cells, or the double-textured model's texture
    // texel indices), where the frame clears its picture: the rows then never touch the picture,
    // and the pass after them writes every pixel of the rectangle. Guarded like the depth.
    std::unique_ptr<uint32_t[]> cells;
    size_t cellsCapacity = 0;
    // The state of each row of a slice's depth where the spans clear it (RasterTarget::lazyDepth).
    std::unique_ptr<LazyDepthRow[]> depthRows;
    size_t depthRowsCapacity = 0;

    SliceFaces Slice(uint32_t s) const { return SliceFaces{faces.get() + starts[s], starts[s + 1] - starts[s]}; }
    // The depth target of a slice whose first row is `top`: row y of the view lands in row
    // y - top of this store (the pointer is biased by the rows above the slice, never read there).
    int32_t* SliceDepthTarget(int32_t top, uint16_t width) const { return SliceRowsAt(depth.get(), top, width); }
    // The cells, addressed as the picture in the same way.
    uint32_t* SliceCellsTarget(int32_t top, uint16_t width) const { return SliceRowsAt(cells.get(), top, width); }
    static constexpr size_t SliceGuard = 4;

private:
    template <class T> static T* SliceRowsAt(T* store, int32_t top, uint16_t width)
    {
        return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(store + SliceGuard) -
                                    uintptr_t(top) * width * sizeof(T));
    }
};

// Grows the bins of bands 0 .. bands - 1 of the target, where they are too small, to hold the
// current object's faces in slices of the height ChooseSlices gives, and a slice's starts,
// depth and cells.
// Called in every frame, so that only a frame after the object or the view grew allocates.
void ReserveSliceBins(const RasterTarget& target, int bands);

// Sorts the current object's faces (by their ScreenCorners) into the slices of sliceRows rows
// that divide the band's rows, from its top; false if the bins are too small for them.
bool BinFaces(const RasterTarget& band, int32_t sliceRows, SliceBins& bins);

// The bins of band k (0 .. MaxFrameThreads - 1), one set for each thread.
SliceBins& BandBins(int k);
