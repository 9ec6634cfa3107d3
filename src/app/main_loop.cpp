#include <cstring>

#include "app/panel.h"
#include "app/shell.h"
#include "app/window_proc.h"
#include "pipeline/screen.h"
#include "platform/platform.h"

namespace {
constexpr int LabelLength = ModelLabelLength;
constexpr int LabelWidth = LabelLength * 8, LabelHeight = 16;
constexpr int LabelX = 10, LabelY = 10;

// The label as a small image: black glyphs on white character cells, the colours of a
// default text call. Rebuilt only when the drawing model changes.
struct LabelState {
    alignas(16) uint32_t image[LabelHeight * LabelWidth];
    int model = -1;
};
LabelState Label;

void BuildLabelImage(int model)
{
    char text[LabelLength + 1] = {};
    std::memcpy(text, ModelLabels[model].text, LabelLength);
    std::memset(Label.image, 0, sizeof Label.image);
    DrawText(0, 0, text, Label.image, LabelWidth); // white ink on black ...
    for (uint32_t& p : Label.image)
        p ^= 0x00ffffffu;                          // ... turned into black on white
    Label.model = model;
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

// On a view narrower than the label the text is cut at the view's right edge, so that it
// never covers the panel.
void PrintModelLabel()
{
    const int model = ButtonOption(BtnDrawModel);
    if (model != Label.model)
        BuildLabelImage(model);
    int width = LabelWidth;
    if (width > int(Screen.ViewWidth) - LabelX)
        width = int(Screen.ViewWidth) - LabelX;
    if (width > 0)
        PlatformCopyImage(Label.image, LabelWidth, LabelHeight, 0, 0, width, LabelHeight, LabelX, LabelY, width,
                          LabelHeight);
}

void AdvanceRotation()
{
    const int speed = ButtonOption(BtnRunStop); // 0 stop, 1 run
    const int axis = ButtonOption(BtnRotary);   // 0 y, 1 x, 2 z
    Render.RotationAngles[axis] = (Render.RotationAngles[axis] + speed) % 256;
}

void RunFramePass()
{
    RenderFrame(CurrentFrameSettings());
    AdvanceRotation();
    // The view is stretched vertically to 30 more rows below the label strip.
    PlatformCopyImage(Screen.FrameBuffer, Screen.ViewWidth, Screen.ViewHeight, 0, 0, Screen.ViewWidth,
                      Screen.ViewHeight, 0, LabelStripHeight, Screen.ViewWidth, Screen.ViewHeight + 30);
    CopyPanelToWindow();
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
