#include <cstring>

#include "app/panel.h"
#include "app/shell.h"
#include "app/window_proc.h"
#include "pipeline/screen.h"
#include "platform/platform.h"

namespace {
constexpr int LabelLength = 36;
constexpr int GlyphWidth = 8, GlyphHeight = 16;
// The label as a small image: black glyphs on white character cells, the colours of a
// default text call.
alignas(16) uint32_t LabelImage[GlyphHeight * LabelLength * GlyphWidth];

bool GlyphInk(unsigned char ch, int row, int column)
{
    const uint8_t bits = PanelFont[(ch / 16) * 256 + 16 * row + (15 - ch % 16)];
    return ((bits >> column) & 1) == 0;
}
} // namespace

FrameSettings CurrentFrameSettings()
{
    FrameSettings s;
    s.drawModel = ButtonOption(BtnDrawModel);
    s.motionBlurOption = ButtonOption(BtnMotionBlur);
    // No generator exists yet, so no generated object is ever current and no segment is
    // outlined, whatever the "cur object" option says.
    s.currentObjectOption = 0;
    s.currentSegment = Segments.CurrentSegment;
    return s;
}

void PrintModelLabel()
{
    const char* text = ModelLabels[ButtonOption(BtnDrawModel)];
    constexpr int width = LabelLength * GlyphWidth;
    for (int row = 0; row < GlyphHeight; ++row)
        for (int i = 0; i < LabelLength; ++i)
            for (int col = 0; col < GlyphWidth; ++col)
                LabelImage[row * width + i * GlyphWidth + col] =
                    GlyphInk(static_cast<unsigned char>(text[i]), row, col) ? 0x00000000u : 0x00ffffffu;
    PlatformCopyImage(LabelImage, width, GlyphHeight, 0, 0, width, GlyphHeight, 10, 10, width, GlyphHeight);
}

void RunFramePass()
{
    RenderFrame(CurrentFrameSettings());

    const int speed = ButtonOption(BtnRunStop); // 0 stop, 1 run
    const int axis = ButtonOption(BtnRotary);   // 0 y, 1 x, 2 z
    Render.RotationAngles[axis] = (Render.RotationAngles[axis] + speed) % 256;

    PlatformCopyImage(Screen.FrameBuffer, Screen.ViewWidth, Screen.ViewHeight, 0, 0, Screen.ViewWidth,
                      Screen.ViewHeight, 0, 30, Screen.ViewWidth, Screen.ViewHeight + 30);
    PlatformCopyImage(Panel.PanelImage, PanelWidth, PanelHeight, 0, 0, PanelWidth, PanelHeight,
                      Screen.ScreenWidth - PanelWidth, 0, PanelWidth, PanelHeight);
    // The profile editor is shown here for generated objects once they exist.
    PrintModelLabel();
    PlatformSleep(2);
}

void RunMainLoop()
{
    for (;;) {
        RunFramePass();
        if (!PlatformPeekMessage())
            continue;
        Message message;
        if (!PlatformGetMessage(message))
            return;
        PlatformDispatchMessage(message);
    }
}
