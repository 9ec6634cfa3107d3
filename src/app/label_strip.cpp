/*
 * Keeps two images, the label and the band, and copies both to the window on each PrintLabelStrip
 * call, the band first so that the label lands on top of it. An image is redrawn only when its
 * content changes: the label when the model option differs from labelModel, the band when the
 * composed text differs from shown. SetupLabelStrip has to run before the first print, because it
 * sizes the band from Screen.ViewWidth.
 */
#include "app/label_strip.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/frame_stats.h"
#include "app/panel.h"
#include "app/shell.h"
#include "objects/object_arrays.h"
#include "pipeline/screen.h"
#include "platform/platform.h"

LabelStripState LabelStrip;

namespace {
constexpr int LabelLength = ModelLabelLength;
constexpr int LabelWidth = LabelLength * 8, GlyphHeight = 16;
static_assert(StripInfoX == StripLabelX + LabelWidth + 8, "one empty cell between label and information");

// Text as a default text call paints it: black glyphs on white character cells. DrawText
// puts white ink on the black cells, and the cells are then inverted.
void PutCellText(uint32_t* image, int pitch, int x, int y, const char* text, int cells)
{
    // The extra byte stays 0 and ends the text, since strncpy adds no terminator when it copies
    // its full count.
    char cut[161] = {};
    std::strncpy(cut, text, size_t(cells < 160 ? cells : 160));
    const int width = int(std::strlen(cut)) * 8;
    for (int r = 0; r < GlyphHeight; ++r)
        std::memset(image + (y + r) * pitch + x, 0, size_t(width) * 4);
    DrawText(x, y, cut, image, pitch);
    for (int r = 0; r < GlyphHeight; ++r)
        for (int i = 0; i < width; ++i)
            image[(y + r) * pitch + x + i] ^= 0x00ffffffu;
}

void BuildLabelImage(int model)
{
    char text[LabelLength + 1] = {};
    std::memcpy(text, ModelLabels[model].text, LabelLength);
    PutCellText(LabelStrip.label, LabelWidth, 0, 0, text, LabelLength);
    LabelStrip.labelModel = model;
}

void FormatFigures(char* text, size_t size)
{
    double ms = 0, fps = 0;
    const bool timed = MeanRenderMilliseconds(ms);
    const bool rated = FramesPerSecond(fps);
    // The dash stays in place of a figure whose function returns false.
    char msText[32] = "-", fpsText[32] = "-";
    if (timed)
        std::snprintf(msText, sizeof msText, "%.2f", ms);
    if (rated)
        std::snprintf(fpsText, sizeof fpsText, "%.0f", fps);
    std::snprintf(text, size, "%s ms  %s fps  %u vertices  %u faces", msText, fpsText, unsigned(Object.VertexCount),
                  unsigned(Object.FaceCount));
}

// On a view narrower than the label the text is cut at the view's right edge, so that it
// never covers the panel.
void PrintModelLabel()
{
    const int model = ButtonOption(BtnDrawModel);
    if (model != LabelStrip.labelModel)
        BuildLabelImage(model);
    int width = LabelWidth;
    // In a view 200 pixels wide, 190 of the label's 288 pixels are copied; at a width of 10 or
    // less nothing is.
    if (width > int(Screen.ViewWidth) - StripLabelX)
        width = int(Screen.ViewWidth) - StripLabelX;
    if (width > 0)
        PlatformCopyImage(LabelStrip.label, LabelWidth, GlyphHeight, 0, 0, width, GlyphHeight, StripLabelX,
                          StripLabelY, width, GlyphHeight);
}
} // namespace

void SetupLabelStrip()
{
    // No option is -1, so the first print after this builds the label.
    LabelStrip.labelModel = -1;
    LabelStrip.bandWidth = Screen.ViewWidth;
    LabelStrip.band.assign(size_t(LabelStrip.bandWidth) * LabelStripHeight, 0);
    LabelStrip.shown[0] = 0;
    LabelStrip.message[0] = 0;
    LabelStrip.nextInfoUpdate = 0;
    LabelStrip.messageUntil = 0;
    ResetFrameStats();
}

void ShowStripMessage(const char* text, double now)
{
    std::snprintf(LabelStrip.message, sizeof LabelStrip.message, "%s", text);
    // A new message replaces the one being shown and starts the full time again.
    LabelStrip.messageUntil = now + StripMessageMs;
}

bool ComposeInfoBand(double now)
{
    LabelStripState& s = LabelStrip;
    char text[sizeof s.shown];
    if (s.message[0] != 0 && now < s.messageUntil) {
        std::memcpy(text, s.message, sizeof text);
    } else {
        // A message that has just run out makes the figures due at once; otherwise its text could
        // stay up until nextInfoUpdate.
        const bool messageEnded = s.message[0] != 0;
        s.message[0] = 0;
        if (now < s.nextInfoUpdate && !messageEnded)
            return false;
        FormatFigures(text, sizeof text);
        s.nextInfoUpdate = now + StripInfoUpdateMs;
    }
    if (std::strcmp(text, s.shown) == 0)
        return false;
    std::memcpy(s.shown, text, sizeof s.shown);
    std::fill(s.band.begin(), s.band.end(), 0u);
    // Only whole cells are used: a band 400 pixels wide has room for (400 - 306) / 8 = 11
    // characters. A band that ends at or before StripInfoX stays black.
    if (s.bandWidth > StripInfoX)
        PutCellText(s.band.data(), s.bandWidth, StripInfoX, StripLabelY, text, (s.bandWidth - StripInfoX) / 8);
    return true;
}

void PrintLabelStrip()
{
    // The result is not needed here, because the band is copied to the window whether it changed
    // or not.
    ComposeInfoBand(PlatformNowMilliseconds());
    PlatformCopyImage(LabelStrip.band.data(), LabelStrip.bandWidth, LabelStripHeight, 0, 0, LabelStrip.bandWidth,
                      LabelStripHeight, 0, 0, LabelStrip.bandWidth, LabelStripHeight);
    PrintModelLabel();
}
