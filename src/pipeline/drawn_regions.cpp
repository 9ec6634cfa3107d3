#include "pipeline/drawn_regions.h"

#include <algorithm>
#include <cstring>

DrawnRegionState DrawnRegions;

namespace {

PixelRect WholeView(const RasterTarget& target)
{
    return PixelRect{0, 0, int32_t(target.width), int32_t(target.height)};
}

bool SameBuffers(const RasterTarget& target)
{
    const DrawnRegionState& d = DrawnRegions;
    return d.frame == target.frame && d.depth == target.depth && d.width == target.width &&
           d.height == target.height;
}

// The lines walk at most to their ends and the triangles' edges stay between their corners
// within a pixel of truncation; two pixels leave room for both.
constexpr int32_t DrawnMargin = 2;

} // namespace

PixelRect UniteRects(const PixelRect& a, const PixelRect& b)
{
    if (a.Empty())
        return b;
    if (b.Empty())
        return a;
    return PixelRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                     std::max(a.bottom, b.bottom)};
}

PixelRect DrawnBounds(int32_t minX, int32_t maxX, int32_t minY, int32_t maxY, uint16_t width, uint16_t height)
{
    if (maxX < minX || maxY < minY)
        return PixelRect{};
    PixelRect r{minX - DrawnMargin, minY - DrawnMargin, maxX + 1 + DrawnMargin, maxY + 1 + DrawnMargin};
    if (maxX - minX > 32767 || maxY - minY > 32767) {
        r.left = 0;
        r.right = width;
    }
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, int32_t(width));
    r.bottom = std::min(r.bottom, int32_t(height));
    return r.Empty() ? PixelRect{} : r;
}

void ForgetDrawnRegions()
{
    DrawnRegions.pictureKnown = false;
    DrawnRegions.depthKnown = false;
}

void ForgetDrawnPicture()
{
    DrawnRegions.pictureKnown = false;
}

FrameClears ClearsForFrame(const RasterTarget& target, bool clearPicture, uint32_t depthFar, bool clearDrawnOnly)
{
    const DrawnRegionState& d = DrawnRegions;
    const bool same = clearDrawnOnly && SameBuffers(target);
    FrameClears clears;
    if (clearPicture)
        clears.picture = same && d.pictureKnown ? d.pictureRect : WholeView(target);
    clears.depth = same && d.depthKnown && d.depthFar == depthFar ? d.depthRect : WholeView(target);
    return clears;
}

PixelRect PictureMayBeLit(const RasterTarget& target)
{
    return SameBuffers(target) && DrawnRegions.pictureKnown ? DrawnRegions.pictureRect : WholeView(target);
}

void RecordDrawnRegions(const RasterTarget& target, bool pictureKnown, const PixelRect& picture,
                        bool depthWritten, const PixelRect& depth, uint32_t depthFar)
{
    DrawnRegionState& d = DrawnRegions;
    if (!depthWritten) {
        // The depth holds what the frame before left, known if that was of these buffers.
        d.depthKnown = d.depthKnown && SameBuffers(target);
    } else {
        d.depthKnown = true;
        d.depthFar = depthFar;
        d.depthRect = depth;
    }
    d.frame = target.frame;
    d.depth = target.depth;
    d.width = target.width;
    d.height = target.height;
    d.pictureKnown = pictureKnown;
    d.pictureRect = picture;
}

// Sets n 32-bit words from p on. The string store fills as memset fills the picture; 16-byte
// stores made the flat and Gouraud frames of big_cube and the heart, which mostly clear and fill,
// 6 to 10 % slower. The sanitized builds take std::fill, whose stores the sanitizer checks.
static inline void FillWords(uint32_t* p, size_t n, uint32_t value)
{
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
    asm volatile("rep stosl" : "+D"(p), "+c"(n) : "a"(value) : "memory");
#else
    std::fill(p, p + n, value);
#endif
}

void FillRectRows(uint32_t* buffer, uint16_t width, const PixelRect& rect, int32_t top, int32_t bottom,
                  uint32_t value)
{
    top = std::max(top, rect.top);
    bottom = std::min(bottom, rect.bottom);
    if (rect.Empty() || bottom <= top)
        return;
    // A rectangle of whole rows is one run.
    const bool wholeRows = rect.left == 0 && rect.right == width;
    const size_t run = size_t(rect.right - rect.left);
    const size_t runs = wholeRows ? 1 : size_t(bottom - top);
    const size_t length = wholeRows ? run * size_t(bottom - top) : run;
    uint32_t* row = buffer + size_t(top) * width + rect.left;
    for (size_t r = 0; r < runs; ++r, row += width) {
        if (value == 0)
            std::memset(row, 0, length * 4);
        else
            FillWords(row, length, value);
    }
}

void FillRectRowsAround(uint32_t* buffer, uint16_t width, const PixelRect& rect, const PixelRect& hole, int32_t top,
                        int32_t bottom, uint32_t value)
{
    if (hole.Empty()) {
        FillRectRows(buffer, width, rect, top, bottom, value);
        return;
    }
    // The rows above and below the hole whole, the rows beside it left and right of it.
    FillRectRows(buffer, width, PixelRect{rect.left, rect.top, rect.right, std::min(rect.bottom, hole.top)}, top,
                 bottom, value);
    FillRectRows(buffer, width, PixelRect{rect.left, std::max(rect.top, hole.bottom), rect.right, rect.bottom}, top,
                 bottom, value);
    const int32_t besideTop = std::max(rect.top, hole.top), besideBottom = std::min(rect.bottom, hole.bottom);
    FillRectRows(buffer, width, PixelRect{rect.left, besideTop, std::min(rect.right, hole.left), besideBottom}, top,
                 bottom, value);
    FillRectRows(buffer, width, PixelRect{std::max(rect.left, hole.right), besideTop, rect.right, besideBottom}, top,
                 bottom, value);
}
