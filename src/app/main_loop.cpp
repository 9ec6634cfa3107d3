/*
 * Runs the program in passes: take the settings from the panel buttons, render and time a frame,
 * turn the object, copy the images to the window, then handle at most one message. The settings
 * are read afresh in each pass, so an option changed by a message counts from the next frame on.
 */
#include "app/commands.h"
#include "app/frame_stats.h"
#include "app/label_strip.h"
#include "app/panel.h"
#include "app/shell.h"
#include "app/window_proc.h"
#include "app/window_regions.h"
#include "objects/generated_objects.h"
#include "objects/profile.h"
#include "pipeline/screen.h"
#include "platform/platform.h"

FrameSettings CurrentFrameSettings()
{
    FrameSettings s;
    s.drawModel = ButtonOption(BtnDrawModel);
    s.motionBlurOption = ButtonOption(BtnMotionBlur);
    s.currentObjectOption = ButtonOption(BtnCurrentObject);
    s.currentSegment = Segments.CurrentSegment;
    s.segmentVertexCount = Generated.SegmentVertexCount;
    return s;
}

void AdvanceRotation()
{
    const int speed = ButtonOption(BtnRunStop); // 0 stop, 1 run
    const int axis = ButtonOption(BtnRotary);   // 0 y, 1 x, 2 z
    // The angle wraps at 256, so 255 + 1 gives 0; a speed of 0 leaves it unchanged.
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
    if (GeneratedObjectCurrent()) {
        RedrawEditor();
        PlatformCopyImage(Profile.EditorImage, EditorSize, EditorSize, 0, 0, EditorSize, EditorSize, EditorLeft(),
                          EditorTop(), EditorSize, EditorSize);
    }
    PrintLabelStrip();
    PlatformSleep(2);
}

void RunMainLoop()
{
    for (;;) {
        RunFramePass();
        // PlatformGetMessage is reached only after a successful peek; with nothing waiting, the
        // next frame follows directly.
        if (!PlatformPeekMessage())
            continue;
        Message message;
        // A false result is the only way out of this loop.
        if (!PlatformGetMessage(message))
            return;
        PlatformDispatchMessage(message);
    }
}
