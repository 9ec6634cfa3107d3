/*
 * The gallery: the object drawn in each of the fourteen drawing models after the same number
 * of frames from the same start angles, every view shrunk to a common tile and captioned with
 * its model number, label and median RenderFrame time, on one contact sheet:
 *
 *   +-------------------------------------------------------------+
 *   | object: vertices, faces, view size, frames                   |
 *   | [tile 0]   [tile 1]   [tile 2]   [tile 3]   [tile 4]         |
 *   | 0 label    1 label    ...                                    |
 *   | 1.234 ms   ...                                               |
 *   | [tile 5] ...                                                 |
 *   +-------------------------------------------------------------+
 */
#include "app/gallery.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/bench.h"
#include "app/image_scale.h"
#include "app/panel.h"
#include "objects/object_arrays.h"
#include "pipeline/render_frame.h"
#include "pipeline/screen.h"
#include "platform/platform.h"

namespace {
constexpr int TileMaxWidth = 320, TileMaxHeight = 240; // a view is shrunk to fit, never enlarged
constexpr int Columns = 5;
constexpr int Gap = 12;
constexpr int GlyphWidth = 8, GlyphHeight = 16;
constexpr int CaptionChars = 3 + int(ModelLabelLength); // "13 " and the label
constexpr int CaptionHeight = 4 + 2 * GlyphHeight;      // label line and time line below the tile
constexpr uint32_t SheetColour = 0x00303030;           // dark grey, so that black views show their edges

struct Layout {
    int tileWidth, tileHeight, cellWidth, cellHeight, width, height;
};

Layout LayOut(int viewWidth, int viewHeight)
{
    Layout l;
    const double scale = std::min({1.0, double(TileMaxWidth) / viewWidth, double(TileMaxHeight) / viewHeight});
    l.tileWidth = std::max(1, int(viewWidth * scale + 0.5));
    l.tileHeight = std::max(1, int(viewHeight * scale + 0.5));
    l.cellWidth = std::max(l.tileWidth, CaptionChars * GlyphWidth);
    l.cellHeight = l.tileHeight + CaptionHeight;
    const int rows = (DrawModelCount + Columns - 1) / Columns;
    l.width = Gap + Columns * (l.cellWidth + Gap);
    l.height = Gap + GlyphHeight + Gap + rows * (l.cellHeight + Gap);
    return l;
}

// Text cut to what fits in `width` pixels from x.
void PutText(std::vector<uint32_t>& sheet, const Layout& l, int x, int y, std::string text, int width)
{
    text.resize(std::min(text.size(), size_t(std::max(0, width / GlyphWidth))));
    DrawText(x, y, text.c_str(), sheet.data(), l.width);
}
} // namespace

int RunGallery(const std::string& outPath, int frames, const std::string& objectPath)
{
    const Layout l = LayOut(Screen.ViewWidth, Screen.ViewHeight);
    std::vector<uint32_t> sheet(size_t(l.width) * size_t(l.height), SheetColour);
    char text[160];
    std::snprintf(text, sizeof text, "%s: %u vertices, %u faces; view %ux%u, after %d frames",
                  FileNameOf(objectPath).c_str(), unsigned(Object.VertexCount), unsigned(Object.FaceCount),
                  unsigned(Screen.ViewWidth), unsigned(Screen.ViewHeight), frames);
    PutText(sheet, l, Gap, Gap, text, l.width - 2 * Gap);

    std::vector<double> times(static_cast<size_t>(frames));
    const uint8_t savedModel = Panel.Buttons[BtnDrawModel].option;
    for (uint8_t model = 0; model < DrawModelCount; ++model) {
        const FrameTimes t = TimeDrawModel(model, 0, frames, times);
        const int x = Gap + (model % Columns) * (l.cellWidth + Gap);
        const int y = 2 * Gap + GlyphHeight + (model / Columns) * (l.cellHeight + Gap);
        const int tileX = x + (l.cellWidth - l.tileWidth) / 2;
        ShrinkImage(Screen.FrameBuffer, Screen.ViewWidth, Screen.ViewHeight, sheet.data() + size_t(y) * l.width + tileX,
                    l.width, l.tileWidth, l.tileHeight);
        PutText(sheet, l, x, y + l.tileHeight + 4, std::to_string(model) + ' ' + TrimmedModelLabel(model), l.cellWidth);
        std::snprintf(text, sizeof text, "%.3f ms", t.median);
        PutText(sheet, l, x, y + l.tileHeight + 4 + GlyphHeight, text, l.cellWidth);
    }
    Panel.Buttons[BtnDrawModel].option = savedModel;

    std::string error;
    if (!PlatformWritePng(outPath, sheet.data(), l.width, l.height, error)) {
        std::fprintf(stderr, "trivolta: cannot write %s: %s\n", outPath.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
