#include "pipeline/render_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <emmintrin.h>

#include "objects/object_arrays.h"
#include "pipeline/bump_slopes_cache.h"
#include "pipeline/drawn_regions.h"
#include "pipeline/face_colour.h"
#include "pipeline/frame_bands.h"
#include "pipeline/frame_slices.h"
#include "pipeline/motion_blur.h"
#include "pipeline/screen.h"
#include "math/vec_math.h"
#include "raster/bump_textured.h"
#include "raster/depth_lines.h"
#include "raster/double_textured.h"
#include "raster/flat.h"
#include "raster/bump.h"
#include "raster/gouraud.h"
#include "raster/gouraud_textured.h"
#include "raster/line2d.h"
#include "raster/raster_kernels.h"
#include "raster/textured.h"
#include "shading/lights.h"
#include "shading/texture.h"

RenderState Render;
FrameDrawing Drawing;

namespace {
// A label literal is written out to its full 36 characters; its terminator is not stored.
template <size_t N> constexpr ModelLabel Label(const char (&text)[N])
{
    static_assert(N == ModelLabelLength + 1, "a model label is exactly 36 characters");
    ModelLabel label{};
    for (size_t i = 0; i < ModelLabelLength; i++) label.text[i] = text[i];
    return label;
}
}

const ModelLabel ModelLabels[DrawModelCount] = {
    Label("Nodes of object                     "),
    Label("Flat Shading                        "),
    Label("Gouraud Shading                     "),
    Label("Spherical Environment Mapping       "),
    Label("Bump Mapping                        "),
    Label("Texture Maping                      "),
    Label("Gouraud Shading and Texture Mapping "),
    Label("Double Texture Mapping              "),
    Label("Bump and Texture Mapping Pararell   "),
    Label("Gouraud Shaded Line                 "),
    Label("Flat Shading with Float zBuffer     "),
    Label("Textured Line - Env. Mapping        "),
    Label("Textured Line                       "),
    Label("Simple line without z coord. interp."),
};

namespace {

// A screen coordinate rounded to nearest (ties to even); outside the 16-bit range, and NaN,
// become -32768 as a 16-bit integer store of an out-of-range value gives.
inline int16_t RoundScreen(float v)
{
    const int32_t r = _mm_cvtss_si32(_mm_set_ss(v));
    return (r < -32768 || r > 32767) ? int16_t(-32768) : int16_t(r);
}

struct Corner {
    int16_t x, y, z;
    PackedPoint p;
    uint32_t value; // light-map texel or environment coordinate, as the model formed it
};

inline Corner CornerOf(uint16_t vertex)
{
    const ScreenCorner& s = Object.ScreenCorners[vertex];
    return Corner{PackedX(s.point), PackedY(s.point), int16_t(s.z), s.point, s.value};
}

// The per-vertex value a drawing model reads at its corners.
enum class CornerValue { None, LightTexel, EnvCoord };

CornerValue CornerValueOf(uint8_t drawModel)
{
    switch (drawModel) {
    case GouraudShading:
    case GouraudTextureMapping:
    case GouraudLine:
        return CornerValue::LightTexel;
    case EnvironmentMapping:
    case BumpMapping:
    case DoubleTextureMapping:
    case BumpTextureMapping:
    case TexturedLineEnv:
        return CornerValue::EnvCoord;
    default:
        return CornerValue::None;
    }
}

// ---------------------------------------------------------------------------------------------
// Every vertex's rounded screen point and depth and, where the model reads one, its light-map
// texel or environment coordinate: formed once per vertex instead of once per face corner
// (each vertex of a closed mesh has about six faces). The values are those each corner would
// form for itself. Returns the rectangle of the view the corners' faces and edges may draw.
// ---------------------------------------------------------------------------------------------
PixelRect FormScreenCorners(uint8_t drawModel)
{
    const CornerValue kind = CornerValueOf(drawModel);
    const Vec3* screen = Object.ScreenVertices;
    const Vec3* normals = Object.RotatedNormals;
    ScreenCorner* corners = Object.ScreenCorners;
    int32_t minX = INT16_MAX, maxX = INT16_MIN, minY = INT16_MAX, maxY = INT16_MIN;
    for (uint32_t i = 0, n = Object.VertexCount; i < n; ++i) {
        const int16_t x = RoundScreen(screen[i].x), y = RoundScreen(screen[i].y);
        minX = std::min<int32_t>(minX, x);
        maxX = std::max<int32_t>(maxX, x);
        minY = std::min<int32_t>(minY, y);
        maxY = std::max<int32_t>(maxY, y);
        uint32_t value = 0;
        if (kind == CornerValue::LightTexel)
            value = Lighting.LightMap[MapIndexOfCoord(MapCoordOfNormal(normals[i]))];
        else if (kind == CornerValue::EnvCoord)
            value = MapCoordOfNormal(normals[i]);
        corners[i] = ScreenCorner{MakePackedPoint(x, y), RoundScreen(screen[i].z), value};
    }
    return DrawnBounds(minX, maxX, minY, maxY, Screen.ViewWidth, Screen.ViewHeight);
}

// The environment coordinate of a corner: its rotated normal by the map lookup rule.
inline MapCoord EnvCoordOf(const Corner& c) { return c.value; }
inline MapCoord TexCoordOf(uint16_t vertex)
{
    const TexCoord t = Object.TexCoords[vertex];
    return MakeMapCoord(t.u, t.v);
}

// The corner's blue, green and red from its light-map texel, and its depth.
inline GouraudCorner GouraudCornerOf(const Corner& c)
{
    const uint32_t t = c.value;
    return GouraudCorner{uint16_t(t & 0xff), uint16_t((t >> 8) & 0xff), uint16_t((t >> 16) & 0xff), c.z};
}

inline GouraudLineEnd GouraudLineEndOf(const Corner& c)
{
    const GouraudCorner g = GouraudCornerOf(c);
    return GouraudLineEnd{c.x, c.y, c.z, g.r, g.g, g.b};
}

inline TexturedLineEnd TexturedLineEndOf(const Corner& c, MapCoord coord)
{
    return TexturedLineEnd{c.x, c.y, c.z, MapCoordU(coord), MapCoordV(coord)};
}

void PlotNodes(const Face& f)
{
    const uint16_t vertices[3] = {f.a, f.b, f.c};
    for (uint16_t v : vertices) {
        const Corner c = CornerOf(v);
        if (!(c.y > 0 && c.y < int32_t(Screen.ViewHeight) && c.x > 0 && c.x < int32_t(Screen.ViewWidth)))
            return; // the first corner outside ends the face
        Screen.FrameBuffer[size_t(c.y) * Screen.ViewWidth + c.x] = 0xffffffffu;
    }
}

void DrawSimpleLine(const Face& f)
{
    const Corner c0 = CornerOf(f.a), c1 = CornerOf(f.b);
    const int32_t w = Screen.ViewWidth, h = Screen.ViewHeight;
    if (c0.x < 0 || c0.y < 0 || c1.x < 0 || c1.y < 0 || c0.x >= w || c1.x >= w || c0.y >= h || c1.y >= h)
        return;
    DrawLine(c0.x, c0.y, c1.x, c1.y);
}

// Whether a face whose corners span rows minY .. maxY can touch the band: a triangle draws at
// most rows minY .. maxY - 1 and a line rows minY .. maxY, so one wholly above or below the band
// draws nothing in it and is skipped before its set-up.
inline bool MayTouchBand(int32_t minY, int32_t maxY, const RasterTarget& band)
{
    return maxY >= band.bandTop && minY < band.bandBottom;
}

// Calls draw(face, corner 0, corner 1, corner 2) for every face in face order that may touch
// the band: of a slice's list when there is one (its faces were sorted into it by that test),
// else of all faces.
template <class Draw>
void ForEachFace(const RasterTarget& band, const SliceFaces* list, Draw draw)
{
    const Face* faces = Object.Faces;
    if (list) {
        for (uint32_t k = 0; k < list->count; ++k) {
            const Face& f = faces[list->index[k]];
            draw(f, CornerOf(f.a), CornerOf(f.b), CornerOf(f.c));
        }
        return;
    }
    for (uint32_t i = 0, n = Object.FaceCount; i < n; ++i) {
        const Face& f = faces[i];
        const Corner c0 = CornerOf(f.a), c1 = CornerOf(f.b), c2 = CornerOf(f.c);
        const int32_t minY = std::min({c0.y, c1.y, c2.y}), maxY = std::max({c0.y, c1.y, c2.y});
        if (MayTouchBand(minY, maxY, band))
            draw(f, c0, c1, c2);
    }
}

// Calls draw(face, corner 0, corner 1) for every face in face order whose edge from corner 0 to
// corner 1 may touch the band: the line models draw only that edge.
template <class Draw>
void ForEachFaceEdge(const RasterTarget& band, Draw draw)
{
    const Face* faces = Object.Faces;
    for (uint32_t i = 0, n = Object.FaceCount; i < n; ++i) {
        const Face& f = faces[i];
        const Corner c0 = CornerOf(f.a), c1 = CornerOf(f.b);
        if (MayTouchBand(std::min(c0.y, c1.y), std::max(c0.y, c1.y), band))
            draw(f, c0, c1);
    }
}

inline uint32_t FaceColourOf(const Face& f)
{
    const Vec3* n = Object.RotatedNormals;
    return FaceColour(n[f.a], n[f.b], n[f.c]);
}

// The flat models' face colours of a frame, formed before the faces in one loop: there the
// light-map reads of many faces are under way at once, where between the faces' rows each read
// waits on the cache (and a face spanning several slices would form its colour in each).
struct FaceColourStore {
    std::unique_ptr<uint32_t[]> colours;
    size_t capacity = 0;
};
FaceColourStore FaceColours;

// Grows the store when the faces outnumber what it holds, in every frame whatever its model, so
// that only a frame after the object grew allocates.
void ReserveFaceColours()
{
    const uint32_t n = Object.FaceCount;
    if (FaceColours.capacity >= n)
        return;
    uint32_t* grown = new (std::nothrow) uint32_t[n];
    if (!grown)
        return;
    FaceColours.colours.reset(grown);
    FaceColours.capacity = n;
}

// Every face's colour, or null where they could not be stored (then each face forms its own).
const uint32_t* FormFaceColours()
{
    const uint32_t n = Object.FaceCount;
    if (FaceColours.capacity < n)
        return nullptr;
    uint32_t* const colours = FaceColours.colours.get();
    const Face* faces = Object.Faces;
    for (uint32_t i = 0; i < n; ++i)
        colours[i] = FaceColourOf(faces[i]);
    return colours;
}

// The faces of one frame in one band of rows (all of them with one thread); the bump slopes are
// formed before the bands start, so the bands only read them.
struct FaceJob {
    uint8_t drawModel;
    const uint32_t* bumpSlopes;
    const uint64_t* slopeTexels; // bump-and-texture: the slopes beside the texels
    PixelRect pictureClear; // what the frames before drew; empty: the blurred picture stays
    PixelRect depthClear;
    uint32_t depthFar;
    int32_t sliceRows; // > 0: the band is cleared and drawn slice by slice of this many rows
    const RasterKernels* raster;
    MotionBlurSteps* blur; // set: the one band blurs each slice's rows just before drawing them
    bool deferShading;     // the deferred models in slices: the faces store, then each pixel is shaded
    bool cellsApart;       // deferred into a cleared picture: the rows store their cells in the bins
    bool sliceDepth;       // the slices draw into their bins' depth, the view's depth stays as it was
    bool lazyDepth;        // and their spans clear it as they reach it
    const uint32_t* faceColours; // the flat models' colours by face, or null
    PixelRect drawn;       // where this frame's faces may draw
};

inline uint32_t FaceColourIn(const FaceJob& job, const Face& f)
{
    return job.faceColours ? job.faceColours[&f - Object.Faces] : FaceColourOf(f);
}

// The band's rows of the picture (to 0, unless blurred), of the rectangle the frames before may
// have drawn but for pictureLeft, and of the depth (to the model's far value), of depthClear.
void ClearBand(const FaceJob& job, const RasterTarget& band, const PixelRect& depthClear,
               const PixelRect& pictureLeft = PixelRect{})
{
    const int32_t top = band.bandTop, bottom = band.bandBottom < band.height ? band.bandBottom : band.height;
    FillRectRowsAround(band.frame, band.width, job.pictureClear, pictureLeft, top, bottom, 0);
    FillRectRows(reinterpret_cast<uint32_t*>(band.depth), band.width, depthClear, top, bottom, job.depthFar);
}

// The faces of one band or slice: every face, or a slice's list.
void DrawFaces(const FaceJob& job, const RasterTarget& target, const SliceFaces* list = nullptr,
               uint32_t* deferredPlane = nullptr)
{
    const Face* faces = Object.Faces;
    const uint32_t faceCount = Object.FaceCount;
    const Vec3* screen = Object.ScreenVertices;
    const RasterKernels& raster = *job.raster;
    switch (job.drawModel) {
    case Nodes:
        for (uint32_t i = 0; i < faceCount; ++i)
            PlotNodes(faces[i]);
        break;
    case FlatShading:
        ForEachFace(target, list, [&](const Face& f, const Corner& c0, const Corner& c1, const Corner& c2) {
            raster.flatTriangle(c0.p, c1.p, c2.p, c0.z, c1.z, c2.z, FaceColourIn(job, f), target);
        });
        break;
    case GouraudShading:
        ForEachFace(target, list, [&](const Face&, const Corner& c0, const Corner& c1, const Corner& c2) {
            raster.gouraudTriangle(c0.p, c1.p, c2.p, GouraudCornerOf(c0), GouraudCornerOf(c1),
                                GouraudCornerOf(c2), target);
        });
        break;
    case EnvironmentMapping:
        ForEachFace(target, list, [&](const Face&, const Corner& c0, const Corner& c1, const Corner& c2) {
            raster.texturedTriangle(c0.p, c1.p, c2.p, EnvCoordOf(c0), EnvCoordOf(c1), EnvCoordOf(c2), c0.z, c1.z, c2.z,
                                 Lighting.EnvironmentMap, target);
        });
        break;
    case BumpMapping: {
        const BumpMaps bumpMaps{Lighting.EnvironmentMap, job.bumpSlopes, deferredPlane, target.bandTop};
        ForEachFace(target, list, [&](const Face& f, const Corner& c0, const Corner& c1, const Corner& c2) {
            raster.bumpTriangle(c0.p, c1.p, c2.p, TexCoordOf(f.a), TexCoordOf(f.b), TexCoordOf(f.c), EnvCoordOf(c0),
                             EnvCoordOf(c1), EnvCoordOf(c2), c0.z, c1.z, c2.z, bumpMaps, target);
        });
        break;
    }
    case TextureMapping:
        ForEachFace(target, list, [&](const Face& f, const Corner& c0, const Corner& c1, const Corner& c2) {
            raster.texturedTriangle(c0.p, c1.p, c2.p, TexCoordOf(f.a), TexCoordOf(f.b), TexCoordOf(f.c), c0.z, c1.z, c2.z,
                                 Textures.Texture, target);
        });
        break;
    case GouraudTextureMapping:
        ForEachFace(target, list, [&](const Face& f, const Corner& c0, const Corner& c1, const Corner& c2) {
            raster.gouraudTexturedTriangle(c0.p, c1.p, c2.p, GouraudCornerOf(c0), GouraudCornerOf(c1),
                                        GouraudCornerOf(c2), TexCoordOf(f.a), TexCoordOf(f.b), TexCoordOf(f.c),
                                        Textures.Texture, target);
        });
        break;
    case DoubleTextureMapping: {
        const DoubleTexturedMaps maps{Lighting.EnvironmentMap, Textures.Texture, deferredPlane, target.bandTop};
        ForEachFace(target, list, [&](const Face& f, const Corner& c0, const Corner& c1, const Corner& c2) {
            raster.doubleTexturedTriangle(c0.p, c1.p, c2.p, TexCoordOf(f.a), TexCoordOf(f.b), TexCoordOf(f.c),
                                       EnvCoordOf(c0), EnvCoordOf(c1), EnvCoordOf(c2), c0.z, c1.z, c2.z, maps,
                                       target);
        });
        break;
    }
    case BumpTextureMapping: {
        // The texture coordinates go twice: once for the bump map, once for the texture.
        BumpTexturedMaps maps{Textures.Texture, Lighting.EnvironmentMap, job.bumpSlopes, deferredPlane,
                              target.bandTop};
        maps.slopeTexels = job.slopeTexels;
        ForEachFace(target, list, [&](const Face& f, const Corner& c0, const Corner& c1, const Corner& c2) {
            const MapCoord t0 = TexCoordOf(f.a), t1 = TexCoordOf(f.b), t2 = TexCoordOf(f.c);
            raster.bumpTexturedTriangle(c0.p, c1.p, c2.p, t0, t1, t2, EnvCoordOf(c0), EnvCoordOf(c1), EnvCoordOf(c2),
                                     c0.z, c1.z, c2.z, t0, t1, t2, maps, target);
        });
        break;
    }
    case GouraudLine:
        // From corner 1 to corner 0; corner 2 gets no colour.
        ForEachFaceEdge(target, [&](const Face&, const Corner& c0, const Corner& c1) {
            DrawGouraudLine(GouraudLineEndOf(c1), GouraudLineEndOf(c0), target);
        });
        break;
    case TexturedLineEnv:
        ForEachFaceEdge(target, [&](const Face&, const Corner& c0, const Corner& c1) {
            DrawTexturedLine(TexturedLineEndOf(c1, EnvCoordOf(c1)), TexturedLineEndOf(c0, EnvCoordOf(c0)),
                             Lighting.EnvironmentMap, target);
        });
        break;
    case TexturedLine:
        ForEachFaceEdge(target, [&](const Face& f, const Corner& c0, const Corner& c1) {
            DrawTexturedLine(TexturedLineEndOf(c1, TexCoordOf(f.b)), TexturedLineEndOf(c0, TexCoordOf(f.a)),
                             Textures.Texture, target);
        });
        break;
    case FlatFloatDepth:
        ForEachFace(target, list, [&](const Face& f, const Corner& c0, const Corner& c1, const Corner& c2) {
            raster.flatTriangleFloat(c0.p, c1.p, c2.p, screen[f.a].z, screen[f.b].z, screen[f.c].z,
                                     FaceColourIn(job, f), target);
        });
        break;
    case SimpleLine:
        Draw2D.DrawTarget = Screen.FrameBuffer;
        Draw2D.DrawPitch = Screen.ViewWidth;
        for (uint32_t i = 0; i < faceCount; ++i)
            DrawSimpleLine(faces[i]);
        break;
    }
}

// One band: cleared and drawn whole, or slice by slice, each slice from its list of faces (or,
// where the lists could not be stored, from all faces).
void DrawBand(const FaceJob& job, const RasterTarget& band, int k)
{
    if (job.sliceRows == 0) {
        ClearBand(job, band, job.depthClear);
        DrawFaces(job, band);
        return;
    }
    SliceBins& bins = BandBins(k);
    const bool binned = BinFaces(band, job.sliceRows, bins);
    const int32_t top = std::max<int32_t>(band.bandTop, 0), bottom = std::min<int32_t>(band.bandBottom, band.height);
    uint32_t s = 0;
    for (int32_t y = top; y < bottom; y += job.sliceRows, ++s) {
        RasterTarget slice = band;
        slice.bandTop = int16_t(y);
        slice.bandBottom = int16_t(std::min(y + job.sliceRows, bottom));
        // The slice's faces write only its rows, and a group of the blur reads only the rows
        // next to its own: the rows through the one below the slice, blurred now, read nothing
        // drawn yet, and nothing the slice draws is read by the blur of a later slice.
        if (job.blur)
            MotionBlurUpToRow(*job.blur, uint32_t(slice.bandBottom) + 1);
        // A slice's own depth holds what the slice before drew; every depth this frame's faces
        // read or write lies in the rectangle they may draw.
        if (job.sliceDepth)
            slice.depth = bins.SliceDepthTarget(slice.bandTop, slice.width);
        PixelRect depthClear = job.sliceDepth ? job.drawn : job.depthClear;
        if (job.lazyDepth) {
            LazyDepthRow* const rows = bins.depthRows.get();
            std::fill(rows, rows + (slice.bandBottom - slice.bandTop), LazyDepthRow{0, 0});
            slice.lazyDepth = rows;
            slice.lazyDepthFar = job.depthFar;
            depthClear = PixelRect{};
        }
        // With the cells apart, the pass writes every pixel where the faces may draw, so the clear
        // leaves those out: then only the pass's stores bring those lines of the picture in.
        ClearBand(job, slice, depthClear, job.cellsApart ? job.drawn : PixelRect{});
        const SliceFaces list = binned ? bins.Slice(s) : SliceFaces{};
        if (job.deferShading) {
            // The slice's faces store, then every pixel they reached is shaded once.
            uint32_t* const starts = bins.environmentStarts.get();
            RasterTarget rows = slice;
            if (job.cellsApart)
                rows.frame = bins.SliceCellsTarget(slice.bandTop, slice.width);
            const uint32_t* const cells = job.cellsApart ? rows.frame : nullptr;
            DrawFaces(job, rows, binned ? &list : nullptr, starts);
            const int32_t rowsTop = std::max<int32_t>(slice.bandTop, job.drawn.top);
            const int32_t rowsBottom = std::min<int32_t>(slice.bandBottom, job.drawn.bottom);
            if (job.drawModel == DoubleTextureMapping) {
                DoubleTexturedMaps maps{Lighting.EnvironmentMap, Textures.Texture, starts, slice.bandTop};
                maps.deferredCells = cells;
                job.raster->resolveDoubleTextured(maps, slice, job.drawn.left, job.drawn.right, rowsTop, rowsBottom);
                continue;
            }
            const uint32_t* texture = job.drawModel == BumpTextureMapping ? Textures.Texture : nullptr;
            BumpTexturedMaps maps{texture, Lighting.EnvironmentMap, job.bumpSlopes, starts, slice.bandTop};
            maps.deferredCells = cells;
            maps.slopeTexels = job.slopeTexels;
            job.raster->resolveBumpTextured(maps, slice, job.drawn.left, job.drawn.right, rowsTop, rowsBottom);
            continue;
        }
        DrawFaces(job, slice, binned ? &list : nullptr);
    }
}

// Vertex range of the segment being edited, for the outline of a generated object.
bool SegmentRange(const FrameSettings& s, uint32_t& first, uint32_t& last)
{
    const uint32_t n = s.segmentVertexCount, seg = s.currentSegment;
    switch (s.currentObjectOption) {
    case 3: first = seg ? 576 : 0; last = seg ? 1151 : 575; break;
    case 4: first = seg ? n : 0; last = seg ? 2 * n - 1 : n - 1; break;
    case 5: first = seg ? n : 0; last = seg ? n + 575 : n - 1; break;
    default: return false;
    }
    if (s.currentObjectOption != 3 && n == 0)
        return false; // the generator has not stored its segment size
    if (last >= Object.VertexCount)
        last = uint32_t(Object.VertexCount) - 1;
    return Object.VertexCount > 0 && first <= last;
}

inline float Clamp(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Returns the rectangle of the view it drew.
PixelRect DrawSegmentOutline(const FrameSettings& s)
{
    uint32_t first, last;
    if (!SegmentRange(s, first, last))
        return PixelRect{};
    const Vec3* v = Object.ScreenVertices;
    float minX = v[first].x, maxX = v[first].x, minY = v[first].y, maxY = v[first].y;
    for (uint32_t i = first + 1; i <= last; ++i) {
        minX = v[i].x < minX ? v[i].x : minX;
        maxX = v[i].x > maxX ? v[i].x : maxX;
        minY = v[i].y < minY ? v[i].y : minY;
        maxY = v[i].y > maxY ? v[i].y : maxY;
    }
    const float loX = Screen.ViewClampLowerX, hiX = Screen.ViewClampUpperX;
    const float loY = Screen.ViewClampLowerY, hiY = Screen.ViewClampUpperY;
    Draw2D.DrawTarget = Screen.FrameBuffer;
    Draw2D.DrawPitch = Screen.ViewWidth;
    const int16_t left = int16_t(lrintf(Clamp(minX, loX, hiX))), top = int16_t(lrintf(Clamp(minY, loY, hiY)));
    const int16_t right = int16_t(lrintf(Clamp(maxX, loX, hiX))), bottom = int16_t(lrintf(Clamp(maxY, loY, hiY)));
    DrawRect(left, top, right, bottom);
    return DrawnBounds(std::min(left, right), std::max(left, right), std::min(top, bottom), std::max(top, bottom),
                       Screen.ViewWidth, Screen.ViewHeight);
}

} // namespace

/*
 * One frame: picture (clear or blur), depth clear, rotation about x, then y, then z, normals,
 * zoom, parallel projection, every face in face order to the model's rasterizer, and for a
 * generated object the outline of the segment being edited.
 */
void RenderFrame(const FrameSettings& settings)
{
    // The picture and the depth are cleared band by band with the faces; nothing before the
    // faces reads the two buffers.
    const bool blur = settings.motionBlurOption != 1;
    const uint32_t depthClear = settings.drawModel == FlatFloatDepth ? DepthFarFloatBits : uint32_t(DepthFar);

    const long double step = AngleStep;
    float sy, cy, sx, cx, sz, cz;
    SinCos(step * Render.RotationAngles[2], sz, cz);
    SinCos(step * Render.RotationAngles[0], sy, cy);
    SinCos(step * Render.RotationAngles[1], sx, cx);
    Matrix3 m;
    BuildRotationMatrix(sx, cx, sy, cy, sz, cz, m);

    const uint32_t n = Object.VertexCount;
    TransformVec3Array(Object.VertexNormals, Object.RotatedNormals, n, m);
    ScaleMatrix3(m, Screen.ZoomScale);
    TransformVec3Array(Object.Vertices, Object.ScreenVertices, n, m);
    const float px = float(Screen.ProjectionCenter[0]), py = float(Screen.ProjectionCenter[1]);
    const float pz = float(Screen.ProjectionCenter[2]);
    for (uint32_t k = 0; k < n; ++k) {
        Vec3& s = Object.ScreenVertices[k];
        s.x = s.x + px;
        s.y = s.y + py;
        s.z = s.z + pz;
    }

    const PixelRect drawn = FormScreenCorners(settings.drawModel);
    const RasterTarget target{Screen.FrameBuffer, Screen.DepthBuffer, Screen.ViewWidth, Screen.ViewHeight};
    const uint8_t model = settings.drawModel;
    const bool bump = model == BumpMapping || model == BumpTextureMapping;
    static const bool avx2 = ProcessorHasAvx2();
    // Nodes and the simple line draw outside the band-clipped rasterizers: one thread draws them.
    const bool banded = model != Nodes && model != SimpleLine;
    const SliceChoice slicing = banded && Drawing.slices ? ChooseSlices(model, target.height, Drawing.sliceDepth) : SliceChoice{};
    const int32_t sliceRows = slicing.rows;
    // The blur filters the picture in place in one order, a chain through every row: one thread
    // drawing in slices blurs each slice's rows just before it draws them, while they are in the
    // cache; otherwise the whole picture is blurred before the faces. Where the frames before
    // left the picture black it stays black: the pass visits only what may be lit.
    MotionBlurSteps blurSteps;
    const bool blurInSlices = blur && sliceRows > 0 && FrameThreads() == 1 && Drawing.blurInSlices;
    if (blur) {
        blurSteps = Drawing.blurLitOnly
                        ? StartMotionBlur(target.frame, target.width, target.height, PictureMayBeLit(target))
                        : StartMotionBlur(target.frame, target.width, target.height);
        if (!blurInSlices)
            MotionBlurUpToRow(blurSteps, target.height);
    }
    const FrameClears clears = ClearsForFrame(target, !blur, depthClear, Drawing.clearDrawnOnly);
    const RasterKernels& raster = avx2 && Drawing.avx2 ? Avx2Raster : Sse2Raster;
    ReserveSliceBins(target, FrameThreads());
    ReserveFaceColours();
    const bool resolves = model == DoubleTextureMapping ? raster.resolveDoubleTextured != nullptr
                                                        : raster.resolveBumpTextured != nullptr;
    bool deferShading = slicing.deferShading && Drawing.deferShading && resolves;
    bool sliceDepth = Drawing.sliceDepth && sliceRows > 0;
    bool cellsApart = !blur;
    bool lazyDepth = Drawing.lazyDepth && sliceDepth && slicing.lazyDepth;
    const size_t slicePixels = size_t(sliceRows) * target.width;
    for (int k = 0; k < FrameThreads(); ++k) {
        const SliceBins& bins = BandBins(k);
        deferShading = deferShading && bins.environmentStartsCapacity >= slicePixels;
        sliceDepth = sliceDepth && bins.depthCapacity >= slicePixels;
        cellsApart = cellsApart && bins.cellsCapacity >= slicePixels;
        lazyDepth = lazyDepth && bins.depthRowsCapacity >= size_t(sliceRows);
    }
    cellsApart = cellsApart && deferShading;
    // With threads each band forms the colours of its own faces, in parallel.
    const bool flat = (model == FlatShading || model == FlatFloatDepth) && FrameThreads() == 1;
    const uint32_t* const bumpSlopes = bump ? CurrentBumpSlopes() : nullptr;
    const uint64_t* const slopeTexels = model == BumpTextureMapping ? CurrentSlopeTexels() : nullptr;
    FaceJob job{model, bumpSlopes, slopeTexels, clears.picture, clears.depth, depthClear, sliceRows,
                &raster, blurInSlices ? &blurSteps : nullptr, deferShading, cellsApart, sliceDepth, lazyDepth,
                flat ? FormFaceColours() : nullptr, drawn};
    if (!banded) {
        ClearBand(job, target, job.depthClear);
        DrawFaces(job, target);
    } else {
        DrawBands(target,
                  [](void* context, const RasterTarget& band, int k) {
                      DrawBand(*static_cast<FaceJob*>(context), band, k);
                  },
                  &job);
    }
    const PixelRect outline = DrawSegmentOutline(settings);
    // The nodes and the simple line leave the depth as cleared; a blurred picture is lit where
    // the pass left it lit and where the frame drew, or unknown when the pass did not keep that.
    const PixelRect picture = UniteRects(blur ? blurSteps.lit : PixelRect{}, UniteRects(drawn, outline));
    RecordDrawnRegions(target, !blur || blurSteps.trackLit, picture, !sliceDepth, banded ? drawn : PixelRect{},
                       depthClear);
}
