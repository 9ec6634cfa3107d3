#include "app/frame_stats.h"
#include "app/label_strip.h"
#include "app/panel.h"
#include "app/shell.h"
#include "app/window_proc.h"
#include "pipeline/screen.h"
#include "platform/platform.h"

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

void AdvanceRotation()
{
    const int speed = ButtonOption(BtnRunStop); // 0 stop, 1 run
    const int axis = ButtonOption(BtnRotary);   // 0 y, 1 x, 2 z
    Render.RotationAngles[axis] = (Render.RotationAngles[axis] + speed) % 256;
}

// Only RenderFrame is timed for the label strip: the rasterizers' cost, not the present.
void RunFramePass()
{
    const double start = PlatformNowMilliseconds();
    RenderFrame(CurrentFrameSettings());
    RecordFramePass(start, PlatformNowMilliseconds() - start);
    AdvanceRotation();
    // The view is stretched vertically to 30 more rows below the label strip.
    PlatformCopyImage(Screen.FrameBuffer, Screen.ViewWidth, Screen.ViewHeight, 0, 0, Screen.ViewWidth,
                      Screen.ViewHeight, 0, LabelStripHeight, Screen.ViewWidth, Screen.ViewHeight + 30);
    CopyPanelToWindow();
    // The profile editor is shown here for generated objects once they exist.
    PrintLabelStrip();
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
