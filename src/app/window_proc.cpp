// The window procedure: keys, the left-button panel clicks and editor and view drags, the
// right-button texture drag, and the pending command at the end of every message.
#include "app/window_proc.h"

#include <string>

#include "app/commands.h"
#include "app/object_open.h"
#include "app/panel.h"
#include "app/raw_texture.h"
#include "app/screenshot.h"
#include "app/window_regions.h"
#include "objects/profile.h"
#include "platform/platform.h"
#include "shading/texture.h"

InputState Input;
SegmentState Segments;

namespace {
constexpr uint32_t KeyX = 0x58;
constexpr uint32_t KeyP = 0x50;

void KeyDown(uint32_t key)
{
    HandleHotkey(key);
    if (key == KeyX)
        LoadRawTexture();
    if (key == KeyP)
        TakeScreenshot();
    if (key == VkEscape)
        PlatformPostQuitMessage(0);
}

// A press on a button shows it pressed; with a generated object current the same press also
// picks an editor handle or, anywhere outside the editor, starts setting the segment angles.
void LeftButtonDown(int16_t x, int16_t y)
{
    int16_t px = 0, py = 0;
    if (PanelPoint(x, y, px, py)) {
        const int button = FindButton(px, py);
        if (button >= 0)
            PressButton(button);
    }
    if (!GeneratedObjectCurrent())
        return;
    int16_t ex = 0, ey = 0;
    if (EditorPoint(x, y, ex, ey)) {
        // Lines and curve samples have alpha 0 and so pick control point 0; the background
        // (alpha 0xff), or any alpha that names no handle, picks nothing.
        const uint32_t alpha = Profile.EditorImage[ey * EditorSize + ex] >> 24;
        if (IsHandleId(alpha)) {
            Input.DraggedHandle = alpha;
            Input.HandleDrag = 1;
        }
    } else {
        Input.ViewDrag = 1;
    }
}

// The pointer's x and y (y taken from row 100 on) set the first two angles of the current
// segment, each wrapped to 0..255.
void DragSegment(int16_t x, int16_t y)
{
    if (Input.ViewDrag != 1 || !GeneratedObjectCurrent())
        return;
    int32_t* params = Segments.SegmentParams[Segments.CurrentSegment];
    params[0] = x & 0xff;
    params[1] = uint16_t(y - 100) & 0xff;
    RedrawEditor();
    RegenerateObject();
}

// The dragged handle follows the pointer while it is not left of or above the editor; below
// and right of it the editor coordinates run on past 399.
void DragHandle(int16_t x, int16_t y)
{
    if (Input.HandleDrag != 1 || !AtOrPastEditorCorner(x, y) || !IsHandleId(Input.DraggedHandle))
        return;
    HandleOf(Input.DraggedHandle) = HandlePoint{int16_t(x - EditorLeft()), int16_t(y - EditorTop())};
    RedrawEditor();
    RegenerateObject();
}

void DragTexture(int16_t x, int16_t y)
{
    if (Input.TextureDrag != 1)
        return;
    const int16_t dx = int16_t(Input.LastDragPoint[0] - x);
    const int16_t dy = int16_t(Input.LastDragPoint[1] - y);
    Input.LastDragPoint[0] = x;
    Input.LastDragPoint[1] = y;
    ScrollTexture(dx, dy);
}

// Every left release ends the drags and repaints the panel, which removes the press outline.
void LeftButtonUp(int16_t x, int16_t y)
{
    Input.ViewDrag = 0;
    Input.HandleDrag = 0;
    int16_t px = 0, py = 0;
    if (PanelPoint(x, y, px, py)) {
        const int button = FindButton(px, py);
        if (button >= 0)
            ReleaseButton(button);
    }
    ClearPanelImage();
    RedrawPanel();
}
} // namespace

// Handles one message in the fixed order of its steps and always ends with the pending
// command, so a command runs inside the message that caused it, between two frames.
int32_t MainWindowProc(uint32_t message, uint32_t wParam, int32_t lParam)
{
    const int16_t x = PointParamX(lParam);
    const int16_t y = PointParamY(lParam);
    switch (message) {
    case MsgKeyDown:
        KeyDown(wParam);
        break;
    case MsgLButtonDown:
        LeftButtonDown(x, y);
        break;
    case MsgMouseMove:
        DragSegment(x, y);
        DragHandle(x, y);
        DragTexture(x, y);
        break;
    case MsgLButtonUp:
        LeftButtonUp(x, y);
        break;
    case MsgRButtonDown:
        Input.TextureDrag = 1;
        Input.LastDragPoint[0] = x;
        Input.LastDragPoint[1] = y;
        break;
    case MsgRButtonUp:
        Input.TextureDrag = 0;
        break;
    case MsgDestroy:
        PlatformPostQuitMessage(0);
        break;
    case MsgDropFiles: {
        std::string path;
        if (PlatformTakeDroppedFile(path))
            OpenDroppedObject(path);
        break;
    }
    default:
        break;
    }
    ExecutePendingCommand();
    return 0; // there is no default procedure to pass the other messages on to
}
